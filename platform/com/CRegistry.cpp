#include "platform/com/CRegistry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "bedrock/CodePage.h"
#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "platform/win32/CIniFile.h"

namespace com {

namespace {

constexpr const char* kFileName = "com-registry.ini";
constexpr const char* kHeader =
    "; orlex COM registry: classes, ProgIDs, type libraries, categories\n";
constexpr const char* kImplemented = "\\Implemented Categories";

using Values = std::vector<std::pair<std::string, std::string>>;

std::string ClassSection(REFCLSID clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

std::string ImplementedSection(REFCLSID clsid) {
    return ClassSection(clsid) + kImplemented;
}

std::string ProgIdSection(const std::string& progId) {
    return "ProgID\\" + progId;
}

std::string Hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

std::string TypeLibSection(REFGUID libid, WORD major, WORD minor) {
    return "TypeLib\\" + GuidToString(libid) + "\\" + Hex(major) + "." + Hex(minor);
}

std::string CategorySection(REFCATID catid) {
    return "Component Categories\\" + GuidToString(catid);
}

bool StartsWithNoCase(const std::string& s, const char* prefix, std::string& rest) {
    std::string p(prefix);
    if (s.size() < p.size() || !win32::EqualsNoCase(s.substr(0, p.size()), p)) {
        return false;
    }
    rest = s.substr(p.size());
    return true;
}

bool HasSection(const win32::CIniFile& ini, const std::string& name) {
    for (const auto& s : ini.SectionNames()) {
        if (win32::EqualsNoCase(s, name)) {
            return true;
        }
    }
    return false;
}

// Parses "<hex>.<hex>" version texts.
bool ParseVersion(const std::string& text, WORD& major, WORD& minor) {
    unsigned a = 0;
    unsigned b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%x.%x%c", &a, &b, &tail) != 2 || a > 0xFFFF || b > 0xFFFF) {
        return false;
    }
    major = static_cast<WORD>(a);
    minor = static_cast<WORD>(b);
    return true;
}

bool ParseUnsigned(const std::string& text, unsigned long& out) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (*end != '\0' || v > 0xFFFFFFFFul) {
        return false;
    }
    out = v;
    return true;
}

bool ParseThreading(const std::string& text, ThreadingModel& out) {
    if (win32::EqualsNoCase(text, "Apartment")) {
        out = ThreadingModel::Apartment;
        return true;
    }
    if (win32::EqualsNoCase(text, "Both") || win32::EqualsNoCase(text, "Free")) {
        out = ThreadingModel::Both;
        return true;
    }
    return false;
}

const char* ThreadingText(ThreadingModel model) {
    return model == ThreadingModel::Apartment ? "Apartment" : "Both";
}

bool IsGuid(const std::string& text) {
    GUID g;
    return GuidFromString(text, g);
}

// Why a section is not one the registry writes, or empty when it is.
std::string CheckSection(const win32::CIniFile& ini, const std::string& section) {
    std::string rest;
    auto value = [&](const char* key) { return ini.Get(section, key); };
    if (StartsWithNoCase(section, "ProgID\\", rest)) {
        auto clsid = value("CLSID");
        if (rest.empty() || !clsid || !IsGuid(*clsid)) {
            return "a ProgID entry without a valid CLSID";
        }
        return std::string();
    }
    if (StartsWithNoCase(section, "Component Categories\\", rest)) {
        return IsGuid(rest) ? std::string() : "a category id that is no GUID";
    }
    if (StartsWithNoCase(section, "TypeLib\\", rest)) {
        WORD major = 0;
        WORD minor = 0;
        std::size_t slash = rest.find('\\');
        if (slash == std::string::npos || !IsGuid(rest.substr(0, slash)) ||
            !ParseVersion(rest.substr(slash + 1), major, minor)) {
            return "a type library entry that does not parse";
        }
        return std::string();
    }
    if (StartsWithNoCase(section, "CLSID\\", rest)) {
        if (rest.size() > 38 && win32::EqualsNoCase(rest.substr(38), kImplemented)) {
            if (!IsGuid(rest.substr(0, 38))) {
                return "a class id that is no GUID";
            }
            for (const auto& key : ini.KeyNames(section)) {
                if (!IsGuid(key)) {
                    return "an implemented category that is no GUID";
                }
            }
            return std::string();
        }
        if (!IsGuid(rest)) {
            return "a class id that is no GUID";
        }
        unsigned long number = 0;
        WORD major = 0;
        WORD minor = 0;
        ThreadingModel model = ThreadingModel::Apartment;
        auto typeLib = value("TypeLib");
        auto version = value("Version");
        auto misc = value("MiscStatus");
        auto bitmap = value("ToolboxBitmap");
        auto threading = value("ThreadingModel");
        if ((typeLib && !typeLib->empty() && !IsGuid(*typeLib)) ||
            (version && !ParseVersion(*version, major, minor)) ||
            (misc && !ParseUnsigned(*misc, number)) ||
            (bitmap && !ParseUnsigned(*bitmap, number)) ||
            (threading && !ParseThreading(*threading, model))) {
            return "a class entry with a value that does not parse";
        }
        return std::string();
    }
    return "an unknown section";
}

// Why the text is not a registry file, or empty when it is one.
std::string CheckText(const std::string& text) {
    if (!ORLEX::isValidUtf8(text)) {
        return "not UTF-8 text";
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos || line[b] == ';' || line[b] == '#') {
            continue;
        }
        std::size_t e = line.find_last_not_of(" \t\r");
        if (line[b] == '[') {
            if (line[e] != ']' || e == b + 1) {
                return "a section line that does not parse";
            }
            continue;
        }
        std::size_t eq = line.find('=', b);
        if (eq == std::string::npos || eq == b) {
            return "a line that is neither a section nor a key";
        }
    }
    return std::string();
}

