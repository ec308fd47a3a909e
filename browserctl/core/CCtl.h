#pragma once

// CCtl, the device engine of one control: it owns the control's adapter
// object (CSDKBase, made with CreateObject(1) and released with
// DestoryObject), a table of up to 50 logged-in devices, the state of the 36
// play panes of the main panel, the language table, the device error map and
// the queue through which device messages reach the control.
//
// Threads. Every operation runs on the control's UI thread, except:
// - the configuration, ability and state wrappers and the SDK-locked
//   operations, which pages may also call from worker threads of their own
//   (they touch only the adapter and the atomic last-error word);
// - OnSDKMessage and the disconnect and reconnect callbacks, which run on the
//   device library's threads. They take the process-wide engine-list lock
//   first and then one engine's queue lock, and only queue or hand over.
// Construction and destruction take the engine-list lock alone.
//
// Results: 1 for success and -1 for failure unless an operation says
// otherwise. Without an adapter object every device operation fails with -1
// and (where it says so) the last-error word holds -2.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridgeplug/CSDKBase.h"
#include "browserctl/core/CLangTable.h"
#include "browserctl/core/CtlRecords.h"
#include "browserctl/core/Kq410Export.h"
#include "browserctl/core/LangTypes.h"
#include "browserctl/core/LocalRecorder.h"
#include "browserctl/core/PaneLayout.h"
#include "platform/mfc/CRect.h"

class ICtlOwner;
class CDlgSUVAInfo;

constexpr int kPaneCount = 36;
constexpr int kDeviceTableSize = 50;
// Window handles per pane in CCtl::Init's table: the picture window, then the
// pane controls 801, 401, 501, 1001, 701, 661 and 837 (each + pane).
constexpr int kPaneWindows = 8;
// The layout-managed panel buttons that follow the panes in that table
// (items 312, 311, 300, 301, 319, 302, 303, 304, 305, 307, 308, 309, 310, 781, 314).
constexpr int kLayoutButtons = 15;
constexpr int kPaneWindowTableSize = kPaneCount * kPaneWindows + kLayoutButtons;
// Longest address text (dotted IPv4), user and password of a device entry, in bytes.
constexpr size_t kEntryAddressMax = 19;
constexpr size_t kEntryUserMax = 95;
constexpr size_t kEntryPasswordMax = 95;
// Buffered frames of live view (1..50).
constexpr int kDefaultPlayBufferCount = 1;

// One logged-in device.
struct tagDeviceEntry {
    char address[20];  // dotted IPv4 address the device was logged in at
    int32_t port;
    char user[96];
    char password[96];          // never logged; zeroed when the entry is removed
    SDK_DEVICEINFO deviceInfo;  // from CSDKBase::Login; byte 52 is the channel count
    int32_t alarmInputBase;
    tagChannelAlarm channels[32];
    int32_t login;  // 0 = free entry
    int32_t upgradeHandle;
    int32_t findHandle;
    int32_t talkHandle;
    int32_t inputEndPending[16];
    int32_t inputEndCount[16];
    uint32_t inputStateMask;   // alarm inputs active now (bits 0..15)
    uint32_t actInputSnap;     // DWACTINPSNA
    uint32_t actInputRecord;   // DWACTINPREC
    uint32_t alarmRecordMask;  // alarms whose linkage records (bits)
    int32_t decoderChannels;   // ability 41's decoder channel count, read at login and reconnect
};

// What one play pane shows and its windows.
struct tagPaneState {
    HWND windows[kPaneWindows] = {};  // picture window first (CCtl::Init's table order)
    int32_t login = 0;
    int32_t channel = -1;  // -1: the pane is empty
    int32_t playHandle = 0;
    int32_t streamType = 0;  // 100: the second view of another pane's stream
    int32_t fluency = 5;
    int32_t remotePlayHandle = 0;
    SDK_FILEINFO remoteFile = {};
    bool localPlayback = false;
    int32_t localPort = -1;   // the pane's player port
    int32_t colourPort = -1;  // the port colour and option calls use
    std::string localFile;
    bool sound = false;
    uint8_t recording = 0;  // recording on
    uint8_t manualRecording = 0;
    uint8_t alarmRecording = 0;
    int32_t recordRequested = 0;  // the countdown of a requested recording
    int32_t playSpeed = 0;        // speed code of a playback (0 normal)
    uint8_t paused = 0;           // a playback paused
    uint8_t stepping = 0;         // a playback stepping frame by frame
    float position = 0.0F;        // the last known position of a remote playback (0..1)
    tagPanePtz ptz = {};
    tagPaneInfo info = {};
};

