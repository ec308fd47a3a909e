#include "prodtest/LangText.h"

#include "platform/mfc/CString.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/ProgramPaths.h"

std::string ReadLanguageSetting() {
    // Before the main dialog set g_IniPath the setting reads as empty.
    return QCHELPER::ReadIniText("language", "LangContext", g_IniPath);
}

std::string GetLangText(const std::string& section, const std::string& key, unsigned resId) {
    std::string language = ReadLanguageSetting();
    if (!language.empty()) {
        return QCHELPER::ReadIniText(section, key, g_ModuleDir + language);
    }
    CString text;
    if (resId != 0 && text.LoadString(resId)) {
        return text.str();
    }
    return {};
}

std::string GetLangTextOr(const std::string& section, const std::string& key,
                          const std::string& builtIn) {
    std::string text = GetLangText(section, key);
    return text.empty() ? builtIn : text;
}

std::string GetLangTextOrString(const std::string& section, const std::string& key,
                                unsigned resId) {
    std::string text = GetLangText(section, key, resId);
    CString builtIn;
    if (text.empty() && builtIn.LoadString(resId)) {
        return builtIn.str();
    }
    return text;
}
