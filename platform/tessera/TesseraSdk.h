#pragma once

// libtessera stand-in: the device SDK as the device client library and the browser control's
// adapter call it. Each login is one TCP connection to the device's SDK port (the device
// simulator tools/devsim speaks the other side); requests wait for their reply with a finite
// time-out, and one reader thread per login delivers replies, stream data, alarms and the
// disconnect notice. A login whose connection is lost is logged in again every
// "reconnect.interval.ms" while the device answers.
//
// Threads: every function may be called from any thread. Data, talk, download-position and
// message callbacks run on the login's reader thread; the disconnect callback runs there as
// well, upgrade progress too; the reconnect callback runs on the library's reconnect thread.
// Locally captured talk audio (kind 0) is delivered on the capture thread. Live and playback
// streams are decoded and shown on their playcore channel's thread. No library lock is held while a
// callback runs, so a callback may call back into the library (except SDK_Cleanup and a stop of its
// own stream, which wait for that thread).
//
// Results: handles are positive 32-bit integers, 0 = failure. Functions with a BOOL-like
// result return 1 for success and 0 for failure; SDK_GetLastError then names the reason
// (SDK_ERR_*, per calling thread). Time-outs are milliseconds; a negative time-out ("wait
// forever") waits SDK_DEFAULT_WAIT_MS. A window handle given to live or playback functions is
// a platform/mfc window: the stream is decoded (playcore) and shown in it; a null window
// decodes without showing. The data callbacks still get the raw device frames.

#include <stddef.h>
#include <stdint.h>

#include "platform/tessera/TesseraExport.h"
#include "platform/tessera/TesseraTypes.h"

// A default argument for C++ callers (C callers pass every argument).
#ifdef __cplusplus
#define SDK_DEFAULT_ARG(value) = value
#else
#define SDK_DEFAULT_ARG(value)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- library ----

// Initialises the library; disconnect notices go to cb (may be null). 1 ok.
TESSERA_API int32_t SDK_Init(fDisConnect cb, void* user);
// Closes every login and stream, joins the library's threads. Call once at the end.
TESSERA_API void SDK_Cleanup(void);
// Sets the callback of logins that were lost and are logged in again (null clears it). 1 ok.
TESSERA_API int32_t SDK_SetReconnectCallBack(fHaveReConnect cb, void* user);
// Sets the one process-wide device message callback (null clears it). 1 ok.
TESSERA_API int32_t SDK_SetMessageCallBack(fMessageCallBack cb, void* user);
// Sets the one process-wide drawing callback, run after each picture a live or playback
// handle shows (null clears it). 1 ok.
TESSERA_API int32_t SDK_SetNotifyCallBack(fDrawCallBack cb, void* user);
// Last error of the calling thread (SDK_ERR_*).
TESSERA_API int32_t SDK_GetLastError(void);
// Library version, 0xMMmmpppp.
TESSERA_API uint32_t SDK_GetSDKVersion(void);
// Network parameters for the logins that follow: the connect time-out (connectTimeMs > 0) is
// used, the rest is kept. 1 ok.
TESSERA_API int32_t SDK_SetNetParam(const SDK_NETPARAM* param);

// ---- login ----

// Connects to ip:port and logs in; fills info when not null; *error (may be null) gets the
// SDK_ERR_* code on failure. loginMode and reserved are ignored. Login id, 0 = failure.
TESSERA_API int32_t SDK_Login(const char* ip, uint16_t port, const char* user, const char* password,
                              SDK_DEVICEINFO* info, int32_t* error, int32_t loginMode,
                              void* reserved);
// Ends the login and every stream of it (also a lost one: its reconnecting stops). 1 ok, 0
// unknown login.
TESSERA_API int32_t SDK_Logout(int32_t loginId);
// Asks the device to send its alarm messages to the message callback (again after a
// reconnect). 1 ok.
TESSERA_API int32_t SDK_StartListen(int32_t loginId);
// Stops the alarm messages. 1 ok.
TESSERA_API int32_t SDK_StopListen(int32_t loginId);

// ---- configuration and device state ----

