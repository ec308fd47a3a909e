#pragma once

// A scripted adapter for the engine's tests, behind the real interface: every
// call is journalled with its scalar arguments (pointers as 1 or 0) and
// whether the engine's SDK lock was held at the time. Results come from a
// table by operation; by default Init, Cleanup, GetLastError, SetInitParams
// and SetMessageCallBack succeed and every other operation fails (-1). Login
// hands out handles 1001, 1002, ... with the scripted channel count; the
// callbacks the engine hands over are kept for the test to call. Thread-safe.

#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "bridgeplug/CSDKBase.h"

namespace kq410test {

class CFakeSdk : public CSDKBase {
public:
    struct Call {
        std::string op;
        std::vector<long long> args;
        bool sdkLockHeld = false;
    };

    // The result of op from now on.
    void SetResult(const std::string& op, int result);
    // What GetLastError answers.
    void SetErrorCode(int code);
    // The channel count Login reports.
    void SetChannels(int channels);
    // The bytes QueryDevAbility copies out for type (with result 1).
    void SetAbility(int type, const std::vector<unsigned char>& bytes);
    // The lock whose state each call records (the engine's SdkLock()).
    void WatchLock(std::recursive_mutex* lock);

    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(const std::string& op) const;
    void ClearCalls();

    fDisConnect DisconnectCallBack() const;
    fHaveReConnect ReconnectCallBack() const;
    fMessageCallBack MessageCallBack() const;
    void* InitUser() const;