// Makes section hold exactly values; sets changed when it did not.
void ReplaceSection(win32::CIniFile& ini, const std::string& section, const Values& values,
                    bool& changed) {
    bool same = HasSection(ini, section) && ini.KeyNames(section).size() == values.size();
    for (std::size_t i = 0; same && i < values.size(); ++i) {
        auto v = ini.Get(section, values[i].first);
        same = v && *v == values[i].second;
    }
    if (same) {
        return;
    }
    ini.RemoveSection(section);
    for (const auto& [key, value] : values) {
        ini.Set(section, key, value);
    }
    changed = true;
}

void RemoveSection(win32::CIniFile& ini, const std::string& section, bool& changed) {
    while (ini.RemoveSection(section)) {
        changed = true;
    }
}

// Removes the ProgID entry when it names clsid.
void RemoveProgId(win32::CIniFile& ini, const std::string& progId, REFCLSID clsid, bool& changed) {
    if (progId.empty()) {
        return;
    }
    GUID named;
    auto value = ini.Get(ProgIdSection(progId), "CLSID");
    if (value && GuidFromString(*value, named) && named == clsid) {
        RemoveSection(ini, ProgIdSection(progId), changed);
    }
}

// Values are single lines of text.
bool IsLine(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// ProgIDs are names of registry keys: no separators, brackets or blanks.
bool IsProgId(const std::string& s) {
    if (s.size() > 255) {
        return false;
    }
    for (unsigned char c : s) {
        if (c <= ' ' || c == '\\' || c == '[' || c == ']' || c == '=' || c == ';' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string DefaultFolder() {
    const char* env = std::getenv("ORLEX_COM_REGISTRY");
    if (env && *env) {
        return env;
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        return std::string(xdg) + "/orlex";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::string(home) + "/.config/orlex";
    }
    const passwd* pw = getpwuid(getuid());
    return std::string(pw && pw->pw_dir ? pw->pw_dir : "/tmp") + "/.config/orlex";
}

// An exclusive lock on the registry's lock file, against other processes.
class CFileLock {
public:
    explicit CFileLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_EX);
        }
    }
    ~CFileLock() {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

private:
    int m_fd;
};

}  // namespace

CRegistry& CRegistry::Instance() {
    return *ORLEX::Singleton<CRegistry>::instance();
}

void CRegistry::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> g(m_lock);
    m_folder = folder;
}

std::string CRegistry::Folder() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_folder.empty() ? DefaultFolder() : m_folder;
}

std::string CRegistry::FilePath() const {
    return Folder() + "/" + kFileName;
}

bool CRegistry::Load(win32::CIniFile& ini, bool* damaged) const {
    if (damaged) {
        *damaged = false;
    }
    std::string path = FilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    std::string why = CheckText(body);
    if (why.empty()) {
        ini.Parse(body);
        for (const auto& section : ini.SectionNames()) {
            why = CheckSection(ini, section);
            if (!why.empty()) {
                why += " ([" + section + "])";
                break;
            }
        }
    }
    if (!why.empty()) {
        ORLEX_LOG_ERROR("COM registry " << path << " is damaged (" << why << "); ignored");
        ini = win32::CIniFile();
        if (damaged) {
            *damaged = true;
        }
        return false;
    }
    return true;
}