// Reads the device's record of (command, channel) into buf (size len); *retLen (may be null)
// gets the record's length. A record larger than len fails with SDK_ERR_BUFFER_SMALL.
// input/inputLen: a request block sent with the read (input 0: none; then buf may be null
// for a command that answers nothing). 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetDevConfig(int32_t loginId, uint32_t command, int32_t channel, void* buf,
                                     int32_t len, int32_t* retLen, int32_t waitMs, intptr_t input,
                                     int32_t inputLen);
// Writes the record of (command, channel). 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetDevConfig(int32_t loginId, uint32_t command, int32_t channel,
                                     const void* buf, int32_t len, int32_t waitMs);
// Asks ability `type` (SDK_ABILITY_VERSION answers the version text) into out (size bytes);
// *retLen (may be null) gets the answer's length. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryAbility(int32_t loginId, int32_t type, void* out, int32_t size,
                                     int32_t* retLen, int32_t waitMs);
// Reads device state `type` into out (size bytes); *retLen gets its length. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryDevInfo(int32_t loginId, int32_t type, void* out, int32_t size,
                                     int32_t* retLen, int32_t waitMs);
// Sets the device clock. 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetDevTime(int32_t loginId, const SDK_TIME* time);
// Reads the device clock. 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetDevTime(int32_t loginId, SDK_TIME* time,
                                   int32_t waitMs SDK_DEFAULT_ARG(SDK_DEFAULT_WAIT_MS));
// Restores defaults: mask SDK_RESET_ALL clears every stored record, 0 clears nothing.
// 1 ok, 0 failure.
TESSERA_API int32_t SDK_ResetDefault(int32_t loginId, uint32_t mask);
// Restarts the device (its connections end; the login is logged in again). 1 ok.
TESSERA_API int32_t SDK_RebootDevice(int32_t loginId);
// Reads the device log of `type` (0..8) between from and to with filter into buf; *count
// gets the bytes read. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryLog(int32_t loginId, int32_t type, void* buf, int32_t size,
                                 int32_t* count, int32_t filter, const SDK_TIME* from,
                                 const SDK_TIME* to, int32_t waitMs);
// Reads the user table (SDK_USERINFO_SIZE bytes) into buf. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryUserInfo(int32_t loginId, void* buf, int32_t waitMs);
// One user-table operation (0..SDK_USER_OP_LAST) with its record and, for 2, 5 and 6, the
// second record (else ignored; may be null). 1 ok, 0 failure.
TESSERA_API int32_t SDK_OperateUserInfo(int32_t loginId, int32_t operation, const void* record,
                                        const void* second, int32_t waitMs);
// *locked (one byte) = nonzero when the device locked the user out. 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetUserLockState(int32_t loginId, const char* user, uint8_t* locked);
// Lifts the lock of a user. 1 ok, 0 failure.
TESSERA_API int32_t SDK_UnlockUser(int32_t loginId, const char* user);
// Reads the channel names (SDK_CHANNEL_NAME_SIZE bytes each) into buf; *count gets their
// number. 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetEncodeInfo(int32_t loginId, void* buf, int32_t size, int32_t* count,
                                      int32_t waitMs);
// Reads the disk work modes (SDK_DISKSTATE_SIZE bytes) into buf. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryDiskState(int32_t loginId, void* buf, int32_t waitMs);
// One disk operation with its parameter. Operation SDK_DISK_CONTROL_RECORD takes, as the
// parameter, the address of a disk control record (u32 record size first, then the size's
// bytes; at most SDK_DISK_CONTROL_RECORD_MAX), which goes to the device whole; every other
// operation sends the parameter as a 32-bit value. 1 ok, 0 failure.
TESSERA_API int32_t SDK_DiskControl(int32_t loginId, int32_t operation, intptr_t parameter,
                                    int32_t waitMs);
// Reads the alarm input/output state of `type` into buf; *retLen gets its length, for the
// alarm-output state (type 2, 4-byte entries) and modes (type 7, 32-byte entries) their count.
TESSERA_API int32_t SDK_QueryAlarmIOState(int32_t loginId, int32_t type, void* buf, int32_t size,
                                          int32_t* retLen, int32_t waitMs);
// Sets the alarm input/output state of `type`. 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetAlarmIOState(int32_t loginId, int32_t type, const void* buf,
                                        int32_t size);
// Reads the recording modes of the channels into buf; *retLen gets their length.
TESSERA_API int32_t SDK_QueryRecordState(int32_t loginId, void* buf, int32_t size, int32_t* retLen,
                                         int32_t waitMs);
