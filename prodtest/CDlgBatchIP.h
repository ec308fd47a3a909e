#pragma once

// The batch IP change (dialog 230, "修改IP"): the checked devices of the main
// dialog get new addresses over camclient's search channel (command 1027, no
// login): consecutive addresses from a start address, or one default address
// for all. Each row shows the result of its change; closing after any change
// was sent makes the main dialog search again (command 1002 posted).
//
// Threads: everything runs on the UI thread; each change blocks it until the
// device answered or 2000 ms passed.

#include "platform/mfc/Mfc.h"
#include "prodtest/BatchIpAddress.h"
#include "prodtest/DeviceContext.h"

class CDlgBatchIP : public CDialog {
public:
    // parent: the main dialog (another window: an empty list). defaultIpFlag
    // nonzero presets 192.168.1.109 as the default address, zero .108.
    CDlgBatchIP(CWnd* parent, int defaultIpFlag);

    BOOL OnInitDialog() override;
    // Esc and Enter are swallowed: only the close box ends the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Posts command 1002 to the parent when a change was sent, then destroys.
    BOOL DestroyWindow() override;

protected:
    void InitColumns();
    void InitAddresses();
    void FillDeviceList();
    // The address of an address control, or false after the range box.
    bool ReadCheckedAddress(int controlId, QCHELPER::Octets* address);
    // Sends one device its new address; sets column 9 from the result.
    void ChangeRow(int row, const QCHELPER::Octets& address, const QCHELPER::Octets& gateway);
    // Every row in order: the not-changed text, then the change to address
    // (counted up per row when consecutive) with the gateway a.b.c.1.
    void ChangeAll(QCHELPER::Octets address, bool consecutive);
    void OnModify();
    void OnDefaultIP();

    CListCtrl m_listDevices;             // 1053
    CIPAddressCtrl m_startIp;            // 1125
    CIPAddressCtrl m_defaultIp;          // 1131
    QCHELPER::DeviceContexts m_devices;  // the checked rows; row i shows element i
    int m_batchIpChanged = 0;            // 1 once a change was sent
    int m_defaultIpFlag = 0;

    DECLARE_MESSAGE_MAP()
};
