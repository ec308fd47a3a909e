#pragma once

// The configuration page (dialog 129): the window in which the operator of a
// test station works on one camera at a time. Its left edge is the tree of
// the station's devices (from the main dialog), in the middle the live video
// of the active device, on the right the PTZ buttons and the device
// commands; below are the factory data, the network parameters, the login
// fields, the device's versions, storage and Wi-Fi result, the device key
// and the MES group. The main dialog runs it modally for page mode
// CONFIGURATION.
//
// Threads: the UI thread runs the page. The automatic check runs
// OnTreeActivate (and through it LoginDevice) on the page's worker thread;
// those two reach the controls only through window messages, and the
// handles are plain values written by one of the two threads at a time.
//
// How the later parts of the page hook in (message-map rows, the activation,
// the colour rules, the silent commands): prodtest/README.md.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/mfc/Mfc.h"
#include "prodtest/CControlColourRules.h"
#include "prodtest/CQelPTZButton.h"
#include "prodtest/CallResult.h"
#include "prodtest/CheckProgress.h"
#include "prodtest/CSilentCommands.h"
#include "prodtest/CVerifyWorkbook.h"
#include "prodtest/DeviceContext.h"
#include "prodtest/PageVideo.h"
#include "prodtest/ResultWorkbook.h"

// Posted by the Wi-Fi test to the page: a measurement is done.
constexpr UINT WM_BANDWIDTH_RESULT = WM_USER + 1000;

// The page's title as it was at its last initialisation (the automatic check
// writes its steps after it).
extern std::string g_SavedPageTitle;
// 1 while an automatic check runs (set and cleared by the check): closing
// the page and a second check are refused meanwhile.
extern std::atomic<int> g_AutoCheckRunning;
// Whether "自动校验" (1115) and "自动检测" (1116) were checked when the page
// closed last; the next opening checks them again.
extern int g_RememberAutoVerify;
extern int g_RememberAutoCheck;

class CDlgConfiguration : public CDialogEx, public IPtzButtonPage {
public:
    // Entries of the audio mode box 1053, and the PTZ speed box's "5" (1005).
    static constexpr int kAudioModeTalk = 0;
    static constexpr int kAudioModeBroadcast = 1;
    static constexpr int kAudioModeListen = 2;
    static constexpr int kPtzSpeedEntry = 4;

    explicit CDlgConfiguration(CWnd* parent = nullptr);
    ~CDlgConfiguration() override;

    // ---- For the page's parts and the PTZ buttons ----
    int GetLoginHandle() const override { return m_loginHandle; }
    int GetPtzSpeed() const override;
    int GetPlayHandle() const { return m_playHandle; }
    // True (show the confirmation box) unless the running command came as a
    // silent command (CSilentCommands.h); false once per such command.
    bool ConsumeSilentConfirmation() { return m_silent.ConsumeConfirmation(); }
    // The context of the selected tree item; empty when none is selected or
    // its item data is not an index of the device vector.
    QCHELPER::DeviceContextPtr GetSelectedDevice() const;
    // The device tree's contexts, in tree order.
    const QCHELPER::DeviceContexts& Devices() const { return m_devices; }
    // The item of the device the page works on (drawn red); null when none.
    HTREEITEM ActiveItem() const { return m_activeItem; }
    const std::string& DeviceType() const { return m_deviceType; }
    // The page's WM_CTLCOLOR rules; the later parts add theirs.
    QCHELPER::CControlColourRules& ColourRules() { return m_colourRules; }
    bool IsVideoEnlarged() const { return m_videoEnlarged != 0; }
    // The PTZ button of index 0..13 (construction order).
    CQelPTZButton& PtzButton(int index) { return m_ptzButtons[index]; }
    // The page's check event (auto-reset): a login during a check and the
    // Wi-Fi measurement signal it.
    HANDLE CheckEvent() const { return m_checkEvent; }
    // The handle of the running talk, broadcast or listening (0: none).
    int GetAudioHandle() const { return m_audioHandle; }

    // ---- Device activation (CDlgConfigurationDevice.cpp) ----
    // Activates the selected tree item: closes the active device, logs in to
    // the selected one and starts its video; activating the active item only
    // closes it. UI thread or the check's worker.
    void OnTreeActivate();
    // Forgets the active item, stops audio and video, logs out.
    void CloseDevice();
    // Logs in with the port field; the box of a failure (none during a check).
    void LoginDevice(const std::string& address, const std::string& account,
                     const std::string& password);
    void LogoutDevice();
    void StartLiveVideo();
    void StopLiveVideo();
    void EnableDeviceButtons(bool enable);
    // Full screen of the video area: on hides the page's controls and puts the
    // video over the whole screen; off puts page and video back.
    void SetFullScreen(bool on);
    void ShowPageControls(bool hide);

