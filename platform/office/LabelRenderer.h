#pragma once

// Draws labels with Qt: a template with its sub-strings filled, onto a PDF
// page the size of the label. Needs the process's QGuiApplication (Corvala's
// application object); runs on the thread that owns it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/office/LabelTemplate.h"
#include "platform/office/OfficeExport.h"

namespace office {

class OFFICE_API LabelRenderer {
public:
    // Writes one page to the PDF file at path. Sub-strings without a value
    // print empty and are added to missing; a barcode whose content is empty
    // or cannot be encoded is left out and named in skipped. False with error
    // when there is no GUI application or the file cannot be written.
    static bool renderPdf(const LabelTemplate& label, const std::map<std::string, std::string>& values,
                          const std::string& path, std::set<std::string>& missing,
                          std::vector<std::string>& skipped, std::string& error);

    // Resolution of the rendered page, in dots per inch.
    static constexpr int kDpi = 600;
};

}  // namespace office
