#pragma once

// The small item operations pages and dialogs share: show, enable, check and
// read the check of a child by control id (a missing child is ignored).

#include "platform/mfc/CWnd.h"

namespace pages {

inline void ShowItem(CWnd& parent, int id, bool shown) {
    if (CWnd* item = parent.GetDlgItem(id)) {
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

inline void EnableItem(CWnd& parent, int id, bool enabled) {
    if (CWnd* item = parent.GetDlgItem(id)) {
        item->EnableWindow(enabled ? TRUE : FALSE);
    }
}

inline bool IsItemChecked(CWnd& parent, int id) {
    CWnd* item = parent.GetDlgItem(id);
    return item != nullptr && item->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

inline void SetItemCheck(CWnd& parent, int id, bool checked) {
    if (CWnd* item = parent.GetDlgItem(id)) {
        item->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

}  // namespace pages
