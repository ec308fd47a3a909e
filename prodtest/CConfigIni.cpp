#include "prodtest/CConfigIni.h"

#include <vector>

#include "bedrock/Singleton.h"
#include "platform/win32/PrivateProfile.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {
constexpr int kStringChars = 1023;  // CConfigIni::ReadString
constexpr int kIniTextChars = 259;  // ReadIniText

// The key's value (or def) cut to maxChars characters; a buffer of four
// bytes per character holds any value that long.
std::string ReadLimited(const std::string& section, const std::string& key, const std::string& def,
                        const std::string& file, int maxChars) {
    if (file.empty()) {
        return CutToChars(def, maxChars);
    }
    std::vector<char> buffer(static_cast<size_t>(maxChars) * 4 + 1);
    GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                            static_cast<DWORD>(buffer.size()), file.c_str());
    return CutToChars(buffer.data(), maxChars);
}
}  // namespace

CConfigIni* CConfigIni::Instance() {
    return ORLEX::Singleton<CConfigIni>::instance();
}

void CConfigIni::UseModuleIni() {
    m_path = GetConfigIniPath();
}

void CConfigIni::UsePath(const std::string& path) {
    m_path = path;
}

std::string CConfigIni::Path() const {
    return m_path;
}

int CConfigIni::ReadInt(const std::string& section, const std::string& key, int def) const {
    if (m_path.empty()) {
        return def;
    }
    return static_cast<int>(
        GetPrivateProfileInt(section.c_str(), key.c_str(), def, m_path.c_str()));
}

int CConfigIni::WriteInt(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

std::string CConfigIni::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) const {
    return ReadLimited(section, key, def, m_path, kStringChars);
}

int CConfigIni::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) const {
    return WriteIniText(section, key, value, m_path);
}

std::string ReadIniText(const std::string& section, const std::string& key,
                        const std::string& file) {
    return ReadLimited(section, key, "", file, kIniTextChars);
}

int WriteIniText(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file) {
    if (file.empty()) {
        return 0;
    }
    return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

int RemoveIniKey(const std::string& section, const std::string& key, const std::string& file) {
    if (file.empty()) {
        return 0;
    }
    return WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, file.c_str());
}

}  // namespace QCHELPER
