#include "prodtest/CheckStateBrushes.h"

#include "bedrock/Singleton.h"

namespace QCHELPER {

namespace {
const COLORREF kColours[] = {
    RGB(210, 210, 210),  // IGNORE
    RGB(210, 210, 210),  // INIT
    RGB(255, 255, 128),  // CHECKING
    RGB(0, 255, 0),      // PASS
    RGB(255, 0, 0),      // FAIL
    RGB(160, 82, 45),    // UNCONFIRMED
};
constexpr int kStateCount = static_cast<int>(sizeof kColours / sizeof kColours[0]);
}  // namespace

COLORREF CheckStateColour(int state) {
    return state >= 0 && state < kStateCount ? kColours[state] : kColours[0];
}

CheckStateBrushes::CheckStateBrushes() {
    for (int s = CHECKING; s <= UNCONFIRMED; ++s) {
        m_brushes[s - CHECKING] = ::CreateSolidBrush(kColours[s]);
    }
}

HBRUSH CheckStateBrushes::Get(int state) {
    if (state < CHECKING || state > UNCONFIRMED) {
        return nullptr;
    }
    return ORLEX::Singleton<CheckStateBrushes>::instance()->m_brushes[state - CHECKING];
}

HBRUSH ColourByCheckState(CDC* dc, int state, HBRUSH defaultBrush) {
    HBRUSH brush = CheckStateBrushes::Get(state);
    if (!brush) {
        return defaultBrush;
    }
    if (dc) {
        dc->SetBkMode(TRANSPARENT);
    }
    return brush;
}

}  // namespace QCHELPER
