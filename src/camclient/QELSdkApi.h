#pragma once

// camclient's exported functions. Device search, configuration over the
// search channel and firmware upgrade are camclient's own protocols; login,
// configuration, live video, playback, download and talk are handed to the
// device SDK (libtessera). Results are the SDK's where said (handles, 0 =
// failure; 1 = success), otherwise 0 / -1 and camclient's own codes.
//
// Threads: every function may be called from any thread. Search callbacks run
// on camclient's receiver threads, upgrade callbacks on the upgrade's thread,
// talk and message callbacks on the SDK's threads. A function that sends
// nothing never reports success: it returns -1 (noted below).

#include <stdint.h>

#include "camclient/CamclientExport.h"
#include "camclient/QELSdkTypes.h"
#include "platform/tessera/TesseraSdk.h"

extern "C" {

// Configuration over the search channel of the current search mode: 0, -101
// no matching reply in time, -1 exchange not run, -1002 unknown cmd, -1003 null
// id, wrong buffer, or no room for the MAC digits in the device number.
CAMCLIENT_API int QELSDK_AdvDeviceConfig(const uint16_t id[2], int cmd, const void* in, int inLen,
                                         void* out, int outLen, int timeoutMs);
// Broadcast audio is not supported: sends nothing, returns -1.
CAMCLIENT_API int QELSDK_AudioSendDataToBroadcast(int handle, const char* data, int len);
// Broadcast audio is not supported: sends nothing, returns -1.
CAMCLIENT_API int QELSDK_AudioStartBroadcast(int loginId, int value);
// Opens the sound of a play handle; returns 1.
CAMCLIENT_API int QELSDK_AudioStartPlay(int playHandle);
// Starts two-way talk; talk handle, 0 when either half fails. format is not read.
CAMCLIENT_API int QELSDK_AudioStartTalk(int loginId, const void* format);
// Does nothing (broadcast audio is not supported).
CAMCLIENT_API void QELSDK_AudioStopBroadcast(int handle);
// Closes the live-video sound; the SDK's result.
CAMCLIENT_API int QELSDK_AudioStopPlay(int playHandle);
// Stops local capture and the talk; the SDK's result.
CAMCLIENT_API int QELSDK_AudioStopTalk(int talkHandle);
// Saves the last picture of a play handle: 0 ok, -1 failure.
CAMCLIENT_API int QELSDK_CapturePicture(int playHandle, const char* file, int type);
// Sends nothing and returns 0: the Wi-Fi measurement works when the device
// starts its own client; the request is not forwarded.
CAMCLIENT_API int QELSDK_CheckBandwidth(const void* request, int a, int b, int c);
// Does nothing; returns 0.
CAMCLIENT_API int QELSDK_CloseAlarmChan(int handle);
// Deletes the relay mapping, stops the timer, stops and joins (bounded) the
// search and upgrade threads, cleans up the SDK and SDL. Call once at the end.
CAMCLIENT_API void QELSDK_Destroy(void);
// cmd 0xC002 restores all defaults and returns the SDK's result (1 ok, 0
// failure); every other cmd (the calibrations 0xC003/0xC004 among them) sends
// nothing and returns -1.
CAMCLIENT_API int QELSDK_DeviceCtrl(int loginId, int cmd, int channel, void* buf, int len, int a,
                                    int b);
// Downloads recordings between two times into file; download handle, 0 = failure.
CAMCLIENT_API int QELSDK_DownloadByTime(int loginId, int channel, int type, const char* file,
                                        SDK_TIME from, SDK_TIME to);
// Lists at most max recorded files into list and *count; search handle, 0 = failure.
CAMCLIENT_API int QELSDK_FindFileByTime(int loginId, const QELSDK::qel_FINDCOND* cond,
                                        QELSDK::qel_FILEINFO* list, int max, int* count, int type);
// Firmware upgrade. -1 null target or path. The target and file are checked
// first: -1 port 0, -2 empty path, -3 file missing or empty (no callback in
// these cases, also with a callback). With cb: the upgrade runs on a thread of
// its own, progress arrives through cb, 0 is returned at once. Without cb: it
// runs on the caller's thread; 0 finished, -1 failed.
CAMCLIENT_API int QELSDK_FirewareUpgrade(const QELSDK::qel_IPCAMIFNO* target, const char* path,
                                         fUpgradeProgressCallBack cb, unsigned cbArg, void* user);
// cmd 260 reads the SDK's command 231 and returns the SDK's result (1 ok);
// every other cmd sends nothing and returns -1 (buf untouched).
CAMCLIENT_API int QELSDK_GetDeviceConfig(int loginId, int cmd, int channel, void* buf, int len,
                                         int* retLen);
// Download progress in percent; -1 when the SDK fails or the total is not yet known.
CAMCLIENT_API int QELSDK_GetDownloadPos(int handle);
// Last error camclient's own operations recorded (search-channel, upgrade,
// login and not-supported results); 0 when none.
CAMCLIENT_API int QELSDK_GetLastError(void);
// Initialises SDL, the manager's timer, the relay client and the SDK; returns
// the SDK's reconnect set-up result (1 ok).
CAMCLIENT_API int QELSDK_Init(void);
// Logs in; a non-IPv4 address is a device UID reached through the relay.
// Login id, 0 = failure. Records the reason for QELSDK_GetLastError: 0 on
// success, -101 connection failed or timed out (or the UID unmapped), -32010
// account or password refused, -1 otherwise.
CAMCLIENT_API int QELSDK_Login(const char* address, int port, const char* user,
                               const char* password);
// Ends a login.
CAMCLIENT_API void QELSDK_Logout(int loginId);
// PTZ is not supported: sends nothing, returns -1.
CAMCLIENT_API int QELSDK_PTZControl(int loginId, int channel, int cmd, int reserved, int speed,
                                    int stop);
// Playback control by cmd (1 resume, 2 pause, 3 fast, 4 slow, 6 position,
// 7 played time into out when *outLen is 8); the SDK's result, 1 for cmd 7.
CAMCLIENT_API int QELSDK_PlayBackControl(int playHandle, int channel, int cmd, const int* in,
                                         int inLen, void* out, int* outLen);
// Plays back recordings between two times; play handle, 0 = failure.
CAMCLIENT_API int QELSDK_PlaybackByTime(int loginId, int channel, int streamType, void* window,
                                        SDK_TIME from, SDK_TIME to);
// Software version text of the device into out; the SDK's result (1 ok).
CAMCLIENT_API int QELSDK_QueryDevVersion(int loginId, void* out, int size);
// Text-probe search on a thread of its own; returns at once.
CAMCLIENT_API void QELSDK_SearchDevices(fSearchDevicesCallBack cb, void* user, unsigned timeoutMs);
// Multicast packet search (search mode 3 afterwards); returns at once.
CAMCLIENT_API void QELSDK_SearchDevices_V2(fSearchDevicesExCallBack cb, void* user,
                                           unsigned timeoutMs);
// Broadcast packet search (search mode 4 afterwards); returns at once.
CAMCLIENT_API void QELSDK_SearchDevices_V3(fSearchDevicesExCallBack cb, void* user,
                                           unsigned timeoutMs);
// Sets the SDK's message callback; the SDK's result.
CAMCLIENT_API int QELSDK_SetAlarmMessageCallBack(fMessageCallBack cb, void* user);
// Does nothing.
CAMCLIENT_API void QELSDK_SetConnectTime(int waitMs, int tryTimes);
// Sets the device clock; the SDK's result (1 ok, 0 failure).
CAMCLIENT_API int QELSDK_SetDTime(int loginId, const QELSDK::qel_TIME* time, int size);
// cmd 260 writes the SDK's command 231 and returns the SDK's result (1 ok);
// every other cmd sends nothing and returns -1.
CAMCLIENT_API int QELSDK_SetDeviceConfig(int loginId, int cmd, int channel, const void* buf,
                                         int len);
// Local adapter address of the searches (null stores "0.0.0.0", any).
CAMCLIENT_API void QELSDK_SetLocalNicAddr(const char* address);
// Does nothing; returns 0 (no alarm channel handle).
CAMCLIENT_API int QELSDK_SetupAlarmChan(int loginId, int value);
// Starts the device's alarm messages; the SDK's result.
CAMCLIENT_API int QELSDK_StartListen(int loginId);
// Stops a download: 0 ok, -1 failure.
CAMCLIENT_API int QELSDK_StopDownload(int handle);
// Stops a playback; the SDK's result.
CAMCLIENT_API int QELSDK_StopPlayback(int playHandle);
// "V1.0.001 build <Mmm dd yyyy> <hh:mm:ss>", built once; the same pointer every time.
CAMCLIENT_API const char* QELSDK_Version(void);
// Starts live video (sub stream when subStream is not 0); play handle, 0 = failure.
CAMCLIENT_API int QELSDK_VideoRealPlay(int loginId, int channel, int reserved, int subStream,
                                       void* window, int reserved2, int reserved3);
// Records the live stream into file: 0 ok, -1 failure.
CAMCLIENT_API int QELSDK_VideoRealRecord(int playHandle, const char* file, int type);
// Stops live video; the SDK's result.
CAMCLIENT_API int QELSDK_VideoStopRealPlay(int playHandle);
// Stops recording: 0 ok, -1 failure.
CAMCLIENT_API int QELSDK_VideoStopRealRecord(int playHandle);

}  // extern "C"
