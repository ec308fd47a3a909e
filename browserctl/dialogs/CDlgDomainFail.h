#pragma once

// The host-name failure box (dialog 307) of the control's login: tells the
// user that a device's host name was not resolved and offers retry (IDOK)
// or close (IDCANCEL). Its texts come from the control's text table. UI
// thread only.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"

class CKQ410Ctrl;

class KQ410_API CDlgDomainFail : public CDialog {
public:
    static constexpr UINT IDD = 307;
    static constexpr int kMessageId = 596;

    explicit CDlgDomainFail(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    // Set by the caller before DoModal.
    CKQ410Ctrl* m_control = nullptr;
    CString m_host;  // the host name that failed

    BOOL OnInitDialog() override;
};
