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

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Resolve(const std::string& folder, const std::string& path) {
    return (folder.empty() || path.empty() || path[0] == '/') ? path : folder + "/" + path;
}

// The entry of id in one of the tables (the caller holds the lock).
template <typename T>
std::optional<T> Lookup(const std::map<UINT, T>& table, UINT id) {
    auto it = table.find(id);
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

bool CResources::AddScript(const std::string& text, std::string* error, const std::string& folder,
                           const std::vector<EmbeddedFile>& embedded) {
    ResourceScript script;
    std::string why;
    IncludeReader reader;
    if (!folder.empty()) {
        reader = [&folder](const std::string& name) { return ReadFile(Resolve(folder, name)); };
    }
    if (!ParseResourceScript(text, reader, script, why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    // A picture the program carries wins over a file of the same name.
    auto file = [&](const std::string& name) {
        ResourceFile f;
        f.path = Resolve(folder, name);
        for (const EmbeddedFile& e : embedded) {
            if (e.name && name == e.name) {
                f.bytes =
                    std::make_shared<const std::vector<unsigned char>>(e.data, e.data + e.size);
                break;
            }
        }
        return f;
    };
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& d : script.dialogs) {
        m_dialogs[d.id] = std::make_shared<const DialogTemplate>(std::move(d));
    }
    for (auto& [id, s] : script.strings) {
        m_strings[id] = s;
    }
    for (auto& [id, p] : script.icons) {
        m_icons[id] = file(p);
    }
    for (auto& [id, p] : script.bitmaps) {
        m_bitmaps[id] = file(p);
    }
    for (auto& [id, m] : script.menus) {
        m_menus[id] = std::make_shared<const MenuTemplate>(std::move(m));
    }
    return true;
}

bool CResources::LoadScriptFile(const std::string& path, std::string* error) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        if (error) {
            *error = "cannot read " + path;
        }
        return false;
    }
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return AddScript(*text, error, dir);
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
    auto f = FindIconFile(id);
    return f ? std::optional<std::string>(f->path) : std::nullopt;
}

std::optional<std::string> CResources::FindBitmap(UINT id) const {
    auto f = FindBitmapFile(id);
    return f ? std::optional<std::string>(f->path) : std::nullopt;
}

std::optional<ResourceFile> CResources::FindIconFile(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    return Lookup(m_icons, id);
}

std::optional<ResourceFile> CResources::FindBitmapFile(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    return Lookup(m_bitmaps, id);
}

std::shared_ptr<const MenuTemplate> CResources::FindMenu(UINT id) const {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : it->second;
}

void CResources::Clear() {
    std::lock_guard<std::mutex> g(m_lock);
    m_dialogs.clear();
    m_strings.clear();
    m_icons.clear();
    m_bitmaps.clear();
    m_menus.clear();
}

ResourceScriptRegistrar::ResourceScriptRegistrar(const char* scriptText)
    : ResourceScriptRegistrar(scriptText, "", {}) {}

ResourceScriptRegistrar::ResourceScriptRegistrar(const char* scriptText, const char* folder,
                                                 std::initializer_list<EmbeddedFile> embedded) {
    std::string error;
    if (!CResources::Instance().AddScript(scriptText ? scriptText : "", &error,
                                          folder ? folder : "",
                                          std::vector<EmbeddedFile>(embedded))) {
        ORLEX_LOG_ERROR("resource script: " << error);
    }
}

}  // namespace mfc
