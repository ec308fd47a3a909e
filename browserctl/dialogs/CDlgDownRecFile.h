#pragma once

// The download progress box (dialog 306) of the control's DownRecFile: the
// caller sets the download handle and the control, runs it modally and
// stops the download when it returns. Polls the progress every 100 ms;
// IDOK after the download completed (with the success message), IDCANCEL
// when the user closed it with its X button (641). A failing progress query
// shows the engine's last error once per run of failures. Dragged by any
// point of its background. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CButtonST.h"
#include "platform/mfc/Mfc.h"

class CKQ410Ctrl;

class KQ410_API CDlgDownRecFile : public CDialog {
public:
    static constexpr UINT IDD = 306;
    static constexpr int kProgress = 709;
    static constexpr int kClose = 641;
    static constexpr UINT_PTR kPollTimer = 1;
    static constexpr int kPollMs = 100;

    explicit CDlgDownRecFile(CWnd* parent = nullptr);
    ~CDlgDownRecFile() override;

    int m_download = 0;
    CKQ410Ctrl* m_control = nullptr;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnCloseButton();
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnLButtonDown(UINT flags, CPoint at);
    void OnMouseMove(UINT flags, CPoint at);
    void OnLButtonUp(UINT flags, CPoint at);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CButtonST m_closeButton;
    CBrush m_dialogBrush;
    CBrush m_textBrush;
    bool m_failing = false;  // the last poll failed (its error was shown)
    bool m_dragging = false;
    POINT m_grab{};
    CRect m_startWindow;
};
