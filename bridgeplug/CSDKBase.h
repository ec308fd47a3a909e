#pragma once

// The browser control's device interface: 129 operations in a fixed slot order, implemented by
// CSDKKD27 over the device SDK (libtessera) and, for files on the local disk, the player SDK
// (qxplayer). Objects come from CreateObject(1) and go back through DestoryObject; there is
// no virtual destructor.
//
// Results: 1 for success and -1 for failure; the pass-through operations (SetPlayOption,
// LocalSetOption, LocalSetDrawCallBack, LocalSetDisplayRegion, LocalPassThrough128 and
// LocalStep) return the library's own result. Outputs go through pointer arguments and are
// written only on success unless a line says otherwise. The reason of a failure is asked
// with GetLastError. Handles are the libraries' 32-bit handles; 0 means none.
//
// Threads: the adapter has no thread and takes no lock; every operation runs on the
// caller's thread. Callbacks handed through run on the libraries' threads.
//
// Records: SDK_DEVICEINFO (53 bytes), SDK_TIME (24) and SDK_FILEINFO (204; the operations
// that take the older form touch only its first 196 bytes) are the device library's
// (platform/tessera/TesseraTypes.h).

#include <cstdint>

#include "platform/qxplayer/QxPlayerTypes.h"
#include "platform/tessera/TesseraTypes.h"