    // ---- the interface ----
    int Init(void* user) override;
    int Cleanup() override;
    int GetLastError(int* code) override;
    int GetSDKVersion(int* version) override { return Record("GetSDKVersion", version); }
    int GetPlayerVersion(int* version) override { return Record("GetPlayerVersion", version); }
    int SetMessageCallBack(fMessageCallBack callback, void* user) override;
    int StartListen(int login) override { return Record("StartListen", login); }
    int StopListen(int login) override { return Record("StopListen", login); }
    int StartRealRecord(int play, const char* path) override {
        return Record("StartRealRecord", play, path);
    }
    int StopRealRecord(int play) override { return Record("StopRealRecord", play); }
    int Login(const char* address, int port, const char* user, const char* password,
              SDK_DEVICEINFO* info, int* login) override;
    int Logout(int login) override { return Record("Logout", login); }
    int RealPlay(int login, int channel, int streamType, HWND window, int* play, int bufferedFrames,
                 int user) override {
        return Record("RealPlay", login, channel, streamType, window, play, bufferedFrames, user);
    }
    int StopRealPlay(int play) override { return Record("StopRealPlay", play); }
    int GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) override {
        return Record("GetVideoEffect", play, k1, k2, k3, k4);
    }
    int SetVideoEffect(int play, int k1, int k2, int k3, int k4) override {
        return Record("SetVideoEffect", play, k1, k2, k3, k4);
    }
    int GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) override {
        return Record("GetPlayerColor", port, k1, k2, k3, k4);
    }
    int SetPlayerColor(int port, int k1, int k2, int k3, int k4) override {
        return Record("SetPlayerColor", port, k1, k2, k3, k4);
    }
    int GetChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4) override {
        return Record("GetChannelColor", login, channel, k1, k2, k3, k4);
    }
    int SetChannelColor(int login, int channel, int k1, int k2, int k3, int k4) override {
        return Record("SetChannelColor", login, channel, k1, k2, k3, k4);
    }
    int SetChannelColorEx(int login, int channel, int k1, int k2, int k3, int k4, int flag,
                          int value) override {
        return Record("SetChannelColorEx", login, channel, k1, k2, k3, k4, flag, value);
    }
    int AdjustFluency(int play, int level) override { return Record("AdjustFluency", play, level); }
    int OpenSound(int play) override { return Record("OpenSound", play); }
    int CloseSound() override { return Record("CloseSound"); }
    int CapturePicture(int play, const char* path) override {
        return Record("CapturePicture", play, path);
    }
    int PTZControl(int login, int channel, int command, int value) override {
        return Record("PTZControl", login, channel, command, value);
    }
    int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user,
                     int* handle) override {
        return Record("StartUpgrade", login, path, callback, user, handle);
    }
    int StopUpgrade(int handle) override { return Record("StopUpgrade", handle); }
    int StartTalk(int login, int ignored, void* user, int* handle) override {
        return Record("StartTalk", login, ignored, user, handle);
    }
    int SetTalkFormat(int login, int type, const SDK_TALKFORMAT* format) override {
        return Record("SetTalkFormat", login, type, format);
    }
    int StopTalk(int handle) override { return Record("StopTalk", handle); }
    int FindFile(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                 int count, int* find) override {
        return Record("FindFile", login, channel, fileType, from, to, count, find);
    }
    int FindNextFile(int find, SDK_FILEINFO* info, bool* end) override {
        return Record("FindNextFile", find, info, end);
    }
    int FindClose(int find) override { return Record("FindClose", find); }
    int PlayBackByName(int login, const SDK_FILEINFO* info, HWND window, fDownLoadPosCallBack a,
                       void* b, int* play) override {
        return Record("PlayBackByName", login, info, window, a, b, play);
    }
    int PlayBackByTime(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                       HWND window, fDownLoadPosCallBack a, void* b, int* play) override {
        return Record("PlayBackByTime", login, channel, from, to, window, a, b, play);
    }
    int StopPlayBack(int play) override { return Record("StopPlayBack", play); }
    int PausePlayBack(int play, int pause) override { return Record("PausePlayBack", play, pause); }
    int FastPlayBack(int play) override { return Record("FastPlayBack", play); }
    int SlowPlayBack(int play) override { return Record("SlowPlayBack", play); }
    int NormalPlayBack(int play) override { return Record("NormalPlayBack", play); }
    int StepPlayBack(int play, int step) override { return Record("StepPlayBack", play, step); }
    int SetPlayPos(int play, float position) override {
        return Record("SetPlayPos", play, position);
    }
    int Reserved43(int a, int b) override { return Record("Reserved43", a, b); }
    int GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) override {
        return Record("GetPlayPos", play, current, start, end);
    }
    int OpenPlayBackSound(int play) override { return Record("OpenPlayBackSound", play); }
    int ClosePlayBackSound() override { return Record("ClosePlayBackSound"); }
    int CapturePlayBackPicture(int play, const char* path) override {
        return Record("CapturePlayBackPicture", play, path);
    }
    int DownloadByName(int login, const SDK_FILEINFO* info, const char* path,
                       fDownLoadPosCallBack a, void* b, int* handle) override {
        return Record("DownloadByName", login, info, path, a, b, handle);
    }
    int DownloadByTime(int login, int channel, int fileType, const SDK_TIME* from,
                       const SDK_TIME* to, const char* path, fDownLoadPosCallBack a, void* b,
                       int* handle) override {
        return Record("DownloadByTime", login, channel, fileType, from, to, path, a, b, handle);
    }
    int GetDownloadPos(int handle, int* first, int* second) override {
        return Record("GetDownloadPos", handle, first, second);
    }
    int StopDownload(int handle) override { return Record("StopDownload", handle); }
    int FindFileV2(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                   int count, int* find) override {
        return Record("FindFileV2", login, channel, fileType, from, to, count, find);
    }
    int FindNextFileV2(int find, SDK_FILEINFO* info, bool* end) override {
        return Record("FindNextFileV2", find, info, end);
    }
    int FindCloseV2(int find) override { return Record("FindCloseV2", find); }
    int PlayBackByNameV2(int login, const SDK_FILEINFO* info, HWND window, fDownLoadPosCallBack a,
                         void* b, int* play, fDataCallBack c, void* d) override {
        return Record("PlayBackByNameV2", login, info, window, a, b, play, c, d);
    }
    int PlayBackByTimeV2(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                         HWND window, fDownLoadPosCallBack a, void* b, int* play,
                         void* e) override {
        return Record("PlayBackByTimeV2", login, channel, from, to, window, a, b, play, e);
    }
    int StopPlayBackV2(int play) override { return Record("StopPlayBackV2", play); }
    int PausePlayBackV2(int play, int pause) override {
        return Record("PausePlayBackV2", play, pause);
    }
    int FastPlayBackV2(int play) override { return Record("FastPlayBackV2", play); }
    int SlowPlayBackV2(int play) override { return Record("SlowPlayBackV2", play); }
    int NormalPlayBackV2(int play) override { return Record("NormalPlayBackV2", play); }
    int StepPlayBackV2(int play, int step) override { return Record("StepPlayBackV2", play, step); }
    int SetPlayPosV2(int play, float position) override {
        return Record("SetPlayPosV2", play, position);
    }
    int Reserved64(int a, int b) override { return Record("Reserved64", a, b); }
    int OpenPlayBackSoundV2(int play) override { return Record("OpenPlayBackSoundV2", play); }
    int ClosePlayBackSoundV2() override { return Record("ClosePlayBackSoundV2"); }
    int CapturePlayBackPictureV2(int play, const char* path) override {
        return Record("CapturePlayBackPictureV2", play, path);
    }
    int DownloadByNameV2(int login, const SDK_FILEINFO* info, const char* path,
                         fDownLoadPosCallBack a, void* b, int* handle) override {
        return Record("DownloadByNameV2", login, info, path, a, b, handle);
    }
    int DownloadByTimeV2(int login, int channel, int fileType, const SDK_TIME* from,
                         const SDK_TIME* to, const char* path, fDownLoadPosCallBack a, void* b,
                         int* handle) override {
        return Record("DownloadByTimeV2", login, channel, fileType, from, to, path, a, b, handle);
    }
    int GetDownloadPosV2(int handle, int* first, int* second) override {
        return Record("GetDownloadPosV2", handle, first, second);
    }
    int StopDownloadV2(int handle) override { return Record("StopDownloadV2", handle); }
    int LocalOpenFile(int port, const char* path, HWND window) override {
        return Record("LocalOpenFile", port, path, window);
    }
    int LocalStop(int port) override { return Record("LocalStop", port); }
    int LocalPause(int port, int pause) override { return Record("LocalPause", port, pause); }
    int LocalFast(int port) override { return Record("LocalFast", port); }
    int LocalSlow(int port) override { return Record("LocalSlow", port); }
    int LocalNormal(int port) override { return Record("LocalNormal", port); }
    int LocalStep(int port, int direction) override { return Record("LocalStep", port, direction); }
    int LocalSetPos(int port, float position) override {
        return Record("LocalSetPos", port, position);
    }
    int LocalGetPos(int port, float* position) override {
        return Record("LocalGetPos", port, position);
    }
    int LocalSetFileEndMsg(int port, HWND window, unsigned message) override {
        return Record("LocalSetFileEndMsg", port, window, message);
    }
    int LocalPlaySound(int port) override { return Record("LocalPlaySound", port); }
    int LocalStopSound() override { return Record("LocalStopSound"); }
    int LocalCapturePicture(int port, const char* path) override {
        return Record("LocalCapturePicture", port, path);
    }
    int LocalGetFileTime(int port, int* value) override {
        return Record("LocalGetFileTime", port, value);
    }
    int LocalRefresh(int port) override { return Record("LocalRefresh", port); }
    int Reserved87(int a, int b) override { return Record("Reserved87", a, b); }
    int SetInitParams(fDisConnect first, fHaveReConnect second) override;
    int GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                     unsigned* returned, int wait, intptr_t input, int reserved) override {
        return Record("GetDevConfig", login, command, channel, buffer, size, returned, wait, input,
                      reserved);
    }
    int SetDevConfig(int login, unsigned command, int channel, const void* buffer, unsigned size,
                     int wait) override {
        return Record("SetDevConfig", login, command, channel, buffer, size, wait);
    }
    int QueryDevState(int login, int type, void* buffer, int size, int* returned,
                      int wait) override {
        return Record("QueryDevState", login, type, buffer, size, returned, wait);
    }
    int QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                 const void* range, int rangeSize, int ignored) override {
        return Record("QueryLog", login, type, buffer, size, count, filter, range, rangeSize,
                      ignored);
    }
    int DevTime(int operation, int login, SDK_TIME* time, int ignored) override {
        return Record("DevTime", operation, login, time, ignored);
    }
    int QueryUserInfo(int login, void* buffer, int ignored) override {
        return Record("QueryUserInfo", login, buffer, ignored);
    }
    int OperateUserInfo(int login, int operation, const void* record, const void* second,
                        int ignored) override {
        return Record("OperateUserInfo", login, operation, record, second, ignored);
    }
    int RebootDevice(int login) override { return Record("RebootDevice", login); }
    int ResetDefault(int login, int mask) override { return Record("ResetDefault", login, mask); }
    int SetNotifyCallBack(fDrawCallBack callback, void* user) override {
        return Record("SetNotifyCallBack", callback, user);
    }
    int ExportConfigFile(int login, int area, const char* path, int c, int d,
                         int* handle) override {
        return Record("ExportConfigFile", login, area, path, c, d, handle);
    }
    int CloseConfigFile(int handle) override { return Record("CloseConfigFile", handle); }
    int ImportConfigFile(int login, const char* path, int b, int c, int* handle, int e) override {
        return Record("ImportConfigFile", login, path, b, c, handle, e);
    }
    int Reserved102(int a) override { return Record("Reserved102", a); }
    int DiskControl(int login, int operation, intptr_t parameter, int ignored) override {
        return Record("DiskControl", login, operation, parameter, ignored);
    }
    int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                          int ignored) override {
        return Record("QueryAlarmIOState", login, type, buffer, size, returned, ignored);
    }
    int SetAlarmIOState(int login, int type, const void* buffer, int size) override {
        return Record("SetAlarmIOState", login, type, buffer, size);
    }
    int QueryRecordState(int login, void* buffer, int size, int* returned, int ignored) override {
        return Record("QueryRecordState", login, buffer, size, returned, ignored);
    }
    int SetRecordState(int login, const void* buffer, int size) override {
        return Record("SetRecordState", login, buffer, size);
    }
    int SetRealDataCallBack(int play, fRealDataCallBackEx callback, void* user, int flag) override {
        return Record("SetRealDataCallBack", play, callback, user, flag);
    }
    int PTZControlEx(int login, int channel, int command, int b, int c, int d, int e) override {
        return Record("PTZControlEx", login, channel, command, b, c, d, e);
    }
    int GetBitRate(int login, int play, int* rate) override {
        return Record("GetBitRate", login, play, rate);
    }
    int GetUserLockState(int login, const char* name, int* locked) override {
        return Record("GetUserLockState", login, name, locked);
    }
    int UnlockUser(int login, const char* name) override {
        return Record("UnlockUser", login, name);
    }
    int GetEncodeInfo(int login, void* buffer, int size, int* returned, int ignored) override {
        return Record("GetEncodeInfo", login, buffer, size, returned, ignored);
    }
    int QueryDiskState(int login, void* buffer, int ignored) override {
        return Record("QueryDiskState", login, buffer, ignored);
    }
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned,
                        int wait) override;
    int Reserved116(int a, int b, int c) override { return Record("Reserved116", a, b, c); }
    int Reserved117(int a, int b, int c, int d) override {
        return Record("Reserved117", a, b, c, d);
    }
    int Reserved118(int a, int b, int c) override { return Record("Reserved118", a, b, c); }
    int Reserved119(int a, int b, int c, int d) override {
        return Record("Reserved119", a, b, c, d);
    }
    int Reserved120(int a, int b, int c) override { return Record("Reserved120", a, b, c); }
    int SetPlayOption(int play, int kind, int option, void* value) override {
        return Record("SetPlayOption", play, kind, option, value);
    }
    int LocalSetOption(int port, int option, void* value) override {
        return Record("LocalSetOption", port, option, value);
    }
    int LocalSetDrawCallBack(int port, QXP_DRAWFUN callback, void* user) override {
        return Record("LocalSetDrawCallBack", port, callback, user);
    }
    int Reserved124(int a, int b, int c) override { return Record("Reserved124", a, b, c); }
    int SetDisplayRegion(int handle, int a, int b, const RECT* region, int enable) override {
        return Record("SetDisplayRegion", handle, a, b, region, enable);
    }
    int Reserved126(int a, int b, int c) override { return Record("Reserved126", a, b, c); }
    int LocalSetDisplayRegion(int port, unsigned region, void* reserved, const RECT* rect,
                              int enable) override {
        return Record("LocalSetDisplayRegion", port, region, reserved, rect, enable);
    }
    int LocalPassThrough128(int port, int* width, int* height) override {
        return Record("LocalPassThrough128", port, width, height);
    }