bool CRegistry::IsReadable() const {
    win32::CIniFile ini;
    return Load(ini, nullptr);
}

HRESULT CRegistry::Edit(const std::function<HRESULT(win32::CIniFile&, bool&)>& change) {
    static std::mutex editLock;  // one edit of this process at a time
    std::lock_guard<std::mutex> g(editLock);
    std::string path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    CFileLock fileLock(path + ".lock");
    win32::CIniFile ini;
    bool damaged = false;
    if (!Load(ini, &damaged)) {
        ini.Parse(kHeader);
    }
    bool changed = false;
    HRESULT hr = change(ini, changed);
    if (FAILED(hr) || (!changed && !damaged)) {
        return hr;
    }
    if (damaged && std::rename(path.c_str(), (path + ".bad").c_str()) == 0) {
        ORLEX_LOG_WARNING("COM registry: the damaged file was kept as " << path << ".bad");
    }
    if (!ini.Save(path)) {
        ORLEX_LOG_ERROR("COM registry " << path << " cannot be written");
        return REGDB_E_WRITEREGDB;
    }
    return hr;
}

std::optional<CRegistry::ClassEntry> CRegistry::FindClass(REFCLSID clsid) const {
    win32::CIniFile ini;
    std::string section = ClassSection(clsid);
    if (!Load(ini, nullptr) || !HasSection(ini, section)) {
        return std::nullopt;
    }
    auto value = [&](const char* key) { return ini.Get(section, key).value_or(""); };
    ClassEntry e;
    auto& r = e.registration;
    r.clsid = clsid;
    r.progId = value("ProgID");
    r.typeName = value("TypeName");
    ParseThreading(value("ThreadingModel"), r.threadingModel);
    r.control = value("Control") == "1";
    unsigned long number = 0;
    if (ParseUnsigned(value("ToolboxBitmap"), number)) {
        r.toolboxBitmap = static_cast<int>(number);
    }
    if (ParseUnsigned(value("MiscStatus"), number)) {
        r.miscStatus = static_cast<DWORD>(number);
    }
    GuidFromString(value("TypeLib"), r.typeLib);
    ParseVersion(value("Version"), r.typeLibMajor, r.typeLibMinor);
    e.server = value("InprocServer32");
    e.linked = value("Linked") == "1";
    for (const auto& key : ini.KeyNames(ImplementedSection(clsid))) {
        GUID catid;
        if (GuidFromString(key, catid)) {
            e.implementedCategories.push_back(catid);
        }
    }
    return e;
}

std::optional<CLSID> CRegistry::FindProgId(const std::string& progId) const {
    win32::CIniFile ini;
    if (progId.empty() || !Load(ini, nullptr)) {
        return std::nullopt;
    }
    CLSID clsid;
    auto value = ini.Get(ProgIdSection(progId), "CLSID");
    if (!value || !GuidFromString(*value, clsid)) {
        return std::nullopt;
    }
    return clsid;
}

std::optional<CRegistry::TypeLibEntry> CRegistry::FindTypeLib(REFGUID libid, WORD major,
                                                              WORD minor) const {
    win32::CIniFile ini;
    std::string section = TypeLibSection(libid, major, minor);
    if (!Load(ini, nullptr) || !HasSection(ini, section)) {
        return std::nullopt;
    }
    TypeLibEntry e;
    e.libid = libid;
    e.major = major;
    e.minor = minor;
    e.name = ini.Get(section, "Name").value_or("");
    e.helpString = ini.Get(section, "HelpString").value_or("");
    e.path = ini.Get(section, "Path").value_or("");
    e.lcid = static_cast<LCID>(
        std::strtoul(ini.Get(section, "Locale").value_or("0").c_str(), nullptr, 16));
    return e;
}

std::optional<std::string> CRegistry::FindCategory(REFCATID catid, LCID lcid) const {
    win32::CIniFile ini;
    if (!Load(ini, nullptr)) {
        return std::nullopt;
    }
    return ini.Get(CategorySection(catid), Hex(lcid));
}

