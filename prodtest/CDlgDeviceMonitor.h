#pragma once

// The preview page (dialog 142, "设备预览"): the main dialog runs it modally
// for page mode DEVICEMONITOR. Beside the shared frame (CDlgDevicePage:
// tree, video, PTZ, login) it shows the device's information and network
// parameters from its search record (read-only), its storage capacity and
// device key (kept in the device context, so they show again later), and
// offers two-way talk, the night-vision mode, factory defaults, remote
// reboot, the Wi-Fi throughput test and full-screen video. It writes
// nothing to the device but the night-vision mode, the reboot and the reset.
//
// UI thread only; the reboot and the key read block it up to 2000 ms each.

#include "prodtest/CDlgDevicePage.h"
#include "prodtest/PageVideo.h"

class CDlgDeviceMonitor : public CDlgDevicePage {
public:
    explicit CDlgDeviceMonitor(CWnd* parent = nullptr);

    int GetTalkHandle() const { return m_talkHandle; }
    bool IsFullScreen() const { return m_fullScreen != 0; }

protected:
    void ShowDevice(const QCHELPER::QELDEVCONTEXT& context) override;
    // Login and video, then (logged in) the buttons and the storage; the
    // device key is read in any case (the search channel needs no login).
    void OpenDevice(HTREEITEM item) override;
    // Stops the talk first.
    void CloseDevice() override;
    void EnableDeviceButtons(bool enable) override;
    // Leaves full screen.
    void EscapePressed() override;

    void LoadCaptions() override;
    // 1057, 1048 and 1053 with their entries, first (1048: G711U) selected.
    void FillModeBoxes() override;
    // Command 258 (logged in): the total and the last unit into 1046 and the
    // context's storage text.
    void ReadStorage();
    // Search-channel command 1280 (silent): the key into the context and 1043.
    void ReadDeviceKey();
    void StartTalk();
    // Stops a running talk, then the library's sound output in any case.
    void StopTalk();
    void SetFullScreen(bool on);

    void OnWifiTest();
    void OnTalk();
    void OnReboot();
    void OnRestoreDefaults();
    void OnSwitchIrcut();
    void OnVideoDblClk();

    int m_talkHandle = 0;
    int m_fullScreen = 0;
    QCHELPER::CPageFullScreen m_fullScreenVideo;
    std::vector<HWND> m_hiddenForFullScreen;  // the controls full screen hid

    DECLARE_MESSAGE_MAP()
};
