#pragma once

// A fixed page that can also be one of the control's overlays (a free-standing
// window laid over the control; the log and user pages). With the overlay flag
// set it takes the styles handed in, hides what only the configuration window
// shows, shows the close button (641, ends the page as Cancel does) and draws a
// 20-pixel band of RGB(0x47, 0x67, 0x81) at the top over the panel
// RGB(0xF6, 0xF3, 0xED); a press on its background moves the window as a press
// on a caption would, and the first focus retakes the close button's
// transparent background. In both modes its action buttons are kit buttons
// (CButtonST, not flat): grey RGB(0xCC, 0xCC, 0xCC) in the overlay, the kit's
// default colours in the window. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/system/WindowDrag.h"
#include "platform/mfc/CButtonST.h"

class KQ410_API COverlayPage : public CFixedCfgPage {
public:
    static constexpr int kCloseId = 641;
    static constexpr int kBandHeight = 20;

    explicit COverlayPage(const pages::PageDescription* description);
    ~COverlayPage() override;

    // ---- Handed in by the overlay launcher before the window is created ----
    void SetOverlay(int overlay) { m_overlay = overlay; }
    void SetStyleChanges(uint32_t remove, uint32_t add) {
        m_styleRemove = remove;
        m_styleAdd = add;
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    // From OnOpening: the style changes (overlay), the controls `windowOnly`
    // shown only in the window, the close button only in the overlay, and the
    // kit buttons `kitIds`.
    void ApplyOverlay(const std::vector<int>& kitIds, const std::vector<int>& windowOnly);
    int Overlay() const { return m_overlay; }

    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint at);
    void OnMouseMove(UINT flags, CPoint at);
    void OnLButtonUp(UINT flags, CPoint at);
    void OnSetFocus(CWnd* previous);

private:
    CBrush m_band;
    CBrush m_panel;
    uint32_t m_styleRemove = 0;
    uint32_t m_styleAdd = 0;
    int m_overlay = 0;
    int m_firstFocus = 1;
    CWindowDrag m_drag;
    std::vector<std::unique_ptr<CButtonST>> m_kitButtons;
    CButtonST m_close;

    DECLARE_MESSAGE_MAP()
};
