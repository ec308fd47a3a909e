#pragma once

// One label print from a template file: filled, drawn to a temporary PDF and
// handed to CUPS. The queue is the job's printer, else the template's, else
// the settings' (OfficeSettings), else the system's default queue.

#include <map>
#include <string>

#include "platform/office/OfficeExport.h"

namespace office {

struct OFFICE_API LabelPrintJob {
    std::string templatePath;
    std::map<std::string, std::string> subStrings;  // name -> value
    int copies = 1;
    std::string printer;

    // Prints the label; false with error when the template cannot be read,
    // the label cannot be drawn or CUPS refuses the job. Sub-strings the
    // template names without a value print empty and are logged.
    bool print(std::string& error) const;
    // The queue print() would use ("" for the default queue).
    std::string queue(const std::string& templatePrinter) const;
};

}  // namespace office
