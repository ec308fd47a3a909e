#pragma once

// A captionless note box (dialog 436) shown while a device test runs: the
// caller sets the text, runs it modally and ends it by sending WM_CLOSE to
// its window (from any thread). Light grey, the text on a transparent
// background. UI thread only, but for the closing WM_CLOSE.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/ControlColours.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgNote : public CDialog {
public:
    static constexpr UINT IDD = 436;
    static constexpr int kTextId = 1222;

    explicit CDlgNote(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_text;  // bound to the static 1222

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // The dialog's own background (this window layer paints it here).
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    CBrush m_background;
};