    // ---- Identity verification (CDlgConfigurationVerify.cpp) ----
    // The mobile-platform service: true when it confirmed that the UUID,
    // CMEI and key belong together and were not verified before. Logs in
    // when logged out, and once more when the service refused the token.
    // Shows its boxes. UI thread (blocks while the requests run).
    bool VerifyMobile(const std::string& uuid, const std::string& cmei, const std::string& key);
    // True when a token was obtained; the failure box otherwise.
    bool MobileLogin();
    // True on a confirmed match; clears the logged-in flag on code 401.
    bool MobileCheckDevice(const std::string& uuid, const std::string& cmei,
                           const std::string& key);
    // The neutral service: verifies the UUID box; on success posts the
    // factory-data write (1012) without its success box.
    void VerifyNeutral();
    // True when the service took the login (a new session id each time).
    bool NeutralLogin();
    // True when the service confirmed the unit; clears the logged-in flag on 3002.
    bool NeutralCheckDevice(const std::string& uuid);

    // ---- Verification and MAC workbooks (CDlgConfigurationWorkbooks.cpp) ----
    // Loads the verification workbook's records (g_Ver3in1Records).
    void LoadVerificationWorkbook(const std::string& path);
    // The record of the UUID; empty for an empty or unknown UUID.
    QCHELPER::Ver3in1Ptr FindVer3in1(const std::string& uuid) const;
    // Appends (MAC, UUID) to the MAC workbook at path and saves it.
    void AppendMacRow(const std::string& path, const std::string& mac, const std::string& uuid);
    // Takes the remembered MAC workbook up again (the Excel application);
    // false when there is none or Excel cannot be had. restoreControls also
    // checks 1120 and shows 1056 (disabled while 1120 is).
    bool ReopenMacWorkbook(bool restoreControls);
    // Releases the MAC workbook's Excel application; forget also empties
    // the remembered path.
    void CloseMacWorkbook(bool forget);

    // ---- Scanner chain and identity writing (CDlgConfigurationScanner.cpp) ----
    // Enter in control target (the focused one): the scanner chain's step.
    void RunScannerChain(HWND target);
    // Button 1055: the verification of the kind chosen in 1113; after a
    // mobile success the key (1100) and the factory data (1012) are written
    // without their success boxes.
    void OnVerify();
    // Button 1012: the factory data to the selected device, with the boxes
    // a silent command leaves out; then the MAC row when 1115 and 1120 are checked.
    void OnSetFactoryInfo();
    // Button 1030: the network parameters to the selected device.
    void OnSetNetInfo();

    // A box with the caption szTip ("提示"), the page as owner.
    void TipBox(const std::string& text, UINT icon);

    // ---- Ini readers ----
    // The key's integer; the default text's integer when the value is not
    // above 0 (missing, no number, 0 or negative).
    static int ReadIniInt(const std::string& section, const std::string& key,
                          const std::string& defaultText, const std::string& file);
    // The key's text from the configuration ini (at most 259 characters).
    static std::string ReadIniString(const std::string& section, const std::string& key);

    // ---- Device operations (CDlgConfigurationOperations.cpp) ----
    // What the last storage read of the active device gave; the SD check
    // passes only on Read (Unsupported: the device library lacks the read).
    enum class StorageState { NotRead, Read, Unsupported, Failed };
    StorageState GetStorageState() const { return m_storageState; }
    // Writes the IR-cut mode (control 1054) or the light mode (1059) of the
    // camera record; logged in only. A box tells the outcome.
    void SetCameraInfo(int controlId, int selection);
    // Reads the storage record into field 1046 and the selected device's
    // context. UI thread or the check's worker.
    void ReadStorageInfo();
    void GetRtmpConfig();
    void SetRtmpConfig();
    void GetLedStatus();
    void SetLedStatus();
    // Sends the factory-data record (the boxes, the selected device's
    // bytes 196..221); true when the device accepted it.
    bool WriteFactoryInfo();
    // Reads the selected device's key; true and key when it answered.
    bool ReadDeviceKey(std::string& key);
    // Reads the key into field 1043; boxes unless silent (the success box
    // only with showSuccess). UI thread or the check's worker.
    void GetDeviceKey(bool showSuccess, bool silent);
    // Sends field 1043's key; true when the device accepted it.
    bool WriteDeviceKey();
    // WriteDeviceKey with its boxes (the success box only with showSuccess).
    void SetDeviceKey(bool showSuccess);
    void RebootDevice();
    void ResetDevice();

