#include "platform/mfc/CFileDialog.h"

#include "platform/mfc/CPrompter.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD,
                         LPCTSTR filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt),
      m_initial(fileName),
      m_filter(filter),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    mfc::PromptRequest r;
    r.kind = m_open ? mfc::PromptRequest::FileOpen : mfc::PromptRequest::FileSave;
    r.owner = m_parent ? m_parent->m_hWnd : nullptr;
    r.text = m_title.str();
    r.filter = m_filter.str();
    r.initial = m_initial.str();
    int result = mfc::ShowPrompt(r);
    if (result != IDOK || r.path.empty())
        return IDCANCEL;
    m_path = r.path;
    // A saved file without an extension gets the default one.
    if (!m_open && !m_defaultExt.IsEmpty() && GetFileExt().IsEmpty())
        m_path += "." + m_defaultExt;
    return IDOK;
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
