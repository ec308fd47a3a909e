#pragma once

// Progress bar ("msctls_progress32"): range (0..100 by default), position,
// step. Every member is a message (worker threads may call them and wait).

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CProgressCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(PROGRESS_CLASS, "", style, rect, parent, id);
    }
    using CWnd::Create;

    void SetRange(short lower, short upper) {
        SendMessage(PBM_SETRANGE, 0,
                    MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    void SetRange32(int lower, int upper) {
        SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    void GetRange(int& lower, int& upper) const {
        lower = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
        upper = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
    }
    // Returns the previous position; the position is clamped to the range.
    int SetPos(int pos) {
        return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    int SetStep(int step) {
        return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
    }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};
