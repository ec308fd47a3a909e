#pragma once

// A menu as a list of items: the system menu of a dialog, menus of the
// resource scripts (LoadMenu) and pop-up menus (TrackPopupMenu) with check
// marks, greyed items and sub-menus. Items are kept for the program and the
// test driver; a system-menu command reaches the window as WM_SYSCOMMAND with
// the item's id, a pop-up choice as WM_COMMAND (or as TrackPopupMenu's result
// with TPM_RETURNCMD). UI thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/MfcExport.h"
#include "platform/mfc/WinUser.h"

class CWnd;

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_SEPARATOR = 0x800;
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_POPUP = 0x10;
// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_LEFTBUTTON = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_CENTERALIGN = 0x4;
constexpr UINT TPM_RIGHTALIGN = 0x8;
constexpr UINT TPM_NONOTIFY = 0x80;
constexpr UINT TPM_RETURNCMD = 0x100;

class MFC_API CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    struct Item {
        UINT flags;
        UINT_PTR id;
        std::string text;
    };
    // Appends an item (MF_SEPARATOR items have no text). Always TRUE.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) {
        m_items.push_back({flags, id, text ? text : ""});
        return TRUE;
    }
    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    const std::vector<Item>& Items() const { return m_items; }

    // An empty pop-up menu; its handle is the object. Always TRUE.
    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    // The menu resource id of the resource scripts (its pop-ups become
    // sub-menus owned by this menu); FALSE when there is none.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCTSTR name);
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }  // NOLINT
    static CMenu* FromHandle(HMENU menu) { return reinterpret_cast<CMenu*>(menu); }
    HMENU m_hMenu = nullptr;
    // Inserts before the item at position (flags MF_BYPOSITION) or before
    // the item with id position (MF_BYCOMMAND); at the end when none.
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    BOOL DeleteMenu(UINT item, UINT flags);
    BOOL RemoveMenu(UINT item, UINT flags) { return DeleteMenu(item, flags); }
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    // MF_CHECKED / MF_UNCHECKED on an item by id or position (MF_BYPOSITION);
    // returns the previous check state, (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    // MF_ENABLED / MF_GRAYED / MF_DISABLED; returns the previous state or (UINT)-1.
    UINT EnableMenuItem(UINT item, UINT enable);
    // The item's flags (MF_CHECKED, MF_GRAYED ...), (UINT)-1 when none.
    UINT GetMenuState(UINT item, UINT flags) const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, char* buffer, int size, UINT flags) const;
    // The sub-menu of an MF_POPUP item (its id is the sub-menu's handle).
    CMenu* GetSubMenu(int position) const;
    // Shows the menu at x, y (screen pixels) until the user chooses or
    // dismisses it. The choice goes to wnd as WM_COMMAND, or is the result
    // with TPM_RETURNCMD (0: dismissed). Greyed items cannot be chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr);

private:
    Item* Find(UINT item, UINT flags);
    std::vector<Item> m_items;
    std::vector<std::unique_ptr<CMenu>> m_owned;  // sub-menus of LoadMenu
};

// The Win32 forms over CMenu (a loaded menu lives until DestroyMenu).
MFC_API HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
MFC_API BOOL DestroyMenu(HMENU menu);
MFC_API HMENU GetSubMenu(HMENU menu, int position);
MFC_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd,
                            const RECT* rect);
#define LoadMenuW LoadMenu
#define LoadMenuA LoadMenu
