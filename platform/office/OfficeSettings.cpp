#include "platform/office/OfficeSettings.h"

#include <cstdlib>

#include "platform/win32/CIniFile.h"

namespace office {

std::string OfficeSettings::path() {
    const char* file = std::getenv("ORLEX_OFFICE_CONFIG");
    if (file != nullptr && *file != '\0') {
        return file;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config == '/') {
        return std::string(config) + "/orlex/office.ini";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/orlex/office.ini";
}

OfficeSettings OfficeSettings::load() {
    OfficeSettings settings;
    win32::CIniFile ini;
    if (ini.Load(path())) {
        settings.labelPrinter = ini.Get("label", "printer").value_or("");
    }
    return settings;
}

}  // namespace office