// How the engine gets and releases its adapter object; tests hand in their own.
struct KQ410_API CtlAdapterFactory {
    std::function<CSDKBase*(int kind)> create;
    std::function<void(CSDKBase*)> destroy;
    // CreateObject and DestoryObject of the adapter library.
    static CtlAdapterFactory Library();
};

class KQ410_API CCtl {
public:
    // A lost or recovered connection: login handle, device address text and port.
    using ConnectionCallBack = std::function<void(int login, const std::string& address, int port)>;

    // Builds every member, fills the language table and the error map,
    // registers the engine in the process-wide engine list and creates the
    // adapter object (kind 1). A null object sets the last-error word to -2.
    explicit CCtl(ICtlOwner* owner = nullptr,
                  CtlAdapterFactory factory = CtlAdapterFactory::Library());
    // Cleans up and releases the adapter object, leaves the engine list,
    // wipes the device table.
    ~CCtl();
    CCtl(const CCtl&) = delete;
    CCtl& operator=(const CCtl&) = delete;

    // ---- object, device table, login and logout ----

    // The callbacks for a lost and a recovered login of this engine; they run
    // on a device-library thread (post, never touch windows). Set before Init.
    void SetDisConnectCallBack(ConnectionCallBack callBack);
    void SetReConnectCallBack(ConnectionCallBack callBack);

    // Binds the engine to the control's windows: control window, main panel,
    // panel item 306, the pane window table (kPaneWindowTableSize handles:
    // per pane its kPaneWindows handles, then the kLayoutButtons buttons),
    // an ignored word and the pane-area rectangle. Reads "OCXCfg.ini" of the
    // data folder for the snapshot and record folders; initialises the
    // adapter with the engine's disconnect and reconnect callbacks as its
    // init parameters. 1, or -1 (null window or table, no adapter, the
    // adapter's Init failed: its error is kept).
    int Init(HWND control, HWND panel, HWND item306, const HWND* paneTable, int ignored,
             const RECT& paneArea);
    // Logs in (or reuses an entry with the same address text, port, user and
    // password). An address starting with a letter is resolved (one lookup);
    // any other must be a dotted IPv4 address. 1 logged in or reused (login
    // and channel count out), -1 refused before any device call (null text,
    // no adapter, unresolvable host, not an IPv4 address, address of 20
    // bytes or more, user or password of 96 bytes or more, table full), -2
    // the device refused (login = its error code; a box told the user).
    int Login(const char* displayName, const char* address, int port, const char* user,
              const char* password, int* login, int* channels);
    // Stops listening, stops the panes of the login and every pane playing a
    // local file, removes the entry (later entries move up), logs out. 1, or
    // -1 without an adapter object.
    int Logout(int login);
    // The selected pane. 1, or -1 without an adapter object.
    int GetSelectedPane(int* pane);
    // The selected pane and its state: its channel for live video or remote
    // playback, -2 for a local file, -1 when empty or out of range.
    int GetSelectedPaneState(int* pane, int* state);

    bool HasAdapter() const { return m_sdk != nullptr; }
    // The adapter object (null without one), for the control's direct calls.
    CSDKBase* Sdk() const { return m_sdk; }
    void SetLastSDKError(int code) { m_lastError = code; }
    // Closes the open search of the login's device entry (CSDKBase::FindClose)
    // and clears its handle; nothing without an entry, a search or an adapter.
    void CloseDeviceSearch(int login) {
        const int index = FindDeviceByLogin(login);
        if (m_sdk == nullptr || index < 0 || m_devices[index].findHandle == 0) {
            return;
        }
        m_sdk->FindClose(m_devices[index].findHandle);
        m_devices[index].findHandle = 0;
    }
    bool IsInitialised() const { return m_initialised; }
    // The last SDK error word: -2 without an adapter object, else the code
    // that the last failed error-keeping operation read. Any thread.
    int GetLastSDKError() const { return m_lastError.load(); }

    // ---- device table (lookups of the pages and panes) ----

    int GetDeviceCount() const { return m_deviceCount; }
    // The entry at index (0..count-1), or null.
    const tagDeviceEntry* GetDeviceEntry(int index) const;
    // The index of the entry with the login handle, or -1.
    int FindDeviceByLogin(int login) const;
    // The index of the entry whose address, port, user and password are
    // byte-for-byte equal, or -1 (also for a null text).
    int FindDevice(const char* address, int port, const char* user, const char* password) const;
    // Clears the entry (its password zeroed), moves every later entry one
    // place up and lowers the count. 1, or -1 for an invalid index.
    int RemoveDevice(int index);
    // The login handle of the first entry, or 0.
    int FirstLoginHandle() const;

    // ---- language ----