class CSDKBase {
public:
    // 0: SDK_Init with the first init parameter, then the reconnect callback; 1 when
    // initialised (at once when already so).
    virtual int Init(void* user) = 0;
    // 1: SDK_Cleanup when initialised; always 1.
    virtual int Cleanup() = 0;
    // 2: the library's last error code.
    virtual int GetLastError(int* code) = 0;
    // 3: the library's version.
    virtual int GetSDKVersion(int* version) = 0;
    // 4: the player's version.
    virtual int GetPlayerVersion(int* version) = 0;
    // 5: the device message callback (process-wide).
    virtual int SetMessageCallBack(fMessageCallBack callback, void* user) = 0;
    // 6, 7: device messages of a login on / off.
    virtual int StartListen(int login) = 0;
    virtual int StopListen(int login) = 0;
    // 8, 9: recording of a live handle into a file; stopping a zero handle succeeds.
    virtual int StartRealRecord(int play, const char* path) = 0;
    virtual int StopRealRecord(int play) = 0;
    // 10: logs in; address under 80, user and password under 160 bytes; info gets the
    // device's record (byte 47 zero), *login the handle.
    virtual int Login(const char* address, int port, const char* user, const char* password,
                      SDK_DEVICEINFO* info, int* login) = 0;
    // 11: logs out; a zero login succeeds.
    virtual int Logout(int login) = 0;
    // 12: live video of a channel into window (null: decoded, not shown); buffered frames are
    // clamped into 1..50.
    virtual int RealPlay(int login, int channel, int streamType, HWND window, int* play,
                         int bufferedFrames, int user) = 0;
    // 13: stops live video; a zero handle succeeds.
    virtual int StopRealPlay(int play) = 0;
    // 14, 15: the device's picture settings of a live handle (k2 and k3 are the library's
    // third and second values).
    virtual int GetVideoEffect(int play, int* k1, int* k2, int* k3, int* k4) = 0;
    virtual int SetVideoEffect(int play, int k1, int k2, int k3, int k4) = 0;
    // 16, 17: the player's colours of a port, in the control's order.
    virtual int GetPlayerColor(int port, int* k1, int* k2, int* k3, int* k4) = 0;
    virtual int SetPlayerColor(int port, int k1, int k2, int k3, int k4) = 0;
    // 18, 19, 20: a channel's colours in its command-3 record (bytes 240 to 243; with the
    // flag byte 244 and the value byte 245).
    virtual int GetChannelColor(int login, int channel, int* k1, int* k2, int* k3, int* k4) = 0;
    virtual int SetChannelColor(int login, int channel, int k1, int k2, int k3, int k4) = 0;
    virtual int SetChannelColorEx(int login, int channel, int k1, int k2, int k3, int k4, int flag,
                                  int value) = 0;
    // 21: fluency level of a handle.
    virtual int AdjustFluency(int play, int level) = 0;
    // 22, 23: sound of a handle on; sound off.
    virtual int OpenSound(int play) = 0;
    virtual int CloseSound() = 0;
    // 24: snapshot of a handle's picture.
    virtual int CapturePicture(int play, const char* path) = 0;
    // 25: one PTZ command (the control's codes, translated).
    virtual int PTZControl(int login, int channel, int command, int value) = 0;
    // 26, 27: firmware upgrade: path under 260 bytes; progress reaches callback on the
    // library's thread.
    virtual int StartUpgrade(int login, const char* path, fUpgradeCallBack callback, void* user,
                             int* handle) = 0;
    virtual int StopUpgrade(int handle) = 0;
    // 28, 29, 30: talk with the device (captured audio sent, device audio played), its
    // format (type 0..3), its end.
    virtual int StartTalk(int login, int ignored, void* user, int* handle) = 0;
    virtual int SetTalkFormat(int login, int type, const SDK_TALKFORMAT* format) = 0;
    virtual int StopTalk(int handle) = 0;
    // 31, 32, 33: file search; *end is set when no file is left.
    virtual int FindFile(int login, int channel, int fileType, const SDK_TIME* from,
                         const SDK_TIME* to, int count, int* find) = 0;
    virtual int FindNextFile(int find, SDK_FILEINFO* info, bool* end) = 0;
    virtual int FindClose(int find) = 0;
    // 34, 35: playback of a file or a time range into window; a and b are the progress
    // callback and its user value.
    virtual int PlayBackByName(int login, const SDK_FILEINFO* info, HWND window,
                               fDownLoadPosCallBack a, void* b, int* play) = 0;
    virtual int PlayBackByTime(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                               HWND window, fDownLoadPosCallBack a, void* b, int* play) = 0;
    // 36 to 41: playback control.
    virtual int StopPlayBack(int play) = 0;
    virtual int PausePlayBack(int play, int pause) = 0;
    virtual int FastPlayBack(int play) = 0;
    virtual int SlowPlayBack(int play) = 0;
    virtual int NormalPlayBack(int play) = 0;
    virtual int StepPlayBack(int play, int step) = 0;
    // 42: position 0..1 (not used by the control).
    virtual int SetPlayPos(int play, float position) = 0;
    // 43: reserved; -1.
    virtual int Reserved43(int a, int b) = 0;
    // 44: the playback's current time and range; each output may be null.
    virtual int GetPlayPos(int play, SDK_TIME* current, SDK_TIME* start, SDK_TIME* end) = 0;
    // 45, 46, 47: as 22, 23, 24.
    virtual int OpenPlayBackSound(int play) = 0;
    virtual int ClosePlayBackSound() = 0;
    virtual int CapturePlayBackPicture(int play, const char* path) = 0;
    // 48, 49: download of a file or a range into path; a and b as in 34.
    virtual int DownloadByName(int login, const SDK_FILEINFO* info, const char* path,
                               fDownLoadPosCallBack a, void* b, int* handle) = 0;
    virtual int DownloadByTime(int login, int channel, int fileType, const SDK_TIME* from,
                               const SDK_TIME* to, const char* path, fDownLoadPosCallBack a,
                               void* b, int* handle) = 0;
    // 50: the download's total and done bytes.
    virtual int GetDownloadPos(int handle, int* first, int* second) = 0;
    // 51: stops a download; always 1.
    virtual int StopDownload(int handle) = 0;
    // 52 to 71: the V2 forms of 31 to 51 (the whole 204-byte file record).
    virtual int FindFileV2(int login, int channel, int fileType, const SDK_TIME* from,
                           const SDK_TIME* to, int count, int* find) = 0;
    virtual int FindNextFileV2(int find, SDK_FILEINFO* info, bool* end) = 0;
    virtual int FindCloseV2(int find) = 0;
    virtual int PlayBackByNameV2(int login, const SDK_FILEINFO* info, HWND window,
                                 fDownLoadPosCallBack a, void* b, int* play, fDataCallBack c,
                                 void* d) = 0;
    virtual int PlayBackByTimeV2(int login, int channel, const SDK_TIME* from, const SDK_TIME* to,
                                 HWND window, fDownLoadPosCallBack a, void* b, int* play,
                                 void* e) = 0;
    virtual int StopPlayBackV2(int play) = 0;
    virtual int PausePlayBackV2(int play, int pause) = 0;
    virtual int FastPlayBackV2(int play) = 0;
    virtual int SlowPlayBackV2(int play) = 0;
    virtual int NormalPlayBackV2(int play) = 0;
    virtual int StepPlayBackV2(int play, int step) = 0;
    virtual int SetPlayPosV2(int play, float position) = 0;
    virtual int Reserved64(int a, int b) = 0;
    virtual int OpenPlayBackSoundV2(int play) = 0;
    virtual int ClosePlayBackSoundV2() = 0;
    virtual int CapturePlayBackPictureV2(int play, const char* path) = 0;
    virtual int DownloadByNameV2(int login, const SDK_FILEINFO* info, const char* path,
                                 fDownLoadPosCallBack a, void* b, int* handle) = 0;
    virtual int DownloadByTimeV2(int login, int channel, int fileType, const SDK_TIME* from,
                                 const SDK_TIME* to, const char* path, fDownLoadPosCallBack a,
                                 void* b, int* handle) = 0;
    virtual int GetDownloadPosV2(int handle, int* first, int* second) = 0;
    virtual int StopDownloadV2(int handle) = 0;
    // 72: plays a local file on a player port into window.
    virtual int LocalOpenFile(int port, const char* path, HWND window) = 0;
    // 73 to 86: the local player: stop (closes and releases), pause, speed, single steps
    // (direction 1; any other plays on), position, file-end message, sound, snapshot, file
    // time, refresh.
    virtual int LocalStop(int port) = 0;
    virtual int LocalPause(int port, int pause) = 0;
    virtual int LocalFast(int port) = 0;
    virtual int LocalSlow(int port) = 0;
    virtual int LocalNormal(int port) = 0;
    virtual int LocalStep(int port, int direction) = 0;
    virtual int LocalSetPos(int port, float position) = 0;
    virtual int LocalGetPos(int port, float* position) = 0;
    virtual int LocalSetFileEndMsg(int port, HWND window, unsigned message) = 0;
    virtual int LocalPlaySound(int port) = 0;
    virtual int LocalStopSound() = 0;
    virtual int LocalCapturePicture(int port, const char* path) = 0;
    virtual int LocalGetFileTime(int port, int* value) = 0;
    virtual int LocalRefresh(int port) = 0;
    // 87: reserved; -1.
    virtual int Reserved87(int a, int b) = 0;
    // 88: the disconnect and reconnect callbacks Init hands to the library.
    virtual int SetInitParams(fDisConnect first, fHaveReConnect second) = 0;
    // 89, 90: a configuration record by command and channel (-1: all); wait 0 is 10000 ms.
    // input and reserved travel to the library on commands it passes straight through.
    virtual int GetDevConfig(int login, unsigned command, int channel, void* buffer, unsigned size,
                             unsigned* returned, int wait, intptr_t input, int reserved) = 0;
    virtual int SetDevConfig(int login, unsigned command, int channel, const void* buffer,
                             unsigned size, int wait) = 0;
    // 91: a device state record (types 4, 8, 15, 40).
    virtual int QueryDevState(int login, int type, void* buffer, int size, int* returned,
                              int wait) = 0;
    // 92: the device log of a type between the range record's times (84 bytes).
    virtual int QueryLog(int login, int type, void* buffer, int size, int* count, int filter,
                         const void* range, int rangeSize, int ignored) = 0;
    // 93: the device clock: operation 1 reads, 2 sets.
    virtual int DevTime(int operation, int login, SDK_TIME* time, int ignored) = 0;
    // 94, 95: the user table and its operations 0..6.
    virtual int QueryUserInfo(int login, void* buffer, int ignored) = 0;
    virtual int OperateUserInfo(int login, int operation, const void* record, const void* second,
                                int ignored) = 0;
    // 96, 97: reboot; restore defaults (mask -1: everything).
    virtual int RebootDevice(int login) = 0;
    virtual int ResetDefault(int login, int mask) = 0;
    // 98: the drawing callback after each picture (process-wide).
    virtual int SetNotifyCallBack(fDrawCallBack callback, void* user) = 0;
    // 99, 100, 101: configuration files of the device.
    virtual int ExportConfigFile(int login, int area, const char* path, int c, int d,
                                 int* handle) = 0;
    virtual int CloseConfigFile(int handle) = 0;
    virtual int ImportConfigFile(int login, const char* path, int b, int c, int* handle, int e) = 0;
    // 102: reserved; -1.
    virtual int Reserved102(int a) = 0;
    // 103: a disk operation; operation 2 passes the address of a disk control record.
    virtual int DiskControl(int login, int operation, intptr_t parameter, int ignored) = 0;
    // 104 to 107: alarm inputs and outputs, recording modes.
    virtual int QueryAlarmIOState(int login, int type, void* buffer, int size, int* returned,
                                  int ignored) = 0;
    virtual int SetAlarmIOState(int login, int type, const void* buffer, int size) = 0;
    virtual int QueryRecordState(int login, void* buffer, int size, int* returned, int ignored) = 0;
    virtual int SetRecordState(int login, const void* buffer, int size) = 0;
    // 108: the packet callback of a live handle.
    virtual int SetRealDataCallBack(int play, fRealDataCallBackEx callback, void* user,
                                    int flag) = 0;
    // 109: an extended PTZ command (presets, tours, patterns; translated).
    virtual int PTZControlEx(int login, int channel, int command, int b, int c, int d, int e) = 0;
    // 110: bytes per second a handle receives.
    virtual int GetBitRate(int login, int play, int* rate) = 0;
    // 111, 112: a user's lock state; unlock (names under 1024 bytes).
    virtual int GetUserLockState(int login, const char* name, int* locked) = 0;
    virtual int UnlockUser(int login, const char* name) = 0;
    // 113: the channel names and their number.
    virtual int GetEncodeInfo(int login, void* buffer, int size, int* returned, int ignored) = 0;
    // 114: the disks' work modes (128 bytes).
    virtual int QueryDiskState(int login, void* buffer, int ignored) = 0;
    // 115: an ability record by type.
    virtual int QueryDevAbility(int login, int type, void* buffer, int size, int* returned,
                                int wait) = 0;
    // 116 to 120: reserved; 1.
    virtual int Reserved116(int a, int b, int c) = 0;
    virtual int Reserved117(int a, int b, int c, int d) = 0;
    virtual int Reserved118(int a, int b, int c) = 0;
    virtual int Reserved119(int a, int b, int c, int d) = 0;
    virtual int Reserved120(int a, int b, int c) = 0;
    // 121: an option of a live (kind 1) or playback (kind 2) handle; the library's result.
    virtual int SetPlayOption(int play, int kind, int option, void* value) = 0;
    // 122, 123: an option and the draw callback of a player port; the player's result.
    virtual int LocalSetOption(int port, int option, void* value) = 0;
    virtual int LocalSetDrawCallBack(int port, QXP_DRAWFUN callback, void* user) = 0;
    // 124: reserved; 1.
    virtual int Reserved124(int a, int b, int c) = 0;
    // 125: does nothing; 1.
    virtual int SetDisplayRegion(int handle, int a, int b, const RECT* region, int enable) = 0;
    // 126: reserved; 1.
    virtual int Reserved126(int a, int b, int c) = 0;
    // 127: the shown part of a player port's picture; the player's result.
    virtual int LocalSetDisplayRegion(int port, unsigned region, void* reserved, const RECT* rect,
                                      int enable) = 0;
    // 128: the player's ordinal-40 export (the port's picture size); its result.
    virtual int LocalPassThrough128(int port, int* width, int* height) = 0;
};
