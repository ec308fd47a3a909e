#pragma once

// The firmware upgrade (dialog 136, "设备升级"): lists the checked devices of
// the main dialog and, on one press, starts camclient's upgrade of every one
// of them with one firmware file, after checking the file and asking the
// operator. Progress shows per row as a percentage and a state text. The
// account and password boxes are preset from the configured device
// credentials; the upgrades log in with what they hold.
//
// Threads: the dialog runs on the UI thread. camclient calls
// UpgradeProgressCallback on its upgrade threads, one per device, also after
// the dialog closed (closing neither stops nor waits for the upgrades): the
// callback only posts the report (row, code, value, the dialog's registry id)
// to the dialog's window; the UI thread applies it while the live-dialog
// registry still holds that id, and drops it otherwise.

#include <cstdint>

#include "platform/mfc/Mfc.h"
#include "prodtest/DeviceContext.h"

// Posted by UpgradeProgressCallback: wParam = registry id << 32 | row,
// lParam = code << 32 | the value's 32 bits.
constexpr UINT WM_UPGRADE_PROGRESS = WM_USER + 0x101;

class CDlgUpgrade : public CDialog {
public:
    // parent: the main dialog (nullptr: the main window when run).
    explicit CDlgUpgrade(CWnd* parent = nullptr);
    ~CDlgUpgrade() override;

    BOOL OnInitDialog() override;
    // Esc and Enter are swallowed: the dialog closes through its close box.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The fUpgradeProgressCallBack handed to camclient: (row, code, value,
    // the dialog's registry id as a pointer value) -> 0. Upgrade threads.
    static int UpgradeProgressCallback(unsigned row, unsigned code, int value, void* dialog);

    // The state text of a progress code: [upgrade] Upgrade<code>, else the
    // string resource of the code's number.
    static std::string StateText(unsigned code);
    // What a row shows when QELSDK_FirewareUpgrade did not start (empty for
    // 0, started): -1 no port (and any other failure) the text of 1018, -2
    // msgUpgradeFileEmpty, -3 (file missing, empty or too large) that of 1008.
    static std::string StartResultText(int rc);

protected:
    void InitColumns();
    void LoadFilePath();
    void FillDeviceList();
    void OnBrowse();
    void OnUpgrade();
    // The firmware file is fit to send (else a box said why).
    bool CheckFirmware(const std::string& path);
    // "upgrade N devices with <file name>?" answered Yes.
    bool ConfirmUpgrade(const std::string& path);
    // Shows what camclient answered at once when it did not start a row's upgrade.
    void ShowStartResult(int row, int rc);
    void OnClose();
    void OnDestroy();
    LRESULT OnUpgradeProgress(WPARAM wParam, LPARAM lParam);
    // Column 8 (value not negative) and column 9 of a report.
    void ApplyProgress(int row, unsigned code, int value);

    CListCtrl m_listDevices;             // 1053
    QCHELPER::DeviceContexts m_devices;  // the checked rows; row i shows element i
    uint32_t m_registryId = 0;           // 0 while not registered

    DECLARE_MESSAGE_MAP()
};