    // Fills the language table from language 0..24 (Chinese restores the
    // built-in texts first; a missing file falls back to "eng.ini") and points
    // CLangIni at the file. Nothing for another number or without a module folder.
    void LoadLanguage(int language);
    // Stores the number, loads it, queues every pane for a new title and
    // sends WM_LANG_CHANGED to the main panel.
    void SetLanguage(int language);
    int GetLanguage() const { return m_language; }
    // Clears out's key and text, then copies the record of id: 1 found, 0 not.
    int GetLangString(const tagLangStringID* id, tagLangString* out) const;
    // The text of id, empty when the table lacks it.
    std::string GetLangText(tagLangStringID id) const;

    // ---- configuration, ability and state (no lock) ----

    int GetDevConfig(int login, int command, int channel, void* buffer, int size, int* returned,
                     void* query, int querySize, int wait);
    int SetDevConfig(int login, int command, int channel, void* buffer, int size);
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned);
    int QueryDevState(int login, int type, void* buffer, int size, int* returned);
    // operation 1 reads, 2 sets the device clock.
    int DeviceTime(int operation, int login, SDK_TIME* time);
    int GetUserInfo(int login, void* buffer);
    int OperateUserInfo(int login, int operation, void* record, void* second);
    int RebootDevice(int login);
    int RestoreDefaults(int login, int mask);
    // Operation 2: parameter is the address of a disk control record (older devices).
    int ControlDisk(int login, int operation, intptr_t parameter, int ignored = 0);
    // The adapter's work-mode record (128 bytes, 32 u32 words) into buffer.
    int QueryDiskState(int login, void* buffer);
    // The adapter's QueryLog (type, range record and wait as given); -1 without an adapter.
    int QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                 const void* range, int rangeSize, int waitMs);
    // Takes the adapter's last error as the engine's (for GetLastErrorText after a direct call).
    void KeepAdapterError() { KeepSdkError(); }
    // A firmware upgrade of the device of login from the file path (any upgrade of the device
    // still open is closed first); progress reaches callback with user on the library's
    // thread. 1 with the handle kept in the device's entry, -1 otherwise.
    int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user);
    // Closes the device's upgrade: the adapter's result, -1 when there was none or the login
    // is unknown; 1 without an adapter (the last error becomes -2).
    int StopUpgrade(int login);
    int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                          int ignored = 0);
    // Always alarm-output type 7.
    int SetAlarmOutState(int login, int ignored, void* buffer, int size);
    int QueryRecordState(int login, void* buffer, int size, int* returned, int ignored = 0);
    // The encoding page's adapter calls (CSDKBase::SetChannelColorEx with
    // brightness, hue, contrast, saturation, gain enable 0/1 and gain;
    // CSDKBase::GetEncodeInfo, 32-byte channel names, *count names). 1 or -1.
    int SetChannelColorEx(int login, int channel, int brightness, int hue, int contrast,
                          int saturation, int gainEnable, int gain);
    int GetEncodeInfo(int login, void* buffer, int size, int* count, int wait);
    // The adapter's record-mode write (one mode byte per local channel).
    int SetRecordState(int login, const void* buffer, int size);

    // ---- under the SDK lock ----

    int GetSDKVersion(int* version);
    int GetPlayerVersion(int* version);
    int DownloadByName(int login, SDK_FILEINFO* file, const char* path, int ignored1, int ignored2,
                       int* download);
    int GetDownloadPos(int download, int* total, int* done);
    int StopDownload(int download);
    int StopDownloadV2(int download);
    int UnlockUser(int login, const char* user);
    int ExportConfigFile(int login, int area, const char* path, int ignored1 = 0, int ignored2 = 0);
    int ImportConfigFile(int login, const char* path);
    // The SDK lock (recursive for its owner): the operations above take it;
    // the local recorder takes it to read the record folder.
    std::recursive_mutex& SdkLock() { return m_sdkLock; }

    // ---- lookups and texts ----

    // The text of the last SDK error in the current language: 1, or 0 when
    // the code or its text is unknown (out unchanged).
    int GetLastErrorText(tagLangString* out) const;
    // The stored device information of the login (valid until its logout), or null.
    const SDK_DEVICEINFO* GetDeviceInfo(int login) const;
    int GetDeviceInfoCopy(int login, SDK_DEVICEINFO* out) const;
    // The channel count (byte 52): 1, or -1 for an unknown login.
    int GetChannelCount(int login, int* count) const;
    // The user name of the login: 1, or 0 for an unknown login.
    int GetLoginUserName(int login, std::string& name) const;
    int CapturePictureByHandle(int play, const char* file);
    // The live play handle of the first pane showing (login, channel), or -1.
    int FindPanePlayHandle(int login, int channel) const;
    // Extended PTZ of a channel shown live by a pane of the same login and
    // channel; sets that pane's PTZ mode by command.
    int PTZControlAdv(int login, int channel, int command, int value1, int value2, int value3,
                      int stop);

    // ---- PTZ and picture values (UI thread) ----

    // One PTZ command. Direction commands 1..4 of one (login, channel) of
    // this engine closer than 200 ms to the last accepted one are dropped
    // with -1. The adapter's result, or -1 (no adapter, login 0).
    int PTZControl(int login, int channel, int command, int speed);
    // Start command, 50 ms, stop command for a pane with live video; 0, or
    // -2 without live video.
    int PTZNudge(int pane, int direction, int speed);
    // The four picture values (percent) of the selected pane when it shows
    // (login, channel) live or as a remote playback, or plays a local file.
    // The adapter's result, or -1.
    int GetPictureValues(int login, int channel, int* k1, int* k2, int* k3, int* k4);
    int SetPictureValues(int login, int channel, int k1, int k2, int k3, int k4);
    // The milliseconds of the steady clock PTZ pacing reads (tests set it).
    void SetSteadyClock(std::function<int64_t()> clock);

    // ---- live view (UI thread) ----

    // Live video of (login, channel) in a pane: 1, -1 (no adapter, pane
    // above 35, login 0), or the adapter's failure result (the pane is then
    // empty). A pane that already shows this login and channel live: 1 at once.
    int RealPlay(int pane, int login, int channel, int streamType, int userValue);
    // RealPlay again with what the pane's information record names (state
    // 0, a login, a channel 0..31); otherwise 0.
    int RestartPane(int pane);
    // Stops live video in the pane and in the panes that share its stream
    // (same channel, stream type and login). 1, or -1 for a pane above 35.
    int StopRealPlay(int pane);
    // Live video of a channel in a caller's window (no pane): login out =
    // the entry's login handle; 1, or -1 (login not in the table: the
    // adapter is not called; login out 0).
    int StartPreview(HWND window, int login, int channel, int* loginOut, int* play);
    // Always 1.
    int StopPreview(int play);
    // Moves what two panes show, with recording and sound. 1, or -1.
    int SwapPanes(int from, int to);
    // Chooses the split (8 is stored as 108) and lays the panes out; -1
    // before Init or for an unknown code, else the layout's result.
    int SetSplitMode(int code);
    // -1 with last error -2 without an adapter object, else SetSplitMode.
    int ChangeSplitMode(int code);
    // Posts WM_PANE_STATE (1, pane << 16) to the main panel; -1 above 35.
    int PostPaneState(int pane);
    // Configuration command 422 for a live pane's channel; the adapter's
    // result, or -1.
    int TriggerChannelCommand(int pane);
    // The buffered-frame count of live view (clamped into 1..50).
    void SetPlayBufferCount(int count);
    int GetPlayBufferCount() const { return m_playBufferCount; }
    // The fluency level RealPlay stores for a buffered-frame count.
    static int FluencyFromBufferCount(int count);

    // Registered for every live view (option 12): posts an overlay report
    // (kind 0) to the analysis statistics window as a heap copy of its five
    // words, which the window frees. Any thread. Returns 0.
    static int32_t OnAnalysisOverlayCallback(int32_t handle, int32_t kind, int32_t a, int32_t b,
                                             int32_t c, void* user);
    // The user value a pane's playback hands with OnPaneNotifyCallback.
    void* PaneNotifyUser(int pane);
    // Kind 1 of a pane's playback: the first report of a pane posts
    // WM_SDK_NOTIFY (2, pane) to the control's window. Any thread. Returns 0.
    static int32_t OnPaneNotifyCallback(int32_t handle, int32_t kind, int32_t a, int32_t b,
                                        int32_t c, void* user);

    // The process-wide analysis statistics dialog: what the engine creates
    // (a CDlgSUVAInfo by default; tests and the statistics pages set their
    // own), the instance, and its destruction (the engine's destructor).
    static void SetAnalysisDialogFactory(std::function<std::unique_ptr<CDlgSUVAInfo>()> factory);
    static CDlgSUVAInfo* AnalysisDialogInstance();
    static void DestroyAnalysisDialog();

    // ---- talk, upgrade, remote search and remote playback (UI thread) ----

    // The talk audio format (kind 2: {2, 16, 8000}, else {1, 8, 8000});
    // -1 for a login not in the table or while its talk runs.
    int SetTalkFormat(int login, int kind);
    // 1 at once while the device's talk runs, -1 for a login not in the
    // table, else the adapter's result (the entry keeps the handle on 1).
    int StartTalk(int login);
    int StopTalk(int login);
    // One search per device: while one is open, 1 and find = its handle.
    int FindFile(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to, int* find);
    int FindFileV2(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to, int* find);
    int FindNextFileV2(int login, SDK_FILEINFO* file, bool* end);
    int FindCloseV2(int login);
    // The text form of a found file for scripts, and its parser (1, or -1
    // when the text does not match; the record is then unchanged).
    static int FileRecordToText(std::string& out, const SDK_FILEINFO* file);
    static int TextToFileRecord(const std::string& text, SDK_FILEINFO* out);
    int RemotePlayByTime(int pane, int login, int channel, SDK_TIME* from, SDK_TIME* to,
                         int fileType, int ignored, void* userValue, int* play, void* extra);
    int StopRemotePlay(int pane);
    int PauseRemotePlay(int pane, int pause);
    int FastRemotePlay(int pane);
    int SlowRemotePlay(int pane);
    int NormalRemotePlay(int pane);
    int StepRemotePlay(int pane, int on);
    // Restarts the playback at start + (end - start) x position; positions
    // stay relative to the first range.
    int SeekRemotePlay(int pane, float position);
    int GetRemotePlayPos(int pane, float* position);
    int OpenRemoteSound(int pane);
    int CloseRemoteSound(int pane);
    // "<snapshot folder>RPBYYYYMMDDhhmmss.bmp"; notice 101 on success.
    int CaptureRemotePlay(int pane);

    // ---- local file playback and search (UI thread) ----

    // Plays a file (a path as scripts name them, mapped into the media
    // roots) in a pane on the lowest free player port. 1, or -1 (no
    // adapter: last error -2; pane above 35; no path or a refused one; no
    // free port), or the adapter's failure result (the port is given back).
    int LocalPlayFile(int pane, const char* path);
    // 1, or -1 for a pane above 35 or without an adapter object.
    int StopLocalPlay(int pane);
    int PauseLocalPlay(int pane, int pause);
    // Speed steps up to 4 and down to -4; -1 while paused or stepping.
    int FastLocalPlay(int pane);
    int SlowLocalPlay(int pane);
    int NormalLocalPlay(int pane);
    int StepLocalPlay(int pane, int on);
    int SetLocalPlayPos(int pane, float position);
    int GetLocalPlayPos(int pane, float* position);
    int OpenLocalSound(int pane);
    // Pane -2 closes any local sound.
    int CloseLocalSound(int pane);
    // "<snapshot folder>YYYYMMDDhhmmss.bmp" of the pane's picture; notice 101 on success.
    int CaptureLocalPlay(int pane);
    // The recordings (.dav) and snapshots (.bmp) of a device address (dotted
    // IPv4 only) and channel in the day folders of from's date whose names
    // start with a time from..to (both included). 1 when one was found, else -1.
    int FindLocalFiles(const char* address, int channel, const SDK_TIME* from, const SDK_TIME* to,
                       std::vector<std::string>& out);
    // The draw callback of local players: the owner draws on the picture.
    static int OnLocalDraw(int32_t port, HDC dc, void* user);

    // ---- pane layout and selection frame (UI thread) ----

    // -1 before Init or for a rectangle 9 pixels or less wide or high; 1 at
    // once when nothing changed; else lays out and draws the frame.
    int SetPaneArea(HWND window, const RECT& area);
    // Moves and shows the pane windows, their controls and the buttons. 1, or -1.
    int LayoutPanes();
    // The pane and button rectangles (main panel co-ordinates). 1, or -1.
    int ComputePaneRects(PaneLayoutResult& out) const;
    // The picture and control places of a pane rectangle.
    PaneControlPlaces PaneControlRects(const CRect& pane) const;
    // The 1-pixel frame in kSelectionFrameColour around the selected pane;
    // a selected pane outside the layout becomes -1 and the result is -1.
    int DrawSelectionFrame();
    // The pane strip (TitleBarVisual) and the button bar (WndButtonVisual).
    void SetPaneStrip(bool on) { m_paneStrip = on; }
    void SetButtonBar(bool on) { m_buttonBar = on; }
    bool PaneStrip() const { return m_paneStrip; }
    bool ButtonBar() const { return m_buttonBar; }
    // One pane fills the area.
    void SetMaximised(bool on) { m_maximised = on; }
    bool Maximised() const { return m_maximised; }
    int GetSplitCode() const { return m_splitCount; }
    // The pane count of the current split code, or -1.
    int GetSplitPaneCount() const;
    void SetSelectedPane(int pane) { m_selectedPane = pane; }
    // The kept position of a pane's remote playback (nothing outside 0..35).
    void SetPanePosition(int pane, float position) {
        if (pane >= 0 && pane < kPaneCount) {
            m_panes[pane].position = position;
        }
    }

    // ---- panes: stopping, sound, options, queries (UI thread) ----

    // Stops what a pane shows and empties it; 1 (also for an empty pane or one above 35).
    int StopPane(int pane);
    // The pane's state record, or null outside 0..35.
    const tagPaneState* GetPane(int pane) const;
    // mode 0 everything; mode 1 one pane's recording and sounds; see the
    // header of CCtlPaneOps.cpp for the results.
    int StopAll(int mode, int pane);
    int StopPaneOfLogin(int login, int pane);
    int StopPaneSounds(int pane);
    int OpenPaneSound(int pane);
    int ClosePaneSound(int pane);
    int TogglePaneSound(int pane);
    // After a pane stopped: the sound goes to the first pane that shows
    // something (live preferred over a playback that has it).
    void ReassignSound();
    int AdjustPaneFluency(int pane, int level);
    int GetPaneFluency(int pane, int* level) const;
    int SetPaneOption(int pane, int option, void* value);
    int SetPaneDisplayRegion(int pane, int ignored1, int ignored2, const RECT* region,
                             int ignored3);
    int SetChannelPictureValues(int ignored, int channel, int v1, int v2, int v3, int v4);
    int RefreshLocalPanes();
    int IsPaneBusy(int pane, int* out) const;
    int IsPaneRemotePlayback(int pane, int* out) const;
    int IsPaneLocalPlayback(int pane, int* out) const;
    int FindLivePane(int login, int channel, int* found, int* pane) const;
    int FindRemotePane(int login, int channel, int* found, int* pane) const;
    // The first pane showing channel of login, or -1.
    int FindPaneByChannel(int login, int channel) const;
    // Whether a live pane shows channel of login.
    bool IsChannelLive(int login, int channel) const;
    int FindSoundPane(int* found, int* kind, int* pane) const;
    // The live play handle whose sound is open, or 0 (no sound or not live).
    int CurrentLiveSoundHandle() const { return m_soundKind == 1 ? m_soundHandle : 0; }
    bool GetPaneRect(int pane, RECT* rect) const;
    int PaneFromPoint(int* pane, int x, int y) const;
    int SelectPaneAt(int x, int y);
    void NotifyPaneSelected(int pane);
    // kind -1 and the pane, then what it shows; 0 above 35, else 1.
    int GetPaneInfo(int pane, tagPaneInfo* out) const;
    void RepaintPane(int pane);
    void RepaintPaneArea();
    // The titles of the panes waiting for one, and the countdown of the
    // requested recordings (the main panel's timer).
    void UpdatePaneTitles();
    // The local player ports 85..120: the smallest free one, or -1.
    int AllocLocalPort();
    int FreeLocalPort(int port);
    void OnDeviceRemoved(int login);
    // Sets the hybrid-device flag (no address prefix in the titles).
    void SetHybridDevice(bool on) { m_hybridDevice = on; }
    // Sets the no-talk-format flag: the layout hides the talk button (781).
    void SetNoTalkFormat(bool on) { m_noTalkFormat = on; }
    bool NoTalkFormat() const { return m_noTalkFormat; }

    // ---- local recording ----

    // The stream-data callback of every live play handle (device-library threads).
    static void OnRealData(int32_t play, int32_t dataType, const void* data, uint32_t length,
                           const uint8_t* frameInfo, void* engine);
    // 1 (also when the pane already records), -1 (no adapter: last error
    // -2; pane above 35 or without live video).
    int StartPaneRecord(int pane);
    // 1, or -1 for a pane above 35.
    int StopPaneRecord(int pane);
    void GetFolders(std::string& snapshotFolder, std::string& recordFolder);
    void SetFolders(const std::string& snapshotFolder, const std::string& recordFolder);
    void SetRecordFileSize(int megabytes);
    CLocalRecorder& Recorder() { return *m_recorder; }
    // The local time source of file names (tests set it).
    void SetLocalClock(std::function<SYSTEMTIME()> clock);

    // ---- snapshots, recording switches and folders (UI thread) ----

    int CapturePicture(int pane, int kind, const char* name);
    int CaptureChecked(int pane, bool quiet);
    int CaptureChannel(int login, int channel, const char* path);
    int ToggleRecord(int pane, bool automatic);
    int StartRecord(int pane);
    int StopRecord(int pane);
    int EndAlarmRecord(int login, int ignored, uint32_t mask);
    int LoadFolders(std::string& snapshotFolder, std::string& recordFolder, int* size);
    int SaveFolders(int size, const std::string& snapshotFolder, const std::string& recordFolder);
    int GetRecordFileSize() const { return m_recordFileSize; }
    // Moves the queued snapshot and record notices out (the control's drain).
    std::vector<tagEventNotice> TakeEventNotices();

    // ---- device-library messages ----

    // The message callback the adapter calls on its threads (registered by
    // the first Init of the process): queues one record per engine whose
    // events are enabled. 1 queued for every engine, 0 refused (a type the
    // control does not take, missing data or a wrong length).
    static int32_t OnSDKMessage(int32_t type, int32_t login, char* data, uint32_t length,
                                char* address, int32_t port, void* user);
    // Appends a record another part built (the panel's disconnect and
    // reconnect records); the queue owns it. Null is ignored.
    void PushSDKMessage(std::unique_ptr<tagSDKMessage> message);
    // Moves every queued record out (the dispatcher's drain).
    std::vector<std::unique_ptr<tagSDKMessage>> TakeSDKMessages();

    // ---- the alarm dispatcher and client alarm actions (UI thread) ----

    // Drains the message queue at the drain time now: alarm states, records
    // to the owner's OnAlarm, notices, the disconnect and reconnect events,
    // then one tick of every device's countdowns.
    void DealAlarmData(const SYSTEMTIME& now);
    // Binds (action parameter 1) or unbinds one client action and saves the
    // device's actions: 1, or -1 for a login without an entry.
    int SetAlarmAct(int login, int kind, int parameter, const char* ignored1, int action,
                    int actionParameter, const char* ignored2);
    // Reloads the device's actions and tells whether one is bound: 1, or -1
    // (no entry, kind outside 1..4, parameter of 32 or more, action out of range).
    int IsAlarmBindToAct(int login, int kind, int parameter, const char* ignored1, int action,
                         int actionParameter, const char* ignored2, char* bound);
    void SaveAlarmActions(int index);
    void LoadAlarmActions(int index);
    // The eleven alarm-type switches (all 0 after construction).
    static constexpr size_t kAlarmSwitches = 11;
    bool SetAlarmTypeFilter(const char* switches);
    bool GetAlarmTypeFilter(char* switches) const;

    ICtlOwner* Owner() const { return m_owner; }