protected:
    // Journals op with its arguments and answers its scripted result.
    template <typename... Args>
    int Record(const char* op, Args... args) {
        return RecordValues(op, {Value(args)...});
    }
    template <typename T>
    static long long Value(T v) {
        if constexpr (std::is_pointer_v<T>) {
            return v != nullptr ? 1 : 0;
        } else {
            return static_cast<long long>(v);
        }
    }
    int RecordValues(const char* op, std::vector<long long> args);

private:
    bool LockHeldByCaller() const;

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;                              // @GuardedBy m_lock
    std::map<std::string, int> m_results;                   // @GuardedBy m_lock
    std::map<int, std::vector<unsigned char>> m_abilities;  // @GuardedBy m_lock
    int m_errorCode = 0;                                    // @GuardedBy m_lock
    int m_channels = 1;                                     // @GuardedBy m_lock
    int m_nextLogin = 1001;                                 // @GuardedBy m_lock
    std::recursive_mutex* m_watched = nullptr;
    fDisConnect m_disconnect = nullptr;    // @GuardedBy m_lock
    fHaveReConnect m_reconnect = nullptr;  // @GuardedBy m_lock
    fMessageCallBack m_message = nullptr;  // @GuardedBy m_lock
    void* m_initUser = nullptr;            // @GuardedBy m_lock
};

}  // namespace kq410test
