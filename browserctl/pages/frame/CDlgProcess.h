#pragma once

// The progress popup (dialog 485) with its bar (control 297, range 0..100)
// that the broadcast-music page owns and drives; it closes on WM_CLOSE. Its
// texts go through the language file when a control is set. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgProcess : public CDialog {
public:
    static constexpr UINT IDD = 485;
    static constexpr int kBarId = 297;

    explicit CDlgProcess(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
    ~CDlgProcess() override = default;

    IPageControl* m_control = nullptr;  // texts (optional)
    CProgressCtrl m_progress;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
