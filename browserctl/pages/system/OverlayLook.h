#pragma once

// The look the log and user pages take as the control's overlays (a free-
// standing window over the control): a 20-pixel band of RGB(0x47, 0x67, 0x81)
// at the top and the panel RGB(0xF6, 0xF3, 0xED) below it, the window moved by
// a press on its background, the close button's transparent background taken
// again at the first focus, and the kit buttons' colours in both modes. Inside
// the configuration window (overlay off) only the buttons' colours apply. The
// page forwards its messages; UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CButtonST.h"
#include "platform/mfc/Mfc.h"

class KQ410_API OverlayLook {
public:
    static constexpr int kBandHeight = 20;

    OverlayLook();

    void SetOn(bool on) { m_on = on; }
    bool On() const { return m_on; }

    // WM_ERASEBKGND: the band colour under the whole client area (overlay only).
    bool EraseBackground(CWnd& page, CDC* dc);
    // WM_PAINT: the panel below the band; false (nothing painted) with the overlay off.
    bool Paint(CWnd& page);
    // WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP on the background: moves the
    // window as a press on a caption would. False when not handled.
    bool ButtonDown(CWnd& page, CPoint at);
    bool MouseMove(CWnd& page, CPoint at);
    bool ButtonUp(CWnd& page);
    // WM_SETFOCUS: the first one after construction retakes the close button's
    // transparent background.
    void Focused(CButtonST& close);

    // An action button: not flat; grey RGB(0xCC, 0xCC, 0xCC) in every state in the
    // overlay, the kit's default colours otherwise.
    void StyleButton(CButtonST& button) const;
    // The close button: flat, no border, transparent, white text.
    static void StyleCloseButton(CButtonST& close);

private:
    CBrush m_band;
    CBrush m_panel;
    bool m_on = false;
    int m_firstFocus = 1;
    bool m_dragging = false;
    CPoint m_grab;        // the press, in screen pixels
    CRect m_startWindow;  // the window then, in screen pixels
};