private:
    // Queues a snapshot or record notice (any thread).
    void QueueNotice(int kind, int login, int channel, int value, int parameter,
                     const std::string& text1, const std::string& text2 = {});
    // The dispatcher's handling of one record of a device entry, and a
    // device's countdowns of one tick.
    void DealAlarmRecord(const tagSDKMessage& m, tagDeviceEntry& e, const SYSTEMTIME& now);
    void AlarmCountdowns(tagDeviceEntry& e, const SYSTEMTIME& now);
    // Hands a record to the owner when switch 0 and the type's switch are set.
    void EmitAlarm(const tagDeviceEntry& e, uint32_t type, int switchIndex, int state, int channel,
                   const SYSTEMTIME& now);
    // Queues an alarm notice: text1 the time, text2 the texts of the ids.
    void QueueAlarmNotice(int kind, int login, const SYSTEMTIME& at, tagLangStringID first,
                          tagLangStringID second);
    // Clears the recording state of panes whose recording stopped by itself.
    void CollectStoppedRecordings();
    // The live sound, the playback sound and the local sound of a pane (-2:
    // wherever they are).
    void ClosePaneSounds(int pane);
    // FindFile (v2 false) or FindFileV2 unless the device's search is open.
    int OpenSearch(int login, int channel, int fileType, SDK_TIME* from, SDK_TIME* to, int* find,
                   bool v2);
    // A free "<snapshot folder><prefix>YYYYMMDDhhmmss.bmp" for a playback
    // snapshot ("_N" added when the name is taken); empty when none fits.
    std::string PlaybackSnapshotPath(const char* prefix);
    // The speed step of a playback one up (+1) or down (-1) through the
    // adapter's call on handle; -1 while paused or stepping or at the limit.
    int StepPlaySpeed(int pane, int direction, int (CSDKBase::*op)(int), int handle);
    // Clears a pane's state but keeps its windows.
    void ClearPaneState(int pane);
    void PostToPanel(WPARAM wParam, LPARAM lParam) const;
    // Invalidates the whole main panel (nothing when it is no window).
    void RepaintPanel();
    void FireOnWndPlay(int wnd, int channel, int playOrStop, int playType);
    // The encrypted-stream, second-view and analysis-overlay steps of RealPlay.
    void OpenStreamFeatures(int pane, int login, int channel, int streamType, int play);
    void OpenAnalysisOverlay(int login, int channel, int play);
    // Moves a pane window and its controls.
    void PlacePane(int pane, const CRect& rect, bool visible);
    // The folder exists or is made and has more than freeBytes free: 1;
    // else -1 after the box with the folder (unless quiet).
    int CheckFolder(const std::string& folder, unsigned freeBytes, bool quiet);
    // A free candidate name "<prefix>_<N><suffix>" (N from 0; -1 after 1000).
    static std::string FreeCandidate(const std::string& prefix, const std::string& suffix);

    friend class CCtlTestAccess;

    // The adapter's disconnect and reconnect callbacks (its init parameters).
    static void OnDisConnect(int32_t login, char* address, int32_t port, void* user);
    static void OnReConnect(int32_t login, char* address, int32_t port, void* user);
    // Hands a connection notice to the engines that logged this handle in.
    static void DispatchConnection(int32_t login, const char* address, int32_t port,
                                   bool reconnected);

    // Reads the folders of "OCXCfg.ini".
    void ReadSettings();
    // The login's result box for a refusal with error.
    void ShowLoginRefusal(const char* displayName, const char* address, int port, int error);
    // Stores the adapter's error code in the last-error word.
    void KeepSdkError();
    // When an SDK-locked operation that failed reads the adapter's error code.
    enum class SdkErrorRead { Never, WhileLocked, AfterRelease };
    // Runs op under the SDK lock (-1 with error -2 without an adapter object).
    template <typename Op>
    int RunLocked(SdkErrorRead read, Op op);
    void FillErrorMap();

    // ---- the owner and its windows ----
    ICtlOwner* m_owner = nullptr;
    HWND m_controlWnd = nullptr;
    HWND m_panelWnd = nullptr;
    HWND m_item306Wnd = nullptr;
    HWND m_layoutButtons[kLayoutButtons] = {};

    // ---- panes ----
    std::array<tagPaneState, kPaneCount> m_panes;
    std::vector<int> m_paneUsage;                    // panes waiting for a new title
    std::unordered_map<int, int> m_remotePlayPanes;  // remote-playback handle -> pane
    std::vector<int> m_recordRequestedPanes;
    int m_selectedPane = 0;
    int m_splitCount = 16;
    CRect m_paneArea;
    int m_playBufferCount = kDefaultPlayBufferCount;
    HWND m_paneAreaWnd = nullptr;
    bool m_buttonBar = true;
    bool m_paneStrip = true;
    bool m_maximised = false;
    bool m_hybridDevice = false;
    bool m_noTalkFormat = false;
    // Sound owner: kind 0 none, 1 live, 2 remote playback, 3 local playback.
    int m_soundKind = 0;
    int m_soundHandle = 0;
    std::array<bool, 36> m_portsInUse{};  // local ports 85..120
    std::function<SYSTEMTIME()> m_clock;
    std::function<int64_t()> m_steadyClock;
    // PTZ pacing: the (login, channel) of the last direction command and
    // the steady time of the last accepted one.
    int m_ptzLogin = 0;
    int m_ptzChannel = -1;
    int64_t m_ptzTime = 0;
    // The user values of the pane notifications, and whether a pane's was
    // sent (device-library threads set it).
    struct PaneNotifyContext {
        CCtl* engine;
        int pane;
    };
    std::array<PaneNotifyContext, kPaneCount> m_paneNotify{};  // the user values only
    std::array<std::atomic<bool>, kPaneCount> m_notifySent{};

    // ---- engine flags, folders and settings ----
    std::array<char, kAlarmSwitches> m_alarmSwitches{};
    bool m_initialised = false;
    std::atomic<bool> m_eventsEnabled{false};  // read by SDK threads
    bool m_singleChannelDevice = true;
    bool m_ability130 = false;
    std::string m_snapshotFolder;
    std::string m_recordFolder;
    int m_recordFileSize = 200;
    int m_language = 0;

    // ---- texts and error codes ----
    CLangTable m_lang;
    std::unordered_map<int32_t, tagLangStringID> m_errorMap;

    // ---- the adapter and the device table ----
    CtlAdapterFactory m_factory;
    CSDKBase* m_sdk = nullptr;  // owned; released with m_factory.destroy
    int m_deviceCount = 0;
    std::array<tagDeviceEntry, kDeviceTableSize> m_devices;
    ConnectionCallBack m_onDisConnect;
    ConnectionCallBack m_onReConnect;

    // ---- queues and locks ----
    std::mutex m_queueLock;
    std::vector<std::unique_ptr<tagSDKMessage>> m_sdkMessages;  // @GuardedBy m_queueLock
    std::vector<int32_t> m_connLogins;  // @GuardedBy m_queueLock; logins of this engine
    std::recursive_mutex m_sdkLock;
    std::atomic<int> m_lastError{0};
    std::mutex m_noticeLock;
    std::vector<tagEventNotice> m_eventNotices;      // @GuardedBy m_noticeLock
    std::vector<CLocalRecorder::Stopped> m_stopped;  // @GuardedBy m_noticeLock
    // Last: the device library's threads may reach it until the adapter is gone.
    std::unique_ptr<CLocalRecorder> m_recorder;
};
