#pragma once

// CKQ410Ctrl: the browser control object. A web page scripts it through the
// dispatch interface _DKQ410DVR (CKQ410CtrlTable.cpp holds every method,
// property and event with its DISPID) and hears it through _DKQ410DVREvents.
// It owns one device engine (CCtl) and one main panel, a child window of the
// control's window. Apartment-threaded: construction, destruction, every
// script call, window message and event run on the UI thread that made it.
//
// Several controls may live in one process. They share the set of live
// controls (the draw callbacks look up the control that owns a play handle
// there) and the draw-callback flag (only the first control whose panel
// binds its engine registers the adapter's draw callback).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browserctl/control/ControlIds.h"
#include "browserctl/control/LoginRecords.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/core/ICtlOwner.h"
#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/IMainWndHost.h"
#include "platform/com/Com.h"
#include "platform/mfc/CWnd.h"

class CMainWnd;
class CDlgAlarm;
class CCtlPageControl;
class CDlgConfig;
class COverlayPage;
class IPageControl;

class KQ410_API CKQ410Ctrl : public com::CDispatchObject,
                             public CWnd,
                             public ICtlOwner,
                             public IMainWndHost {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Apartment;

    // The engine's adapter factory of new controls (tests hand in their own;
    // empty: the adapter library).
    static void SetAdapterFactory(std::function<CtlAdapterFactory()> factory);

    CKQ410Ctrl();
    ~CKQ410Ctrl() override;

    // Creates the control window (the container's in-place activation): a
    // child of parent at rect (parent client pixels). TRUE when made.
    BOOL CreateControlWindow(CWnd& parent, const RECT& rect);

    // ---- the tables ----
    const com::CDispatchTable& GetDispatchTable() const override;
    const ITypeInfo* GetEventTable() const override;
    // The dispatch table and the event table (20 events) as static objects.
    static const com::CDispatchTable& Table();
    static const ITypeInfo& EventTable();
    // The event interface of the type library: the event table and OnPlayInfo.
    static const ITypeInfo& EventDescription();
    // The type library KQ410Lib.
    static const ITypeLib& TypeLib();

    // ---- process-wide ----
    // The live controls, in construction order (UI thread).
    static std::vector<CKQ410Ctrl*> LiveControls();
    static bool DrawCallbackRegistered();

    // ---- what the engine, the panel and the pages call ----
    CCtl& Engine() { return *m_engine; }
    CMainWnd* Panel() const { return m_mainWnd.get(); }
    bool InFullScreen() const { return m_bFullScreen != 0; }

    // ICtlOwner
    HWND GetControlWindow() const override { return m_hWnd; }
    HWND GetPanelWindow() const override;
    void FireOnWndPlay(int wnd, int channel, int playOrStop, int playType, int par1, int par2,
                       const CString& text1, const CString& text2) override;
    void FireOnWndSelect(int wnd, int channel, int playOrStop, int playType, int par1, int par2,
                         const CString& text1, const CString& text2) override;
    void OnAlarm(const tagAlarmEventForDVR* record) override;
    void FireOnDisConn(int login) override;
    void FireOnReConn(int login) override;
    int FindVideoPassword(int login, int channel, tagVideoPassword* out) override;
    void SetPlayButtonState(int pane, bool playing) override;

    // IMainWndHost
    CCtl& GetEngine() override { return *m_engine; }
    long FullScreen() override;
    long LogoutDevice(long login) override;
    void DrainLoginQueue() override;
    void DrainNotices() override;
    void FireOnPBLEnd(long par) override;
    void FireOnDisconnect(long login) override;
    HWND GetPopupWindow() const override { return m_popupWnd; }
    void ForgetPopupWindow() override { m_popupWnd = nullptr; }
    long GetiID() const override { return m_iID; }
    void BindEngine(HWND panel) override;

    // Page services.
    CString GetLangTextById(int id);
    CString GetLogText(const CString& key);
    void FireCloseIE(int code);
    void FireOnEventNotify(int type, int par1, int par2, const CString& text);
    // Fires the notices in order (the drain's step 3).
    void FireNotices(const std::vector<tagEventNotice>& notices);
    // The configuration window while ShowDlgConfig runs it.
    void SetPopupWindow(HWND window) { m_popupWnd = window; }

    // The linkage worker: started by the alarm queue's first record; the
    // body polls StopRequested. Destruction sets the flag and joins the
    // worker for at most kWorkerJoinMs (logged when it is still running).
    static constexpr int kWorkerJoinMs = 2000;
    void StartLinkageWorker(std::function<void(CKQ410Ctrl&)> body);
    bool StopRequested() const { return m_stopWorker.load(); }

    // The video draw callbacks (any thread). The registered form ignores its
    // user value and finds the control through the live set.
    static void OnVideoDraw(int32_t ignored, int32_t play, void* dc, void* user);
    static int OnLocalVideoDraw(int32_t play, HDC dc, void* user);
    // The control whose pane shows play handle (live, not a second view, or
    // remote playback), or null; pane out. Locked against destruction.
    static CKQ410Ctrl* FindControlOfPlayHandle(int play, int* pane);

    // ---- the script methods (DISPIDs in CKQ410CtrlTable.cpp) ----
    long Login();
    long Logout();
    long RefreshCtrl();
    long UnInit();
    long Init();
    long ChangeMode();
    long RebootDevice();
    long DefaultConfigDev();
    CString GetNetSDKLastErrorStr();
    CString GetLastSDKErrorStr();
    CString GetDevAbility(long login, long type, long par1, long par2, const CString& text);
    long GetSubStreamCount(long login);
    long GetDefaultLoginData(const CString& address);
    long SetDefaultLoginData(const CString& address, long save, const CString& name,
                             const CString& password);

    long StartView();
    long StartViewAll();
    long StopVideo();
    long RemStopPlayBack();
    long StopVideoAll();
    long StopView();
    long SetWndSlt();
    long GetCurSelWnd();
    long GetCurSelWndAndCha();
    long AdjustFluency();
    long SetPlayingBufNum();
    long RealPlaySound();
    long RealStopSound();
    long StartTalk();
    long StopTalk();
    long RemNextVAAlarmFrame();

    long Snapshot();
    long CapturePicture();
    long CapturePictures(long login, long wnd, long count, const CString& fileName);
    long RealStartRecord();
    long RealStopRecord();
    long GetFld();
    long SetFld();
    long SetPath(long whichPath);
    long SetRecordSize();

    long PTZControl();
    long PTZControlAdv(long login, long channel, long command, long par1, long par2, long par3,
                       long stop);
    long GetImgPar();
    long SetImgPar();
    CString GetColorTypeTable(long login, long channel);
    CString GetColorTypeCfg(long login, long channel);
    long SetColortypeCfg(long login, long channel, const CString& type, long brightness,
                         long contrast, long saturation, long hue, long gainEnable, long gain,
                         long sharpness, long value);
    long ShowPTZAdvCfgDlg();
    long ShowCameraCfgDlg(long login, long channel);

    long RemFindFileBegin();
    long RemFindNextFile();
    long RemFindFileEnd();
    long RemPlayBackByTime(long login, long wnd, long channel, long sYear, long sMonth, long sDay,
                           long sHour, long sMinute, long sSecond, long eYear, long eMonth,
                           long eDay, long eHour, long eMinute, long eSecond);
    long RemPlayBack();
    long RemPlayBackFile();
    long RemPause();
    long RemFast();
    long RemSlow();
    long RemNormal();
    long RemStep();
    long RemSetPlayPos();
    long RemGetPlayPos();
    long RemCapPic();
    long RemPlaySound();
    long RemStopSound();
    long RemGetPlaySpeed();
    long DownRecFile(long login, const CString& remoteName);
    long ShowRecFileDlg();

    long LocFindRecFile();
    long LocFindNextRecFile();
    long LocOpeFilDlg();
    long LocPlayBackFile();
    long LocStopPlayBack();
    long LocPause();
    long LocFast();
    long LocSlow();
    long LocNormal();
    long LocStep();
    long LocSetPlayPos();
    long LocGetPlayPos();
    long LocPlaySound();
    long LocStopSound();
    long LocCapPic();
    long LocGetPlaySpeed();

    long SetAlarmAct(long login, long alarm, long alarmPar, const CString& alarmText, long act,
                     long actPar, const CString& actText);
    long IsAlarmBindToAct(long login, long alarm, long alarmPar, const CString& alarmText, long act,
                          long actPar, const CString& actText);
    long ShowAlarmDlg();
    long SetMotAlaAct();
    long SetComAlaAct();

    long ShowDlgConfig();
    long ShowDlgTorel();
    long OverlayDlgLog();
    long OverlayDlgUser();
    long DestroyAllDialog();
    long ShowAboutDlg();
    void AboutBox();
    long SoftUpdateDlg(long login, const CString& file);
    long SoftUpdateByLogID(long login);
    CString SelectUpdateFile(const CString& suffix);
    long ShowSetViedoDlg(long login);
    void ShowNetModeDlg(long login);
    long SoftUpdate();
    long SoftUpdateStop();

    CString Translate(const CString& text);
    CString GetSurportLangList();
    CString GetChannelName();
    CString GetChannelNameDigiChan();

    long WriteLog(const CString& text);
    long SetStyle(long dvr);

    // ---- get/set properties and change hooks ----
    long GetTitleBarVisual();
    void SetTitleBarVisual(long value);
    long GetWndButtonVisual();
    void SetWndButtonVisual(long value);
    long GetNetMode();
    void SetNetMode(long value);
    void OnLanguageChanged();
    void OnSLanguageChanged();
    void OnSLanguage2Changed();
    void SetModifiedFlag() { m_modified = true; }
    bool IsModified() const { return m_modified; }

    // ---- the script properties ----
    long m_iMode = 0;
    CString m_strIP;
    long m_iPort = 0;
    CString m_strName;
    CString m_strPassword;
    long m_iCurSelWnd = 0;
    long m_iViewWnd = 1;
    long m_iWndChan[16] = {};  // iWnd1Chan .. iWnd16Chan
    long m_iChaOpe = 0;
    long m_iLnkMod = 0;
    long m_iSlt = 0;
    long m_iFullScreen = 0;
    CString m_strCapPicFld;
    CString m_strLacRecFld;
    CString m_sFilePathName;
    long m_PTZCmd = 0;
    long m_PTZParam = 0;
    long m_iBri = 0;
    long m_iHue = 0;
    long m_iCon = 0;
    long m_iSat = 0;
    long m_iWhiAct = 0;
    long m_iTrueOrFlase = 0;
    long m_iPBChaOpe = 0;
    long m_iPBStart[6] = {};  // year, month, day, hour, minute, second
    long m_iPBEnd[6] = {};
    CString m_sPBFilePathName;
    long m_iPBIsPause = 0;
    float m_fPBRelativePos = 0.0F;
    long m_iRecFileType = 0;
    CString m_sRPBSepcFileName;
    long m_iPBIsStep = 0;
    long m_iPlayingBufNum = 1;
    long m_iPBSpeedLocal = 0;
    long m_iLanguage = 0;
    long m_iPBSpeedRemote = 0;
    long m_iRemPlayID = 0;
    long m_iLocPlayID = 0;
    long m_iRemFindHandle = 0;
    long m_iID = 0;
    long m_iRealType = 1;
    long m_iIsBind = 0;
    long m_iFluency = 0;
    long m_iRecFileMaxSize = 0;
    long m_iRPBBTMSize = 0;
    long m_iCurSelWndCha = 0;
    CString m_sLanguage;
    CString m_strDefaultName;
    CString m_strDefaultPassword;  // never filled: passwords do not go back to pages
    long m_lDefaltSave = 0;
    CString m_sLanguage2;

    // ---- the alarm list, the client linkage, snapshots and folders ----
    // The client linkage switches (what the alarm dialog sets, UI thread).
    enum LinkSwitch { kLinkRecord, kLinkSnapshot, kLinkOpenVideo, kLinkShowAlarm, kLinkSound };
    bool GetLinkSwitch(LinkSwitch which) const;
    void SetLinkSwitch(LinkSwitch which, bool on);
    const CString& GetAlarmSoundFile() const { return m_alarmSoundFile; }
    void SetAlarmSoundFile(const CString& path) { m_alarmSoundFile = path; }
    // The alarm dialog object (made on first use; ShowAlarmDlg makes its window).
    CDlgAlarm& AlarmDialog();
    // The linkage worker's body: it takes the queued records and posts each
    // to the control window (WM_ALARM_LINKAGE), nothing else.
    static void AlarmLinkThread(CKQ410Ctrl& control);
    bool LinkageWorkerStarted() const { return m_worker.joinable(); }
    // One record's linkage, on the UI thread.
    void RunAlarmLinkage(const tagAlarmEventForDVR& record);
    // WM_ALARM_LINKAGE: links the oldest record the worker posted.
    void OnLinkagePosted();
    // Records the UI thread took from the worker's posts so far.
    size_t LinkedAlarmCount() const { return m_linkedCount; }
    // The alarm list's texts of a record (columns 2 and 4).
    CString AlarmTypeText(const tagAlarmEventForDVR& record);
    static CString AlarmChannelText(const tagAlarmEventForDVR& record);
    // The folder path rule (through the path helper) and the folders of a path.
    static bool IsFolderPath(const CString& path);
    static void CreateFolderPath(const CString& path);
    void OnCaptureTimer(UINT_PTR id);
    // LocPlayBackFile of a picture: the picture box with the file (inside the media roots).
    long ShowPictureBox(const CString& path);
    // Shows a local file (no media-root mapping) in the picture box.
    bool OpenPictureBox(const std::string& localPath);
    void ClosePictureBox();
    CWnd* PictureBox() const { return m_dlgImg.get(); }
    // Channel-name items first .. first + count - 1 of iID (digital: only
    // channels below 32 from the record).
    CString ChannelNameItems(int first, int count, bool digital);
    // Analog (0..32) and digital channel counts of iID: false when ability 41
    // fails or its kind byte is above 1, or the channel count is unknown.
    bool ChannelCounts(int* analog, int* digital);
    // Ability 703 with a nonzero set of colour types.
    bool ColourTypes(long login, uint8_t (&ability)[32]);
    // Bursts pending and the timer period of one (0: none) (tests).
    size_t PendingBursts() const { return m_bursts.size(); }
    UINT BurstPeriod(UINT_PTR id) const {
        const auto it = m_bursts.find(id);
        return it == m_bursts.end() ? 0 : it->second.periodMs;
    }
    UINT_PTR NextBurstTimer() const { return m_nextBurstTimer; }
    // ---- login, host names, dialogs and video passwords ----
    // A host name (starts with a letter, or more than 15 characters) is
    // looked up: true with named 1 and its first IPv4 address. Any other
    // non-empty text: true with named 0 and the looked-up address, or the
    // text unchanged when the lookup gives none. An empty text is refused.
    bool ResolveHost(const std::string& text, uint8_t* named, std::string* address);
    // The IPv4 lookup ResolveHost makes: true with the first address in
    // dotted form. The default asks the system, bounded by the setting
    // "resolve.timeout.ms" (default 2000); tests hand in their own.
    using HostLookup = std::function<bool(const std::string& host, std::string* dotted)>;
    void SetHostLookup(HostLookup lookup) { m_hostLookup = std::move(lookup); }
    // The waits of Login's resolution loop (::Sleep by default).
    void SetLoginPause(std::function<void(int ms)> pause) { m_loginPause = std::move(pause); }
    // What the last successful login handed the alarm linkage dialog.
    const tagAlarmLoginFields& AlarmLoginFields() const { return m_alarmLogin; }
    // The pages' view of this control (the configuration window, the overlays).
    IPageControl& PageControl();
    // Inserts or replaces / removes the record of (login, channel); 1.
    int StoreVideoPassword(int login, int channel, const tagVideoPassword& record);
    int EraseVideoPassword(int login, int channel);
    // How ShowDlgConfig runs its configuration window once the rights are
    // handed over (DoModal by default; tests hand in a double).
    using ConfigWindowRunner = std::function<INT_PTR(CDlgConfig& window)>;
    void SetConfigWindowRunner(ConfigWindowRunner run) { m_runConfigWindow = std::move(run); }
    // The upgrade file check of SoftUpdateDlg and SoftUpdateByLogID: a file
    // of more than 3 bytes whose first bytes are AE B2 B1 F5, or begin with
    // 44 48, 50 4B, 55 or C0 80.
    static bool IsUpgradeFileAccepted(const std::string& path);
    // The filter SelectUpdateFile offers for a suffix (a null or empty one:
    // all files only).
    static CString UpdateFileFilter(const CString& suffix);
    // The modeless dialog of template id (323, 226, 231, 262) while it has a
    // window, else null (tests).
    CWnd* ModelessDialog(UINT dialogId) const;

    // Escape is swallowed (leaving full screen first).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the module's property page and the verb that shows it ----
    // The property page list: one page, the control's property page class.
    static std::vector<CLSID> GetPropPageIDs();
    // The "Properties" verb: the property frame with the page list over the
    // control window, modally. S_OK when the frame ran.
    HRESULT OnProperties();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreateWindow();
    void OnPlaybackPosition(WPARAM handle, LPARAM position);
    void OnUpgradeReport(WPARAM login, LPARAM value);
    void OnSdkNotify(WPARAM kind, LPARAM pane);
    // The pane of iViewWnd (0..35), or -1.
    int ViewPane() const;
    // Hands the panel's rectangle in its parent's client coordinates to the
    // engine's play area.
    void PlacePlayArea();
    void StopLinkageWorker();

    // Members in the order of the control's design; the dialog members are
    // held by pointer and filled by the windows that build them.
    // The main panel (dialog 201) that WM_CREATE makes; it binds the engine
    // from its initialisation.
    std::unique_ptr<CMainWnd> m_mainWnd;
    std::unique_ptr<CCtl> m_engine;
    uint8_t m_bFullScreen = 0;
    std::unique_ptr<CWnd> m_dlgTorel;
    RECT m_savedPlacement = {0, 0, 0, 0};
    std::list<std::string> m_foundFiles;  // system code page
    std::mutex m_loginQueueLock;
    std::vector<std::unique_ptr<tagLoginRequest>> m_loginQueue;  // @GuardedBy m_loginQueueLock
    std::unique_ptr<CWnd> m_dlgAlarm;
    std::unique_ptr<CWnd> m_dlgRRecFile;
    uint8_t m_linkRecord = 0;
    uint8_t m_linkSnapshot = 0;
    uint8_t m_linkOpenVideo = 0;
    uint8_t m_linkShowAlarm = 0;
    uint8_t m_linkSound = 0;
    CString m_alarmSoundFile;
    std::unique_ptr<CWnd> m_dlgLog;
    std::unique_ptr<CWnd> m_dlgUser;
    std::unique_ptr<CWnd> m_dlgImg;
    std::unique_ptr<CWnd> m_dlgPTZAdvCfg;
    HWND m_popupWnd = nullptr;
    // The linkage worker.
    std::thread m_worker;
    std::atomic<bool> m_stopWorker{false};
    std::mutex m_workerDoneLock;
    std::condition_variable m_workerDone;
    bool m_workerFinished = false;  // @GuardedBy m_workerDoneLock
    std::mutex m_alarmQueueLock;
    std::deque<tagAlarmEventForDVR> m_alarmQueue;  // @GuardedBy m_alarmQueueLock
    UINT_PTR m_nextBurstTimer = kFirstBurstTimer;
    long m_nNetMode = 0;
    std::map<std::pair<int, int>, tagVideoPassword> m_videoPasswords;  // (login, channel)
    bool m_modified = false;
    // Snapshot bursts by timer id.
    struct tagCaptureBurst {
        long login;
        int pane;
        long remaining;
        std::string fileName;  // system code page
        UINT periodMs;
    };
    std::map<UINT_PTR, tagCaptureBurst> m_bursts;
    // Records the worker posted, taken in order by WM_ALARM_LINKAGE.
    std::deque<tagAlarmEventForDVR> m_linkageInbox;  // @GuardedBy m_alarmQueueLock
    std::condition_variable m_alarmQueued;
    size_t m_linkedCount = 0;
    // The login queue's seams and the alarm linkage dialog's login facts.
    HostLookup m_hostLookup;
    std::function<void(int)> m_loginPause;
    tagAlarmLoginFields m_alarmLogin;
    std::unique_ptr<CCtlPageControl> m_pageControl;
    ConfigWindowRunner m_runConfigWindow;
    // The modeless dialog in slot, made on first use (the slot holds only T).
    template <class T>
    T& DialogObject(std::unique_ptr<CWnd>& slot);
    // Hands an overlay (log or user window) iID and the control, creates it
    // from template id and lays it over the control's top-left corner.
    void ShowOverlay(COverlayPage& overlay, UINT id);
    // The config window's name-mode rights of iID (see ShowDlgConfig).
    void HandNameModeRights(CDlgConfig& window);
    // The login's resolution loop with its retry dialog: false after CloseIE(1).
    bool ResolveWithRetry(const std::string& text, uint8_t* named, std::string* address);
    void PauseLogin(int ms);
    // The abilities the control and the panel take after a successful login.
    void TakeLoginAbilities(tagLoginRequest& record);
    void QueueLogin(std::unique_ptr<tagLoginRequest> record);
    void FireLoginRecord(const tagLoginRequest& record);
};
