#pragma once

// The colours of the check states and their brushes, shared by every dialog
// that shows a check result as a control's background: light yellow while
// checking, green for pass, red for fail, brown for unconfirmed. UI thread.

#include "platform/mfc/Mfc.h"
#include "prodtest/CheckState.h"

namespace QCHELPER {

// The colour table, indexed by state: 0 and 1 grey, 2 light yellow, 3 green,
// 4 red, 5 brown. An index outside 0..5 gives the grey of index 0.
COLORREF CheckStateColour(int state);

class CheckStateBrushes {
public:
    // The solid brush of state (made on first use for 2..5, never freed);
    // null for a state without one (0, 1 and any other value).
    static HBRUSH Get(int state);

    CheckStateBrushes();

private:
    HBRUSH m_brushes[4] = {};  // CHECKING .. UNCONFIRMED
};

// The colouring protocol of a dialog's WM_CTLCOLOR: for a state with a brush
// the text background becomes transparent and the brush is returned;
// otherwise dc is left alone and defaultBrush returned.
HBRUSH ColourByCheckState(CDC* dc, int state, HBRUSH defaultBrush);

}  // namespace QCHELPER