HRESULT CRegistry::AddClass(const ClassRegistration& r, const std::string& serverPath) {
    if (r.clsid == CLSID_NULL || !IsProgId(r.progId) || !IsLine(r.typeName) ||
        !IsLine(serverPath)) {
        return E_INVALIDARG;
    }
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        Values values;
        if (!r.progId.empty()) {
            values.emplace_back("ProgID", r.progId);
        }
        values.emplace_back("TypeName", r.typeName);
        if (serverPath.empty()) {
            values.emplace_back("Linked", "1");
        } else {
            values.emplace_back("InprocServer32", serverPath);
        }
        values.emplace_back("ThreadingModel", ThreadingText(r.threadingModel));
        if (r.control) {
            values.emplace_back("Control", "1");
        }
        if (r.toolboxBitmap != 0) {
            values.emplace_back("ToolboxBitmap", std::to_string(r.toolboxBitmap));
        }
        if (r.miscStatus != 0) {
            values.emplace_back("MiscStatus", std::to_string(r.miscStatus));
        }
        if (r.typeLib != GUID_NULL) {
            values.emplace_back("TypeLib", GuidToString(r.typeLib));
            values.emplace_back("Version", Hex(r.typeLibMajor) + "." + Hex(r.typeLibMinor));
        }
        // A ProgID that this class no longer uses goes with the old entry.
        auto old = ini.Get(ClassSection(r.clsid), "ProgID");
        if (old && !win32::EqualsNoCase(*old, r.progId)) {
            RemoveProgId(ini, *old, r.clsid, changed);
        }
        ReplaceSection(ini, ClassSection(r.clsid), values, changed);
        if (!r.progId.empty()) {
            ReplaceSection(ini, ProgIdSection(r.progId), {{"CLSID", GuidToString(r.clsid)}},
                           changed);
        }
        return S_OK;
    });
}

HRESULT CRegistry::RemoveClass(REFCLSID clsid, const std::string& progId) {
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        auto registered = ini.Get(ClassSection(clsid), "ProgID");
        if (registered) {
            RemoveProgId(ini, *registered, clsid, changed);
        }
        RemoveProgId(ini, progId, clsid, changed);
        RemoveSection(ini, ImplementedSection(clsid), changed);
        RemoveSection(ini, ClassSection(clsid), changed);
        return S_OK;
    });
}

HRESULT CRegistry::AddTypeLib(const TypeLibEntry& e) {
    if (!IsLine(e.name) || !IsLine(e.helpString) || !IsLine(e.path)) {
        return E_INVALIDARG;
    }
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        ReplaceSection(ini, TypeLibSection(e.libid, e.major, e.minor),
                       {{"Name", e.name},
                        {"HelpString", e.helpString},
                        {"Locale", Hex(e.lcid)},
                        {"Path", e.path}},
                       changed);
        return S_OK;
    });
}

HRESULT CRegistry::RemoveTypeLib(REFGUID libid, WORD major, WORD minor) {
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        std::string section = TypeLibSection(libid, major, minor);
        if (!HasSection(ini, section)) {
            return TYPE_E_REGISTRYACCESS;
        }
        RemoveSection(ini, section, changed);
        return S_OK;
    });
}

HRESULT CRegistry::AddCategory(REFCATID catid, LCID lcid, const std::string& description) {
    if (!IsLine(description)) {
        return E_INVALIDARG;
    }
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        std::string section = CategorySection(catid);
        std::string key = Hex(lcid);
        auto old = ini.Get(section, key);
        if (!old || *old != description) {
            ini.Set(section, key, description);
            changed = true;
        }
        return S_OK;
    });
}

HRESULT CRegistry::RemoveCategory(REFCATID catid) {
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        RemoveSection(ini, CategorySection(catid), changed);
        return S_OK;
    });
}

HRESULT CRegistry::AddImplementedCategory(REFCLSID clsid, REFCATID catid) {
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        std::string section = ImplementedSection(clsid);
        if (!ini.Get(section, GuidToString(catid))) {
            ini.Set(section, GuidToString(catid), "");
            changed = true;
        }
        return S_OK;
    });
}

HRESULT CRegistry::RemoveImplementedCategory(REFCLSID clsid, REFCATID catid) {
    return Edit([&](win32::CIniFile& ini, bool& changed) {
        std::string section = ImplementedSection(clsid);
        if (ini.RemoveKey(section, GuidToString(catid))) {
            changed = true;
            if (ini.KeyNames(section).empty()) {
                RemoveSection(ini, section, changed);
            }
        }
        return S_OK;
    });
}

}  // namespace com
