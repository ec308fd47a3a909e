#pragma once

// The engineering page (dialog 141, "设备配置"): the main dialog runs it
// modally for page mode DEBUGER. Beside the shared frame (CDlgDevicePage:
// tree, video, PTZ, login) it shows the device's versions and network
// parameters from its search record, rewrites the network parameters
// through the search channel (button 1030), and reads and writes the
// device's identity record (product id, device identifier, registration
// code) with configuration commands 2048 / 2049 (buttons 1117 / 1116).
//
// UI thread only; the network change blocks it up to 2000 ms.

#include "prodtest/CDlgDevicePage.h"

class CDlgDebuger : public CDlgDevicePage {
public:
    explicit CDlgDebuger(CWnd* parent = nullptr);

protected:
    void LoadCaptions() override;
    // Button 1030: the network boxes to the tree's selected device (1027).
    void OnSetNetInfo();
    // Button 1116 (logged in): the three identity boxes to the device (2049).
    void OnSetIdentity();
    // Button 1117 (logged in): the device's identity record into the boxes (2048).
    void OnGetIdentity();

    DECLARE_MESSAGE_MAP()
};
