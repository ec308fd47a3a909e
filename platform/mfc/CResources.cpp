#include "platform/mfc/CResources.h"

#include <fstream>
#include <sstream>

#include "bedrock/Logging.h"
#include "platform/mfc/CResourceScript.h"

namespace mfc {

CResources& CResources::Instance() {
    static CResources resources;
    return resources;
}

namespace {
bool AddParsed(CResources& res, const std::string& text, const std::string& baseDir,
               std::string* error, std::mutex& lock,
               std::map<UINT, std::shared_ptr<const DialogTemplate>>& dialogs,
               std::map<UINT, std::string>& strings, std::map<UINT, std::string>& icons,
               std::map<UINT, std::string>& bitmaps) {
    (void)res;
    ResourceScript script;
    std::string why;
    if (!ParseResourceScript(text, script, why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    auto resolve = [&](const std::string& p) {
        return (baseDir.empty() || p.empty() || p[0] == '/') ? p : baseDir + "/" + p;
    };
    std::lock_guard<std::mutex> g(lock);
    for (auto& d : script.dialogs) {
        dialogs[d.id] = std::make_shared<const DialogTemplate>(std::move(d));
    }
    for (auto& [id, s] : script.strings) {
        strings[id] = s;
    }
    for (auto& [id, p] : script.icons) {
        icons[id] = resolve(p);
    }
    for (auto& [id, p] : script.bitmaps) {
        bitmaps[id] = resolve(p);
    }
    return true;
}

// The entry of id in one of the tables (the caller holds the lock).
std::optional<std::string> Lookup(const std::map<UINT, std::string>& table, UINT id) {
    auto it = table.find(id);
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}
}  // namespace

bool CResources::AddScript(const std::string& text, std::string* error) {
    return AddParsed(*this, text, {}, error, m_lock, m_dialogs, m_strings, m_icons, m_bitmaps);
}

bool CResources::LoadScriptFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot read " + path;
        }
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return AddParsed(*this, s.str(), dir, error, m_lock, m_dialogs, m_strings, m_icons, m_bitmaps);
}

std::shared_ptr<const DialogTemplate> CResources::FindDialog(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : it->second;
}

std::optional<std::string> CResources::FindString(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    return Lookup(m_strings, id);
}

std::optional<std::string> CResources::FindIcon(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    return Lookup(m_icons, id);
}

std::optional<std::string> CResources::FindBitmap(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    return Lookup(m_bitmaps, id);
}

void CResources::Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_dialogs.clear();
    m_strings.clear();
    m_icons.clear();
    m_bitmaps.clear();
}

ResourceScriptRegistrar::ResourceScriptRegistrar(const char* scriptText) {
    std::string error;
    if (!CResources::Instance().AddScript(scriptText ? scriptText : "", &error)) {
        ORLEX_LOG_ERROR("resource script: " << error);
    }
}

}  // namespace mfc
