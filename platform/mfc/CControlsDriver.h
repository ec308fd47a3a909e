#pragma once

// Test driver of the common controls (beside CUiDriver): acts on list views,
// tree views, sliders, spins, tabs, IP address and date/time controls as the
// user does, with real Qt input where the control takes mouse input, so the
// notifications come out as the user's would. UI thread only.

#include <functional>

#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/CWnd.h"

namespace mfc {

class MFC_API CControlsDriver {
public:
    // ---- List view ----
    // A click (right: right button; twice: double-click) on the cell.
    static bool ClickListItem(CWnd& list, int row, int col = 0, bool right = false,
                              bool twice = false);
    // A click on the row's check box.
    static bool ToggleListCheck(CWnd& list, int row);
    static bool ClickListColumn(CWnd& list, int col);
    // A key press on the list (a virtual key: VK_SPACE, VK_DOWN, ...).
    static bool ListKey(CWnd& list, UINT vk);
    // The cell's rectangle in pixels of the list's top-level window (for screenshots).
    static bool ListCellRect(CWnd& list, int row, int col, RECT& rect);

    // ---- Tree view ----
    static bool ClickTreeItem(CWnd& tree, HTREEITEM item, bool right = false, bool twice = false);
    // A click on the item's check box (TVS_CHECKBOXES).
    static bool ToggleTreeCheck(CWnd& tree, HTREEITEM item);
    static bool TreeItemRect(CWnd& tree, HTREEITEM item, RECT& rect);

    // ---- Small controls ----
    // The user moves the slider to pos (WM_HSCROLL / WM_VSCROLL to the parent).
    static bool MoveSlider(CWnd& slider, int pos);
    // A click on the spin's up (or down) arrow.
    static bool ClickSpin(CWnd& spin, bool up);
    static bool SelectTab(CWnd& tab, int index);
    // The user types value into field (0..3) of an IP address control.
    static bool TypeIpField(CWnd& ip, int field, const std::string& value);
    // The user sets the picker's time (DTN_DATETIMECHANGE).
    static bool SetDateTime(CWnd& picker, const SYSTEMTIME& time);

    // ---- Popup menus ----
    // Answers the next TrackPopupMenu calls: fn gets the menu's items (text
    // and flags) and returns the command id chosen (0: the menu is dismissed).
    static void SetPopupMenuResponder(std::function<UINT_PTR(const class CMenu&)> fn);
};

}  // namespace mfc
