#pragma once

// The file open/save dialog, shown through the prompter (tests answer it
// with a path). UI thread only.

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

class MFC_API CFileDialog {
public:
    // filter in MFC's form: "Firmware (*.bin)|*.bin|All (*.*)|*.*||".
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr,
                         LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    // IDOK with the chosen path, or IDCANCEL. A save dialog adds the default
    // extension to a name without one and, with OFN_OVERWRITEPROMPT, asks
    // before an existing file is replaced (No asks for another name).
    virtual INT_PTR DoModal();
    // The chosen path; its file name; its extension without the dot; the name without it.
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString m_title;  // the dialog's title (empty: the default)

private:
    BOOL m_open;
    DWORD m_flags;
    CString m_defaultExt;
    CString m_initial;
    CString m_filter;
    CWnd* m_parent;
    CString m_path;
};
