#pragma once

// Tab control ("SysTabControl32"): tabs with text and item data, the current
// tab, and the display area (AdjustRect). Page windows are the program's: it
// shows the page of the current tab, usually on TCN_SELCHANGE. A click on a
// tab sends TCN_SELCHANGING (a non-zero answer keeps the old tab) and
// TCN_SELCHANGE; SetCurSel sends nothing. Notifications are offered to the
// control's own object first (ON_NOTIFY_REFLECT), then to the parent.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/CommonControls.h"

class MFC_API CTabCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
    }
    using CWnd::Create;

    // Inserts a tab before index (clamped to the end); returns its index, -1 on failure.
    LONG InsertItem(int index, LPCTSTR text) {
        TCITEM it;
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<LPSTR>(text);
        return InsertItem(index, &it);
    }
    LONG InsertItem(int index, TCITEM* item) {
        return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    BOOL GetItem(int index, TCITEM* item) const {
        return static_cast<BOOL>(
            SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, TCITEM* item) {
        return static_cast<BOOL>(
            SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the previous tab, -1 when index is no tab.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(rect)));
    }
    // larger FALSE: a window rectangle becomes the display area inside it;
    // TRUE: a display area becomes the window rectangle around it.
    void AdjustRect(BOOL larger, LPRECT rect) {
        SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
    }
};
