#pragma once

// The shell's folder browser and the colour chooser, shown through the
// prompter like the file dialogs (tests answer them). UI thread, or a worker
// (which waits while the UI thread shows them).

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

// ---- Folder browser (shell) ----------------------------------------------------
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

struct ITEMIDLIST__;
using PIDLIST_ABSOLUTE = ITEMIDLIST__*;
using LPITEMIDLIST = PIDLIST_ABSOLUTE;
using LPCITEMIDLIST = const ITEMIDLIST__*;

struct BROWSEINFO {
    HWND hwndOwner = nullptr;
    LPCITEMIDLIST pidlRoot = nullptr;
    LPSTR pszDisplayName = nullptr;  // MAX_PATH bytes: the chosen folder's name
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    void* lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using BROWSEINFOA = BROWSEINFO;
using BROWSEINFOW = BROWSEINFO;

// Shows the folder browser; the chosen folder's item list (free it with
// CoTaskMemFree), null when cancelled.
MFC_API PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
// The path of an item list into path (MAX_PATH bytes); FALSE when it does not fit.
MFC_API BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);
MFC_API void CoTaskMemFree(void* memory);
#define SHBrowseForFolderW SHBrowseForFolder
#define SHGetPathFromIDListW SHGetPathFromIDList

// ---- Colour chooser --------------------------------------------------------------
constexpr DWORD CC_RGBINIT = 0x1;
constexpr DWORD CC_FULLOPEN = 0x2;
constexpr DWORD CC_ANYCOLOR = 0x100;

class MFC_API CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr)
        : m_colour(initial), m_parent(parent) {
        (void)flags;
    }
    virtual ~CColorDialog() = default;
    // IDOK with the chosen colour, or IDCANCEL (the colour stays).
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_colour; }
    void SetCurrentColor(COLORREF colour) { m_colour = colour; }

private:
    COLORREF m_colour;
    CWnd* m_parent;
};

// MFC's folder picker: a CFileDialog-like object over the folder browser.
class MFC_API CFolderPickerDialog {
public:
    explicit CFolderPickerDialog(LPCTSTR folder = nullptr, DWORD flags = 0, CWnd* parent = nullptr)
        : m_initial(folder), m_parent(parent) {
        (void)flags;
    }
    virtual ~CFolderPickerDialog() = default;
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFolderPath() const { return m_path; }
    CString m_title;

private:
    CString m_initial;
    CWnd* m_parent;
    CString m_path;
};
