#include "platform/mfc/CommonDialogs.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/mfc/CPrompter.h"

namespace {

// An item list of the layer: the path text after a tag, so a foreign pointer
// is not mistaken for one.
constexpr char kTag[8] = {'m', 'f', 'c', 'p', 'i', 'd', 'l', '\0'};

std::string FolderName(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) {
        return path;
    }
    std::size_t slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info) {
    if (!info) {
        return nullptr;
    }
    mfc::PromptRequest r;
    r.kind = mfc::PromptRequest::Folder;
    r.owner = info->hwndOwner;
    r.text = info->lpszTitle ? info->lpszTitle : "";
    if (mfc::ShowPrompt(r) != IDOK || r.path.empty()) {
        return nullptr;
    }
    if (info->pszDisplayName) {
        std::string name = FolderName(r.path);
        std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::memcpy(info->pszDisplayName, name.data(), n);
        info->pszDisplayName[n] = '\0';
    }
    std::size_t size = sizeof(kTag) + r.path.size() + 1;
    auto* mem = static_cast<char*>(::operator new(size, std::nothrow));
    if (!mem) {
        return nullptr;
    }
    std::memcpy(mem, kTag, sizeof(kTag));
    std::memcpy(mem + sizeof(kTag), r.path.c_str(), r.path.size() + 1);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(mem);
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) {
    if (!list || !path) {
        return FALSE;
    }
    const auto* mem = reinterpret_cast<const char*>(list);
    if (std::memcmp(mem, kTag, sizeof(kTag)) != 0) {
        return FALSE;
    }
    const char* text = mem + sizeof(kTag);
    std::size_t n = std::strlen(text);
    if (n >= static_cast<std::size_t>(MAX_PATH)) {
        path[0] = '\0';
        return FALSE;
    }
    std::memcpy(path, text, n + 1);
    return TRUE;
}

void CoTaskMemFree(void* memory) {
    ::operator delete(memory);
}

INT_PTR CColorDialog::DoModal() {
    mfc::PromptRequest r;
    r.kind = mfc::PromptRequest::Colour;
    r.owner = m_parent ? m_parent->m_hWnd : nullptr;
    r.colour = m_colour;
    if (mfc::ShowPrompt(r) != IDOK) {
        return IDCANCEL;
    }
    m_colour = r.colour & 0xFFFFFF;
    return IDOK;
}

INT_PTR CFolderPickerDialog::DoModal() {
    mfc::PromptRequest r;
    r.kind = mfc::PromptRequest::Folder;
    r.owner = m_parent ? m_parent->m_hWnd : nullptr;
    r.text = m_title.str();
    r.initial = m_initial.str();
    if (mfc::ShowPrompt(r) != IDOK || r.path.empty()) {
        return IDCANCEL;
    }
    m_path = r.path.c_str();
    return IDOK;
}
