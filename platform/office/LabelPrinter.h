#pragma once

// Sends a PDF to a CUPS queue with `lp`, started from an argument vector (no
// shell), so printer names and paths cannot become commands or options.

#include <string>

#include "platform/office/OfficeExport.h"

namespace office {

class OFFICE_API LabelPrinter {
public:
    // How long lp may take before the job counts as failed.
    static constexpr int kTimeoutMs = 60000;

    // Prints `copies` copies of the PDF at path on the queue `printer` (the
    // system's default queue when empty), titled `title`. True when lp took
    // the job; false with error (lp's own message when it gave one).
    static bool print(const std::string& path, const std::string& printer, int copies,
                      const std::string& title, std::string& error);
};

}  // namespace office
