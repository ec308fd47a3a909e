#pragma once

// The device interface over libtessera and qxplayer. The adapter keeps no device state (no
// logins, handles or threads): it checks arguments, fixes time-outs, copies records through
// buffers of their own size (ConfigAccess), translates PTZ codes and permutes a few
// arguments. The mechanical operations are the rows of CSDKKD27Slots.inc; the others are
// written out here. Any thread; no operation takes a lock.

#include <mutex>

#include "bridgeplug/CSDKBase.h"

class CSDKKD27 final : public CSDKBase {
public:
    CSDKKD27() = default;
    CSDKKD27(const CSDKKD27&) = delete;
    CSDKKD27& operator=(const CSDKKD27&) = delete;

    int Init(void* user) override;
    int Cleanup() override;
    int Login(const char* address, int port, const char* user, const char* password,
              SDK_DEVICEINFO* info, int* login) override;
    int RealPlay(int login, int channel, int streamType, HWND window, int* play, int bufferedFrames,
                 int user) override;
    int GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) override;
    int GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) override;
    int GetChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4) override;
    int SetChannelColor(int login, int channel, int k1, int k2, int k3, int k4) override;
    int SetChannelColorEx(int login, int channel, int k1, int k2, int k3, int k4, int flag,
                          int value) override;
    int PTZControl(int login, int channel, int command, int value) override;
    int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user,
                     int* handle) override;
    int StartTalk(int login, int ignored, void* user, int* handle) override;
    int StopTalk(int handle) override;
    int FindFile(int login, int channel, int fileType, const SDK_TIME* from, const SDK_TIME* to,
                 int count, int* find) override;
    int FindNextFile(int find, SDK_FILEINFO* info, bool* end) override;
    int PlayBackByName(int login, const SDK_FILEINFO* info, HWND window, fDownLoadPosCallBack a,
                       void* b, int* play) override;
    int GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) override;
    int DownloadByName(int login, const SDK_FILEINFO* info, const char* path,
                       fDownLoadPosCallBack a, void* b, int* handle) override;
    int GetDownloadPos(int handle, int* first, int* second) override;
    int FindNextFileV2(int find, SDK_FILEINFO* info, bool* end) override;
    int PlayBackByNameV2(int login, const SDK_FILEINFO* info, HWND window, fDownLoadPosCallBack a,
                         void* b, int* play, fDataCallBack c, void* d) override;
    int LocalOpenFile(int port, const char* path, HWND window) override;
    int LocalGetPos(int port, float* position) override;
    int SetInitParams(fDisConnect first, fHaveReConnect second) override;
    int GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                     unsigned* returned, int wait, intptr_t input, int reserved) override;
    int SetDevConfig(int login, unsigned command, int channel, const void* buffer, unsigned size,
                     int wait) override;
    int QueryDevState(int login, int type, void* buffer, int size, int* returned,
                      int wait) override;
    int QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                 const void* range, int rangeSize, int ignored) override;
    int DevTime(int operation, int login, SDK_TIME* time, int ignored) override;
    int OperateUserInfo(int login, int operation, const void* record, const void* second,
                        int ignored) override;
    int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                          int ignored) override;
    int QueryRecordState(int login, void* buffer, int size, int* returned, int ignored) override;
    int PTZControlEx(int login, int channel, int command, int b, int c, int d, int e) override;
    int GetUserLockState(int login, const char* name, int* locked) override;
    int UnlockUser(int login, const char* name) override;
    int GetEncodeInfo(int login, void* buffer, int size, int* returned, int ignored) override;
    int QueryDiskState(int login, void* buffer, int ignored) override;
    int QueryDevAbility(int login, int type, void* buffer, int size, int* returned,
                        int wait) override;

#define SLOT(name, params, guard, call, rule) int name params override;
#define SAME(name, params, other, args) int name params override;
#define FIXED(name, params, value) int name params override;
#include "bridgeplug/CSDKKD27Slots.inc"
#undef SLOT
#undef SAME
#undef FIXED

private:
    // Plays a file record (its first 196 bytes, or all 204 for the V2 form) back.
    int playBackByName(int login, const SDK_FILEINFO* info, bool whole, HWND window,
                       fDownLoadPosCallBack a, void* b, int* play, fDataCallBack c, void* d);
    int findNextFile(int find, SDK_FILEINFO* info, bool whole, bool* end);

    // In this order, as the interface's users may rely on: the window of the last playback
    // (LocalNormal and LocalStep play into it), the initialised flag, the two init
    // parameters handed to the library by Init, and a lock no operation takes.
    HWND m_lastPlaybackWindow = nullptr;
    bool m_initialised = false;
    fDisConnect m_initFirst = nullptr;
    fHaveReConnect m_initSecond = nullptr;
    std::mutex m_section;
};