// Sets the recording modes of the channels. 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetRecordState(int32_t loginId, const void* buf, int32_t size);
// Exports the configuration of `area` into the local file `path`. Handle for
// SDK_CloseConfigFile, 0 = failure. c and d are ignored.
TESSERA_API int32_t SDK_ExportConfigFile(int32_t loginId, int32_t area, const char* path, int32_t c,
                                         int32_t d);
// Imports the configuration file `path` into the device. Handle, 0 = failure. b, c and e are
// ignored.
TESSERA_API int32_t SDK_ImportConfigFile(int32_t loginId, const char* path, int32_t b, int32_t c,
                                         int32_t e);
// Releases an export or import handle. 1 ok, 0 unknown handle.
TESSERA_API int32_t SDK_CloseConfigFile(int32_t handle);

// ---- live video ----

// Frames a play handle may hold before showing: handle 0 sets the count for the handles
// opened later; 1..50 frames (fewer frames: less delay). 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetPlayBufNum(int32_t playHandle, int32_t frames);
// Starts live video of channel (streamType 2 main, 3 sub). window is opaque, may be null.
// user is kept. Play handle, 0 = failure.
TESSERA_API int32_t SDK_RealPlay(int32_t loginId, int32_t channel, void* window, int32_t streamType,
                                 int32_t user);
// Stops live video; waits for a callback of this handle that is running. 1 ok.
TESSERA_API int32_t SDK_StopRealPlay(int32_t playHandle);
// Sets (or with null clears) the raw data callback of a live handle. 1 ok.
TESSERA_API int32_t SDK_SetRealDataCB(int32_t playHandle, fRealDataCallBack cb, void* user);
// Sets (or with null clears) the packet callback of a live handle: video packets (with the
// frame information), audio packets, the stream description. flag is kept. 1 ok.
TESSERA_API int32_t SDK_SetRealDataCallBack(int32_t playHandle, fRealDataCallBackEx cb, void* user,
                                            int32_t flag);
// Appends the live stream to file from now on (created/truncated). 1 ok, 0 failure.
TESSERA_API int32_t SDK_SaveRealData(int32_t playHandle, const char* file);
// Stops SDK_SaveRealData. 1 ok, 0 when not recording.
TESSERA_API int32_t SDK_StopSaveRealData(int32_t playHandle);
// Writes the last decoded picture of a live or playback handle to file: JPEG when the name
// ends in .jpg or .jpeg, else a 24-bit BMP. 1 ok, 0 none decoded yet or not writable.
TESSERA_API int32_t SDK_CapturePicture(int32_t playHandle, const char* file);
// Starts sound output of a play handle (SDL audio); the handle that had sound stops. 1 ok.
TESSERA_API int32_t SDK_OpenSound(int32_t playHandle);
// Stops sound output. 1 ok, 0 when none was open.
TESSERA_API int32_t SDK_CloseSound(void);
// Sets an option (SDK_PLAYOPT_*) of a live (kind 1) or playback (kind 2) handle. 1 ok, 0
// failure (also for an option the handle's kind does not take).
TESSERA_API int32_t SDK_SetPlayOption(int32_t playHandle, int32_t kind, int32_t option,
                                      void* value);
// Sets how many frames a handle may hold before showing: level 0 (smoothest) .. 6 (lowest
// delay). 1 ok, 0 for another level or handle.
TESSERA_API int32_t SDK_AdjustFluency(int32_t playHandle, int32_t level);
// The picture settings of a live handle's channel on the device: brightness, contrast,
// saturation, hue, 0..255 each (128 after start). 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetVideoEffect(int32_t playHandle, uint8_t* brightness, uint8_t* contrast,
                                       uint8_t* saturation, uint8_t* hue);
TESSERA_API int32_t SDK_SetVideoEffect(int32_t playHandle, int32_t brightness, int32_t contrast,
                                       int32_t saturation, int32_t hue);
// Bytes per second a live or playback handle received over the last two seconds; -1 for an
// unknown handle. loginId is not checked.
TESSERA_API int32_t SDK_GetBitRate(int32_t loginId, int32_t playHandle);

// ---- PTZ ----

