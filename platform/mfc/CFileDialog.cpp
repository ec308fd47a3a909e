#include "platform/mfc/CFileDialog.h"

#include "platform/mfc/CPrompter.h"

#include <filesystem>

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog),
      m_flags(flags),
      m_defaultExt(defaultExt),
      m_initial(fileName),
      m_filter(filter),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    // "*.xlsx", ".xlsx" and "xlsx" all name the extension xlsx.
    std::string ext = m_defaultExt.str();
    while (!ext.empty() && (ext[0] == '*' || ext[0] == '.')) {
        ext.erase(0, 1);
    }
    // Bounded: each No to the overwrite question asks for another name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        mfc::PromptRequest r;
        r.kind = m_open ? mfc::PromptRequest::FileOpen : mfc::PromptRequest::FileSave;
        r.owner = m_parent ? m_parent->m_hWnd : nullptr;
        r.text = m_title.str();
        r.filter = m_filter.str();
        r.initial = m_initial.str();
        int result = mfc::ShowPrompt(r);
        if (result != IDOK || r.path.empty()) {
            return IDCANCEL;
        }
        m_path = r.path;
        // A saved file without an extension gets the default one.
        if (!m_open && !ext.empty() && GetFileExt().IsEmpty()) {
            m_path += "." + CString(ext.c_str());
        }
        std::error_code ec;
        if (m_open || !(m_flags & OFN_OVERWRITEPROMPT) ||
            !std::filesystem::exists(m_path.str(), ec)) {
            return IDOK;
        }
        mfc::PromptRequest ask;
        ask.owner = r.owner;
        ask.text = GetFileName().str() + " 已存在。\n要替换它吗?";
        ask.caption = m_title.IsEmpty() ? "确认另存为" : m_title.str();
        ask.style = MB_YESNO | MB_ICONWARNING;
        if (mfc::ShowPrompt(ask) == IDYES) {
            return IDOK;
        }
    }
    m_path.Empty();
    return IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    int slash = m_path.ReverseFind('/');
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
