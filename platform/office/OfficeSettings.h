#pragma once

// Settings of the office servers, from an ini file: the file ORLEX_OFFICE_CONFIG
// names, else $XDG_CONFIG_HOME/orlex/office.ini (~/.config/orlex/office.ini).
//
//   [label]
//   printer=Label_Printer   ; the CUPS queue labels go to (empty: the default queue)

#include <string>

#include "platform/office/OfficeExport.h"

namespace office {

struct OFFICE_API OfficeSettings {
    std::string labelPrinter;

    // The settings file's path.
    static std::string path();
    // Reads the settings; a missing file gives the defaults.
    static OfficeSettings load();
};

}  // namespace office