// One PTZ action of channel: code (0..3 up/down/left/right, 4/5 zoom, 6..9 diagonals, 10..14
// focus, iris and light), a speed or value, stop 1 ends a running movement. 1 ok.
TESSERA_API int32_t SDK_PTZControl(int32_t loginId, int32_t channel, int32_t code, int32_t value,
                                   int32_t stop);
// One extended PTZ action (presets, tours, patterns, scans, positions) with four parameters.
TESSERA_API int32_t SDK_PTZControlEx(int32_t loginId, int32_t channel, int32_t code, int32_t p1,
                                     int32_t p2, int32_t p3, int32_t p4);

// ---- remote files, playback, download ----

// Starts a file search of channel/fileType between from and to; cardId, isTime ignored.
// Search handle, 0 = failure.
TESSERA_API int32_t SDK_FindFile(int32_t loginId, int32_t channel, int32_t fileType,
                                 const char* cardId, const SDK_TIME* from, const SDK_TIME* to,
                                 int32_t isTime, int32_t waitMs);
// Next found file (the whole 204-byte record): 1 filled, 0 no more, -1 bad handle.
TESSERA_API int32_t SDK_FindNextFile(int32_t findHandle, SDK_FILEINFO* info);
// Releases a search handle. 1 ok.
TESSERA_API int32_t SDK_FindClose(int32_t findHandle);
// Plays back channel between from and to. posCb/posUser get progress, dataCb/dataUser the
// stream; each may be null. Play handle, 0 = failure.
TESSERA_API int32_t SDK_PlayBackByTime(int32_t loginId, int32_t channel, const SDK_TIME* from,
                                       const SDK_TIME* to, void* window, fDownLoadPosCallBack posCb,
                                       void* posUser, fDataCallBack dataCb, int32_t streamType,
                                       void* dataUser);
// Plays back the file a search found (its channel and time range). Play handle, 0 = failure.
TESSERA_API int32_t SDK_PlayBackByName(int32_t loginId, const SDK_FILEINFO* file, void* window,
                                       fDownLoadPosCallBack posCb, void* posUser,
                                       fDataCallBack dataCb, void* dataUser);
// Stops a playback. 1 ok.
TESSERA_API int32_t SDK_StopPlayBack(int32_t playHandle);
// Back to speed 1, resumed. 1 ok.
TESSERA_API int32_t SDK_NormalPlayBack(int32_t playHandle);
// step 1: pauses and shows the next frame; any other value: back to normal play. 1 ok.
TESSERA_API int32_t SDK_StepPlayBack(int32_t playHandle, int32_t step);
// Pauses (1) or resumes (0) a playback. 1 ok.
TESSERA_API int32_t SDK_PausePlayBack(int32_t playHandle, int32_t pause);
// Doubles the playback speed (at most 8x). 1 ok.
TESSERA_API int32_t SDK_FastPlayBack(int32_t playHandle);
// Halves the playback speed (at least 1/8x). 1 ok.
TESSERA_API int32_t SDK_SlowPlayBack(int32_t playHandle);
// Moves a playback to offsetTime seconds (when >= 0) or offsetByte bytes. 1 ok.
TESSERA_API int32_t SDK_SetPlayPos(int32_t playHandle, int32_t offsetTime, uint32_t offsetByte);
// Seconds of a playback played so far (0 for an unknown handle).
TESSERA_API uint32_t SDK_GetPlayedTime(int32_t playHandle);
// The time of the picture a playback shows now and its range; each output may be null.
// 1 ok, 0 before the first key frame or for an unknown handle.
TESSERA_API int32_t SDK_GetPlayPos(int32_t playHandle, SDK_TIME* current, SDK_TIME* start,
                                   SDK_TIME* end);
// Downloads channel's recording between from and to into file. Download handle, 0 = failure.
TESSERA_API int32_t SDK_DownloadByTime(int32_t loginId, int32_t channel, int32_t fileType,
                                       const SDK_TIME* from, const SDK_TIME* to, const char* file,
                                       fDownLoadPosCallBack cb, void* user);
// Downloads the file a search found into the local file `path`. Download handle, 0 = failure.
TESSERA_API int32_t SDK_DownloadByName(int32_t loginId, const SDK_FILEINFO* file, const char* path,
                                       fDownLoadPosCallBack cb, void* user);