    // ---- Audio tests (CDlgConfigurationAudio.cpp) ----
    // Button 1045: stops the running audio, else starts the mode of box 1053.
    void OnAudio();
    void StartTalk();
    void StartBroadcast();
    void StartListen();
    // Stops whichever audio runs (talk, broadcast, listening).
    void StopAudio();

    // ---- Wi-Fi test and result workbook (CDlgConfigurationResults.cpp) ----
    // Button 1044: the Wi-Fi test on the selected device, modal.
    void OnWifiTest();
    // Check box 1117: choose the result workbook, or drop it.
    void OnSaveResultClicked();
    // The Wi-Fi row of the active unit (on WM_BANDWIDTH_RESULT). UI thread.
    void WriteBandwidthResult();
    // The check row of the active unit with the check's verdicts; the
    // automatic check's worker thread.
    void WriteCheckResult(const QCHELPER::CheckRowVerdicts& verdicts);

    // ---- Automatic check (CDlgConfigurationAutoCheck.cpp) and batch check
    //      (CDlgConfigurationBatchCheck.cpp) ----
    // Starts the check of the selected device on the worker slot (a
    // finished worker is joined first); returns at once. UI thread.
    void StartAutoCheck();
    // The check's worker body.
    void RunAutoCheck();
    // The caption: the saved title, five blanks, then ("正在测试:" when
    // prefixed and) text; a null text leaves the title and the blanks. Any thread.
    void ShowCheckStatus(bool prefixed, const char* text);
    // WM_RESUME_SCAN: after a run, UID field 1010 focused with its text selected.
    void OnResumeScan();
    // Starts the batch check with callback on the worker slot (the active
    // device is closed first); an empty callback starts nothing. UI thread.
    void StartBatchCheck(const CheckProgressCallback& callback);
    // The batch check's worker body; the task goes with the worker.
    void RunBatchCheck(std::unique_ptr<BatchCheckTask> task);
    // 1 while a check of this page (single or batch) runs. Any thread.
    bool IsPageCheckRunning() const { return m_pageCheckRunning != 0; }
    // [autoCheck] singleCheck as the page read it.
    int SingleCheck() const { return m_singleCheck; }
    CTreeCtrl& DeviceTree() { return m_treeDevices; }
    // How the checks pause between their steps (default Sleep); tests make
    // the fixed pauses short. Set before a check starts.
    void SetCheckPause(std::function<void(DWORD ms)> pause) { m_checkPause = std::move(pause); }
    // How the last broadcast start ended (NotSupported: the device library lacks it).
    QCHELPER::CallOutcome LastBroadcastOutcome() const { return m_broadcastOutcome; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL DestroyWindow() override;

protected:
    // ---- Frame (CDlgConfiguration.cpp) ----
    void OnOpenDevice();
    void OnClose();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnAccountChanged();
    void OnPortChanged();
    void OnVideoDblClk();
    // [autoCheck] autoRunEnable.
    static int AutoRunEnabled();

    // ---- Set-up and commands (CDlgConfigurationSetup.cpp) ----
    // The list entries of the dialog resource's combo boxes.
    void FillResourceLists();
    void LoadCaptions();
    void InitDeviceTreeImageList();
    void BindPtzButtons();
    void FillIrCutModeBox();
    void FillLightModeBox();
    void ResetDeviceHandles();
    void RestoreAutoCheckBox();
    void OnFeederCalibration();
    void OnTempCalibration();
    // A calibration command through QELSDK_DeviceCtrl with its two texts.
    void RunCalibration(int command, const std::string& success, const std::string& failure);

    // ---- Encoding page (CDlgConfigurationEncode.cpp) ----
    // Button 1122: the encoding page, modally, with the page's login handle.
    void OnEncodeConfig();

    // ---- Device tree (CDlgConfigurationDevice.cpp) ----
    void FillDeviceTree();
    void OnTreeSelChanged(NMHDR* hdr, LRESULT* result);
    void OnTreeClick(NMHDR* hdr, LRESULT* result);
    void OnTreeDblClk(NMHDR* hdr, LRESULT* result);
    void OnTreeCustomDraw(NMHDR* hdr, LRESULT* result);
    // The boxes from a device's search record.
    void ShowDevice(const QCHELPER::QELDEVCONTEXT& context);

    // ---- Device operations' commands (CDlgConfigurationOperations.cpp) ----
    void OnSwitchIrCut();
    void OnSwitchLight();
    void OnGetKey();
    void OnSetKey();
    // A box of the device operations, owned by the page.
    void ShowBox(const std::string& text, const char* caption, UINT icon);

    // ---- Audio set-up and the broadcast pump (CDlgConfigurationAudio.cpp) ----
    void FillAudioBoxes();
    void OnTimer(UINT_PTR id);
    // One tick of timer 100: at most two 480-byte blocks of the broadcast file.
    void PumpBroadcast();

    // ---- Scanner chain's set-up and check boxes (CDlgConfigurationScanner.cpp) ----
    // Start-up: the verification-kind combo (the kind of this run), the
    // logged-out services, the remembered "自动校验".
    void FillVersionBox();
    void OnVerifyKindChanged();
    void OnAutoVerifyClicked();
    void OnAutoSaveMacClicked();
    void OnWriteMacFile();
    // The text of control id.
    std::string ItemText(int id) const;
    void FocusItem(int id);

    // ---- Automatic check: the page's side (CDlgConfigurationAutoCheck.cpp) ----
    // Button 1093: the settings behind the password prompt.
    void OnAutoConfig();
    // Button 1092: the automatic check window, modally.
    void OnAutoCheckWindow();
    // The double-click's check branch: true when the automatic check (or its
    // wait box) took the double-click instead of a plain activation.
    bool TakeDoubleClickForCheck();
    // The colour rule of the check's verdicts (fields 1049, 1050, 1046, 1047,
    // 1010, 1040, 1043 while a result is there).
    void AddAutoCheckColours();
    void CheckPause(DWORD ms) const;
    // A yes/no question of the checks, owned by the page (any thread);
    // timeoutMs 0: no time-out.
    int AskDuringCheck(const char* text, const char* caption, UINT style, DWORD timeoutMs = 0);
    // Selects entry mode of box 1053 and sends the audio button's command;
    // the audio handle afterwards. The checks' worker.
    int StartCheckAudio(int mode);
    // One PTZ move of the checks: the press of button id, held holdMs, then
    // waitMs; false when the button's commands reached no device (camclient
    // sent nothing). The checks' worker.
    bool MovePtz(int id, DWORD holdMs, DWORD waitMs);

    // ---- Result workbook set-up (CDlgConfigurationResults.cpp) ----
    // Checks 1117 when a result workbook is chosen already.
    void RestoreSaveResultCheck();
    // Reports a workbook that cannot be opened and turns result saving off.
    void ResultWorkbookFailed();

    // Members in the page's design order.
    CTreeCtrl m_treeDevices;  // 1023
    CImageList m_treeImages;
    CComboBox m_comboPtzSpeed;     // 1005
    CComboBox m_comboIrCut;        // 1057
    CComboBox m_comboLightMode;    // 1060
    CComboBox m_comboAudioFormat;  // 1048
    CComboBox m_comboAudioMode;    // 1053
    CComboBox m_comboVerifyKind;   // 1113
    CComboBox m_comboLed;          // 1121
    // Built in the order of the PTZ command table: indexes 0 to 13.
    CQelPTZButton m_ptzButtons[14];
    QCHELPER::DeviceContexts m_devices;  // tree item data = index here
    HTREEITEM m_activeItem = nullptr;
    int m_loginHandle = 0;
    int m_playHandle = 0;
    int m_audioHandle = 0;  // talk, broadcast or listening
    int m_videoEnlarged = 0;
    std::atomic<int> m_pageCheckRunning{0};  // 1 while a check of this page runs
    int m_broadcastStopped = 1;              // the broadcast pump sends nothing while set
    int m_singleCheck = 0;
    HANDLE m_checkEvent = nullptr;  // auto-reset; a login during a check signals it
    QCHELPER::CSilentCommands m_silent;
    std::string m_deviceType;       // the hardware version after the last login
    std::thread m_autoCheckWorker;  // the check's worker slot
    CPoint m_treeClickPoint;        // where the last press on the tree was (tree pixels)
    QCHELPER::CPageFullScreen m_fullScreenVideo;
    QCHELPER::CControlColourRules m_colourRules;
    // The verification services' sessions (a new page starts logged out).
    int m_mobileLoggedIn = 0;
    std::string m_accessToken;  // the mobile service's token of the last login
    int m_neutralLoggedIn = 0;
    std::string m_neutralSessionId;  // the neutral service's PHPSESSID
    // The page holds one reference of the Excel application for the MAC workbook.
    bool m_macWorkbookHeld = false;
    std::atomic<StorageState> m_storageState{StorageState::NotRead};
    // The checks' pauses (the worker reads it; set before a start).
    std::function<void(DWORD ms)> m_checkPause;
    QCHELPER::CallOutcome m_broadcastOutcome = QCHELPER::CallOutcome::Failed;

    DECLARE_MESSAGE_MAP()
};
