#pragma once

// The privacy mask page's mask: a captionless pop-up (dialog 422) owned by
// the page and laid over its picture, painted in one solid colour. It starts
// grey (0x646464), answers every colour request of its own with its brush
// and ignores activation. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgCfgBlind : public CDialog {
public:
    static constexpr UINT IDD = 422;
    static constexpr COLORREF kStartColour = RGB(100, 100, 100);

    CDlgCfgBlind();

    // A new solid brush of colour; the mask repaints.
    void SetMaskColor(COLORREF colour);
    // The window takes width x height about its present centre (screen pixels).
    void ResizeAboutCentre(int width, int height);
    // Both, then a repaint.
    void SetMaskColorAndSize(COLORREF colour, int width, int height);
    COLORREF GetMaskColor() const { return m_colour; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnActivate(UINT, CWnd*, BOOL) {}

    DECLARE_MESSAGE_MAP()

private:
    void NewBrush(COLORREF colour);

    COLORREF m_colour = kStartColour;
    CBrush m_brush;
};