// Bytes of a download: *total (0 until the device announced it) and *done. 1 ok, 0 unknown.
TESSERA_API int32_t SDK_GetDownloadPos(int32_t downloadHandle, int32_t* total, int32_t* done);
// Stops a download and closes its file. 1 ok, 0 unknown handle.
TESSERA_API int32_t SDK_StopDownload(int32_t downloadHandle);

// ---- talk and audio ----

// Sets the talk audio format (type 0..3) of a login for the talks that follow. 1 ok.
TESSERA_API int32_t SDK_SetTalkFormat(int32_t loginId, int32_t type, const SDK_TALKFORMAT* format);
// Starts talk; device audio arrives at cb with kind 1, local capture with kind 0. Talk handle.
TESSERA_API int32_t SDK_StartTalk(int32_t loginId, fAudioDataCallBack cb, void* user);
// Sends captured audio to the device. Bytes sent, -1 failure.
TESSERA_API int32_t SDK_TalkSendData(int32_t talkHandle, const char* data, int32_t len);
// Stops talk. 1 ok.
TESSERA_API int32_t SDK_StopTalk(int32_t talkHandle);
// Starts local capture: 20 ms blocks of silence go to every talk callback with kind 0.
// 0 when capture is switched off (option "audio.capture" = "0"). 1 ok.
TESSERA_API int32_t SDK_StartAudioCapture(void);
// Stops local capture. 1 ok.
TESSERA_API int32_t SDK_StopAudioCapture(void);
// Plays device audio (counted only). 1 ok, 0 for null data.
TESSERA_API int32_t SDK_AudioDecode(const char* data, int32_t len);

// ---- firmware upgrade ----

// Prepares sending the firmware file `path` to the device; progress goes to cb on the
// login's reader thread. Upgrade handle, 0 = failure (unknown login, unreadable file).
TESSERA_API int32_t SDK_StartUpgrade(int32_t loginId, const char* path, fUpgradeCallBack cb,
                                     void* user);
// Starts sending. 1 ok, 0 failure (the handle stays until SDK_CloseUpgrade).
TESSERA_API int32_t SDK_BeginUpgrade(int32_t upgradeHandle);
// Stops sending (the device drops what it received) and releases the handle; no callback of
// it runs afterwards. 1 ok, 0 unknown handle.
TESSERA_API int32_t SDK_CloseUpgrade(int32_t upgradeHandle);

// ---- stand-in extensions ----

// Generic request: sends operation `command` for channel with in/inLen and copies the answer
// into out (size outSize; *outLen, may be null, gets the answer's length). The device keeps
// every unknown command as a record per (command, channel): a request with data stores it,
// one without returns it. 1 ok, 0 failure.
TESSERA_API int32_t TESSERA_Transact(int32_t loginId, uint32_t command, int32_t channel,
                                     const void* in, uint32_t inLen, void* out, uint32_t outSize,
                                     uint32_t* outLen, int32_t waitMs);
// Stand-in options: "audio.capture" ("1" default, "0" makes SDK_StartAudioCapture fail),
// "connect.timeout.ms" (2000), "reconnect.interval.ms" (5000), "call.journal" ("1" records
// every exported call, "0" stops and forgets). 1 ok, 0 unknown key or bad value.
TESSERA_API int32_t TESSERA_SetOption(const char* key, const char* value);
// The oldest journalled call not yet read: "SDK_Name arg=value ..." (scalars in decimal,
// pointers "null"/"ptr", texts quoted, records "size:digest", times "Y-M-DTh:m:s"; never a
// password). Copies it NUL-terminated (cut to size - 1) and returns its length; 0 when none.
TESSERA_API int32_t TESSERA_NextCall(char* line, uint32_t size);
// Counters for tests: "audio.decoded" bytes given to SDK_AudioDecode, "talk.sent" bytes sent
// by SDK_TalkSendData, "logins" open logins, "reconnects" logins logged in again. -1
// unknown key.
TESSERA_API int64_t TESSERA_GetCounter(const char* key);
// Counters of a live or playback handle's decoding: "decoded", "presented", "dropped"
// pictures, "width" and "height" of the last one, "audio.samples" decoded, "audio.played"
// bytes given to the sound device, "second.presented" pictures of the second view. -1
// unknown handle or key.
TESSERA_API int64_t TESSERA_GetPlayCounter(int32_t playHandle, const char* key);

#ifdef __cplusplus
}
#endif
