#pragma once

// Static control ("Static"): text, and with SS_NOTIFY clicks (STN_CLICKED)
// and double-clicks (STN_DBLCLK) to the parent.

#include "platform/mfc/CWnd.h"

class MFC_API CStatic : public CWnd {
public:
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
};
