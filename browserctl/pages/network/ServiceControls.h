#pragma once

// What the service pages read from their controls. UI thread.

#include "platform/mfc/Mfc.h"

namespace servicepages {

// The item data of a combo's valid selection; -1 without a combo or a selection.
inline int SelectedItemData(CWnd* combo) {
    if (!combo) {
        return -1;
    }
    const int sel = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(combo->SendMessage(CB_GETCOUNT))) {
        return -1;
    }
    return static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}

}  // namespace servicepages
