#pragma once

// The stream-transport choice (dialog 402) of live video: TCP (mode 0) or
// multicast (mode 2), multicast only when the device's ability 60 offers it.
// The caller sets the mode, the login and the control, runs it modally and
// reads the mode after IDOK. UI thread only; the ability query blocks it.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"

class CKQ410Ctrl;

class KQ410_API CDlgNetMode : public CDialog {
public:
    static constexpr UINT IDD = 402;
    static constexpr int kTcpId = 1065;
    static constexpr int kMulticastId = 1066;
    static constexpr int kTcp = 0;
    static constexpr int kMulticast = 2;

    explicit CDlgNetMode(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    // Set by the caller; the mode is also the result.
    int m_mode = kTcp;
    int m_login = 0;
    CKQ410Ctrl* m_control = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
};
