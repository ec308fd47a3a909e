#pragma once

// The main panel's split chooser (dialog 441): a hidden pop-up with ten
// layout buttons. A button sets its split and hides the pop-up; losing the
// activation hides it too. UI thread.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CButtonST.h"
#include "platform/mfc/CDialog.h"

class IMainWndHost;

class KQ410_API CSptWnd : public CDialog {
public:
    static constexpr UINT kDialogId = 441;
    static constexpr int kButtonCount = 10;

    CSptWnd();
    ~CSptWnd() override;

    // The control whose engine the buttons drive; set by the panel after creation.
    void SetControl(IMainWndHost* control) { m_control = control; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The buttons' ids and split codes, in the chooser's order.
    static const int kButtonIds[kButtonCount];
    static const int kSplitCodes[kButtonCount];

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    IMainWndHost* m_control = nullptr;
    CButtonST m_buttons[kButtonCount];
    CBrush m_brush;
};
