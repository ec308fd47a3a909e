#pragma once

// A menu as a list of items (the system menu of a dialog). Items are kept for
// the program and the test driver; a system-menu command reaches the window as
// WM_SYSCOMMAND with the item's id.

#include <string>
#include <vector>

#include "platform/mfc/MfcExport.h"
#include "platform/win32/WinTypes.h"

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_SEPARATOR = 0x800;
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_BYPOSITION = 0x400;

class MFC_API CMenu {
public:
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

private:
    std::vector<Item> m_items;
};
