#pragma once

// The browser control as the configuration window and its pages reach it:
// the device engine's configuration wrappers (CCtl), the adapter's direct
// record read, the texts by id and by key, the page-closing event and the
// pauses of the progress displays. The control implements it (one object per
// control, alive while its windows are); the pages borrow it. Every call runs
// on the control's UI thread and returns the wrapper's result: 1 success, -1
// failure (-1 also without a device engine or adapter object).

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/tessera/TesseraTypes.h"

class CWnd;

class KQ410_API IPageControl {
public:
    virtual ~IPageControl() = default;

    // CCtl::GetDevConfig: the record of (command, channel) into buffer (size
    // bytes); *returned gets the bytes delivered; query/querySize the input
    // block; waitMs handed to the adapter unchanged.
    virtual int GetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                             int* returned, void* query, int querySize, int waitMs) = 0;
    // CCtl::SetDevConfig (the engine's 500 ms wait).
    virtual int SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                             int size) = 0;
    // CCtl::QueryDevAbility (3000 ms).
    virtual int QueryDevAbility(int login, int type, void* buffer, int size, int* returned) = 0;
    // CCtl::QueryDevState (1000 ms).
    virtual int QueryDevState(int login, int type, void* buffer, int size, int* returned) = 0;
    // CSDKBase::GetDevConfig called directly on the engine's adapter object,
    // as the fixed pages read (channel, waitMs as given, no input word).
    virtual int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer,
                                    int size, int* returned, int waitMs) = 0;
    // CCtl::GetSDKVersion / GetPlayerVersion: 1 with *version set.
    virtual int GetSDKVersion(int* version) = 0;
    virtual int GetPlayerVersion(int* version) = 0;
    // CCtl::GetLoginUserName: 1 with the name, 0 when the login is unknown.
    virtual int GetLoginUserName(int login, std::string& name) = 0;

    // CKQ410Ctrl::GetLangTextById: the text of a numeric text id, empty when unknown.
    virtual CString GetLangTextById(int id) = 0;
    // CLangIni::GetString: the "LANG" text of a key, the key itself when missing.
    virtual CString GetLangString(const char* key) = 0;
    // CLangIni::TranslateDialog: the dialog's caption and control texts by key.
    virtual void TranslateDialog(CWnd& dialog) = 0;
    // CKQ410Ctrl::FireCloseIE: closes the configuration window and fires CloseIE(code).
    virtual void FireCloseIE(int code) = 0;

    // CCtl::RebootDevice: 1 when the device took the reboot, -1 otherwise
    // (also for controls without a device engine).
    virtual int RebootDevice(int /*login*/) { return -1; }

    // The pause a page makes after showing a progress position (the page
    // base's 200 ms, the maintenance page's 100 ms); tests shorten it.
    virtual void Pause(int ms) = 0;

    // ---- The encoding page's calls (a control without them answers -1 / does nothing) ----
    // CSDKBase::SetChannelColorEx on the engine's adapter.
    virtual int AdapterSetChannelColor(int /*login*/, int /*channel*/, int /*brightness*/,
                                       int /*hue*/, int /*contrast*/, int /*saturation*/,
                                       int /*gainEnable*/, int /*gain*/) {
        return -1;
    }
    // CSDKBase::GetEncodeInfo on the engine's adapter: 32-byte names, *count of them.
    virtual int AdapterGetEncodeInfo(int /*login*/, void* /*buffer*/, int /*size*/, int* /*count*/,
                                     int /*waitMs*/) {
        return -1;
    }
    // CKQ410Ctrl::FireOnEventNotify: the script event OnEventNotify(a, b, c, text).
    virtual void FireEventNotify(int /*a*/, int /*b*/, int /*c*/, const CString& /*text*/) {}
    // ---- Device operations of the system pages (1 success, -1 failure) ----
    // CCtl::RestoreDefaults: the areas of mask (0x80000000: everything).
    virtual int RestoreDefaults(int /*login*/, int /*mask*/) { return -1; }
    // CCtl::ExportConfigFile: the configuration of area into the local file path.
    virtual int ExportConfigFile(int /*login*/, int /*area*/, const char* /*path*/) { return -1; }
    // CCtl::ImportConfigFile: the local file path into the device (which restarts).
    virtual int ImportConfigFile(int /*login*/, const char* /*path*/) { return -1; }
    // CCtl::DeviceTime: operation 1 reads the device clock into *time, 2 sets it.
    virtual int DeviceTime(int /*operation*/, int /*login*/, SDK_TIME* /*time*/) { return -1; }
    // CSDKBase::QueryDiskState: the 128-byte work-mode record (32 u32 words).
    virtual int QueryDiskState(int /*login*/, void* /*buffer128*/) { return -1; }
    // CCtl::ControlDisk with the address of a disk control record (older devices).
    virtual int ControlDisk(int /*login*/, int /*operation*/, const void* /*record*/,
                            int /*size*/) {
        return -1;
    }
    // ---- The log page's calls ----
    // CSDKBase::QueryLog on the engine's adapter: *count gets the bytes answered.
    virtual int AdapterQueryLog(int /*login*/, int /*type*/, void* /*buffer*/, int /*size*/,
                                int* /*count*/, int /*filter*/, const void* /*range*/,
                                int /*rangeSize*/, int /*waitMs*/) {
        return -1;
    }
    // The device engine's current language number (CCtl::GetLanguage).
    virtual int EngineLanguage() { return 0; }
    // CCtl::GetLastErrorText: 1 with the text of the last device error, 0 when none is known.
    virtual int LastErrorText(CString& /*text*/) { return 0; }
    // ---- The upgrade windows' calls ----
    // CCtl::StartUpgrade: the file path (system code page) with the progress callback and
    // its user value; CCtl::StopUpgrade.
    virtual int StartUpgrade(int /*login*/, const char* /*path*/, fUpgradeCallBack /*callback*/,
                             void* /*user*/) {
        return -1;
    }
    virtual int StopUpgrade(int /*login*/) { return -1; }
    // ---- The record and factory pages' calls (1 success, -1 failure) ----
    // CCtl::QueryRecordState: the per-channel record modes (0 stop, 1 manual,
    // 2 auto) into buffer, *returned their count.
    virtual int QueryRecordState(int /*login*/, void* /*buffer*/, int /*size*/, int* /*returned*/) {
        return -1;
    }
    // CSDKBase::SetRecordState: the mode bytes of size channels.
    virtual int SetRecordState(int /*login*/, const void* /*buffer*/, int /*size*/) { return -1; }
    // ---- The alarm output page's calls (1 success, -1 failure) ----
    // CCtl::QueryAlarmIOState: the entries of type (2: 4-byte output states,
    // 7: 32-byte output modes) into buffer, *returned their count.
    virtual int QueryAlarmIOState(int /*login*/, int /*type*/, void* /*buffer*/, int /*size*/,
                                  int* /*returned*/) {
        return -1;
    }
    // CCtl::SetAlarmOutState: the output mode entries (type 7).
    virtual int SetAlarmOutState(int /*login*/, const void* /*buffer*/, int /*size*/) { return -1; }
    // Live pictures for the editors over video: the play handle of the pane
    // showing (login, channel) live (-1 when none), a preview in a window of
    // the caller (1, play handle out), its end, and a picture of a play
    // handle saved as a BMP file (1 when saved).
    virtual int FindPanePlayHandle(int /*login*/, int /*channel*/) { return -1; }
    virtual int StartPreview(HWND /*window*/, int /*login*/, int /*channel*/, int* /*play*/) {
        return -1;
    }
    virtual int StopPreview(int /*play*/) { return -1; }
    virtual int CapturePictureByHandle(int /*play*/, const char* /*file*/) { return -1; }
    // ---- PTZ ----
    // CCtl::PTZControl: command with its parameter on (login, channel); the
    // adapter's 1 or -1.
    virtual int PTZControl(int /*login*/, int /*channel*/, int /*command*/, int /*parameter*/) {
        return -1;
    }
    // ---- The user page's calls ----
    // CCtl::GetUserInfo: the device's whole user table (298480 bytes) into buffer; 1 or -1.
    virtual int GetUserInfo(int /*login*/, void* /*buffer*/) { return -1; }
    // CCtl::OperateUserInfo: user-table operation 0..6 with its record and the second
    // record of operations 2, 5 and 6 (null otherwise); 1 when the device took it.
    virtual int OperateUserInfo(int /*login*/, int /*operation*/, void* /*record*/,
                                void* /*second*/) {
        return -1;
    }
    // CCtl::PTZControlAdv (the PTZ presets window's line scan and pattern commands).
    virtual int PTZControlAdv(int /*login*/, int /*channel*/, int /*command*/, int /*value1*/,
                              int /*value2*/, int /*value3*/, int /*stop*/) {
        return -1;
    }
    // ---- The sensor set pages' call ----
    // CCtl::GetDeviceInfo: the login's 53-byte device information into *info;
    // 1, or -1 for an unknown login.
    virtual int GetDeviceInfo(int /*login*/, SDK_DEVICEINFO* /*info*/) { return -1; }
};
