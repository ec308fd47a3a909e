#pragma once

// libtessera stand-in: the device SDK as the device client library and the browser control's
// adapter call it. Each login is one TCP connection to the device's SDK port (the device
// simulator tools/devsim speaks the other side); requests wait for their reply with a finite
// time-out, and one reader thread per login delivers replies, stream data, alarms and the
// disconnect notice.
//
// Threads: every function may be called from any thread. Data, talk, download-position and
// message callbacks run on the login's reader thread; the disconnect callback runs there as
// well. Locally captured talk audio (kind 0) is delivered on the capture thread. Live and
// playback streams are decoded and shown on their playcore channel's thread. No library
// lock is held while a callback runs, so a callback may call back into the library (except
// SDK_Cleanup and a stop of its own stream, which wait for that thread).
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

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

// Date and time: six signed 32-bit values year, month, day, hour, minute, second.
typedef struct SDK_TIME {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
} SDK_TIME;

// Device information filled by SDK_Login (53 bytes).
typedef struct SDK_DEVICEINFO {
    char serialNumber[16];  // device serial text, NUL-terminated
    char reserved1[16];
    char reserved2[16];    // byte 47 is always 0 on return
    uint8_t alarmInputs;   // 48
    uint8_t alarmOutputs;  // 49
    uint8_t disks;         // 50
    uint8_t deviceType;    // 51
    uint8_t channels;      // 52: number of video channels
} SDK_DEVICEINFO;

// One recorded file found by SDK_FindFile / SDK_FindNextFile (196 bytes).
typedef struct SDK_FILEINFO {
    uint32_t channel;       // 0: counted from 0
    char fileName[128];     // 4: NUL-terminated
    uint32_t frameNum;      // 132
    SDK_TIME startTime;     // 136
    SDK_TIME endTime;       // 160
    uint32_t fileSize;      // 184: bytes
    uint32_t driveNo;       // 188
    uint32_t startCluster;  // 192
} SDK_FILEINFO;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(SDK_TIME) == 24, "SDK_TIME is 24 bytes");
static_assert(sizeof(SDK_DEVICEINFO) == 53, "SDK_DEVICEINFO is 53 bytes");
static_assert(offsetof(SDK_DEVICEINFO, channels) == 52, "channel count at 52");
static_assert(sizeof(SDK_FILEINFO) == 196, "SDK_FILEINFO is 196 bytes");
static_assert(offsetof(SDK_FILEINFO, fileName) == 4, "file name at 4");
static_assert(offsetof(SDK_FILEINFO, frameNum) == 132, "u32 at 132");
static_assert(offsetof(SDK_FILEINFO, startTime) == 136, "start time at 136");
static_assert(offsetof(SDK_FILEINFO, endTime) == 160, "end time at 160");
#endif

// Wait used wherever a caller asks for "no limit" (negative time-out).
#define SDK_DEFAULT_WAIT_MS 10000

// Error codes of SDK_GetLastError.
#define SDK_ERR_NONE 0
#define SDK_ERR_NOT_INIT 1       // SDK_Init not called
#define SDK_ERR_BAD_ARGUMENT 2   // null pointer, bad size or unknown handle
#define SDK_ERR_CONNECT 3        // TCP connect to the device failed
#define SDK_ERR_TIMEOUT 4        // no reply in time
#define SDK_ERR_PASSWORD 5       // login refused: wrong user or password
#define SDK_ERR_DISCONNECTED 6   // the login's connection is gone
#define SDK_ERR_DEVICE 7         // the device answered with an error status
#define SDK_ERR_NOT_SUPPORTED 8  // the device does not know the operation
#define SDK_ERR_BUFFER_SMALL 9   // the answer does not fit the caller's buffer
#define SDK_ERR_NO_DEVICE 10     // audio capture or sound output not available

// Message types of the message callback. Alarm types carry 32 bytes, one per channel or
// input (1 = active); SDK_MSG_DISK_FULL carries one byte.
#define SDK_MSG_ALARM_INPUT 0x2101
#define SDK_MSG_MOTION 0x2102
#define SDK_MSG_VIDEO_LOSS 0x2103
#define SDK_MSG_VIDEO_BLIND 0x2104
#define SDK_MSG_DISK_FULL 0x2106
#define SDK_MSG_DISK_ERROR 0x2107
// The login's connection was lost (no data; also reported to the disconnect callback).
#define SDK_MSG_DISCONNECT 0x3002

// Stream data kinds of fRealDataCallBack / fDataCallBack.
#define SDK_DATA_SYSTEM_HEADER 0  // first block of a stream: stream description
#define SDK_DATA_VIDEO 1
#define SDK_DATA_AUDIO 2

// Ability query types of SDK_QueryAbility.
#define SDK_ABILITY_SERIAL 49   // serial number text
#define SDK_ABILITY_VERSION 50  // software version text, NUL-terminated (at most 64 bytes)

// Reset mask of SDK_ResetDefault that restores every setting.
#define SDK_RESET_ALL 0x80000000u

// Called when a login's connection is lost: login id, device address text, port, user value.
typedef void (*fDisConnect)(int32_t loginId, char* deviceIp, int32_t devicePort, void* user);
// Called when a lost login is back (the stand-in never reconnects; kept for the interface).
typedef void (*fHaveReConnect)(int32_t loginId, char* deviceIp, int32_t devicePort, void* user);
// Device message (alarm or notice): type, login id, payload and length, device address
// text, port, user value. The payload is valid during the call. The result is ignored.
typedef int32_t (*fMessageCallBack)(int32_t command, int32_t loginId, char* buf, uint32_t bufLen,
                                    char* deviceIp, int32_t devicePort, void* user);
// Raw stream data of a live play handle: kind SDK_DATA_*, bytes valid during the call.
typedef void (*fRealDataCallBack)(int32_t playHandle, uint32_t dataType, uint8_t* buf,
                                  uint32_t bufSize, void* user);
// Stream data of a playback handle, same meaning.
typedef void (*fDataCallBack)(int32_t playHandle, uint32_t dataType, uint8_t* buf, uint32_t bufSize,
                              void* user);
// Playback or download progress: handle, total and done bytes, user value.
typedef void (*fDownLoadPosCallBack)(int32_t handle, uint32_t totalSize, uint32_t downloadSize,
                                     void* user);
// Talk audio: talk handle, bytes, length, kind (0 captured locally, 1 from the device), user.
typedef void (*fAudioDataCallBack)(int32_t talkHandle, char* data, int32_t len, uint8_t kind,
                                   void* user);

// ---- library ----

// Initialises the library; disconnect notices go to cb (may be null). 1 ok.
TESSERA_API int32_t SDK_Init(fDisConnect cb, void* user);
// Closes every login and stream, joins the library's threads. Call once at the end.
TESSERA_API void SDK_Cleanup(void);
// Stores the reconnect callback (never called by the stand-in). 1 ok.
TESSERA_API int32_t SDK_SetReconnectCallBack(fHaveReConnect cb, void* user);
// Sets the one process-wide device message callback (null clears it). 1 ok.
TESSERA_API int32_t SDK_SetMessageCallBack(fMessageCallBack cb, void* user);
// Last error of the calling thread (SDK_ERR_*).
TESSERA_API int32_t SDK_GetLastError(void);
// Library version, 0xMMmmpppp.
TESSERA_API uint32_t SDK_GetSDKVersion(void);

// ---- login ----

// Connects to ip:port and logs in; fills info when not null; *error (may be null) gets the
// SDK_ERR_* code on failure. loginMode and reserved are ignored. Login id, 0 = failure.
TESSERA_API int32_t SDK_Login(const char* ip, uint16_t port, const char* user, const char* password,
                              SDK_DEVICEINFO* info, int32_t* error, int32_t loginMode,
                              void* reserved);
// Ends the login and every stream of it. 1 ok, 0 unknown login.
TESSERA_API int32_t SDK_Logout(int32_t loginId);
// Asks the device to send its alarm messages to the message callback. 1 ok.
TESSERA_API int32_t SDK_StartListen(int32_t loginId);
// Stops the alarm messages. 1 ok.
TESSERA_API int32_t SDK_StopListen(int32_t loginId);

// ---- configuration ----

// Reads the device's record of (command, channel) into buf (size len); *retLen (may be null)
// gets the record's length. A record larger than len fails with SDK_ERR_BUFFER_SMALL.
// reserved1/2 are ignored. 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetDevConfig(int32_t loginId, uint32_t command, int32_t channel, void* buf,
                                     int32_t len, int32_t* retLen, int32_t waitMs,
                                     int32_t reserved1, int32_t reserved2);
// Writes the record of (command, channel). 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetDevConfig(int32_t loginId, uint32_t command, int32_t channel,
                                     const void* buf, int32_t len, int32_t waitMs);
// Asks ability `type` (SDK_ABILITY_VERSION answers the version text) into out (size bytes);
// *retLen (may be null) gets the answer's length. 1 ok, 0 failure.
TESSERA_API int32_t SDK_QueryAbility(int32_t loginId, int32_t type, void* out, int32_t size,
                                     int32_t* retLen, int32_t waitMs);
// Sets the device clock. 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetDevTime(int32_t loginId, const SDK_TIME* time);
// Reads the device clock. 1 ok, 0 failure.
TESSERA_API int32_t SDK_GetDevTime(int32_t loginId, SDK_TIME* time);
// Restores defaults: mask SDK_RESET_ALL clears every stored record, 0 clears nothing.
// 1 ok, 0 failure.
TESSERA_API int32_t SDK_ResetDefault(int32_t loginId, uint32_t mask);

// ---- live video ----

// Starts live video of channel (streamType 2 main, 3 sub). window is opaque, may be null.
// reserved is ignored. Play handle, 0 = failure.
TESSERA_API int32_t SDK_RealPlay(int32_t loginId, int32_t channel, void* window, int32_t streamType,
                                 int32_t reserved);
// Stops live video; waits for a callback of this handle that is running. 1 ok.
TESSERA_API int32_t SDK_StopRealPlay(int32_t playHandle);
// Sets (or with null clears) the raw data callback of a live handle. 1 ok.
TESSERA_API int32_t SDK_SetRealDataCB(int32_t playHandle, fRealDataCallBack cb, void* user);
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
// Options of SDK_SetPlayOption (kind 1 live, 2 playback): SDK_PLAYOPT_SOUND takes a byte
// (1 sound on, 0 off); the others are accepted with a non-null value and kept by the caller.
#define SDK_PLAYOPT_SOUND 1
#define SDK_PLAYOPT_LOAD 3
#define SDK_PLAYOPT_SECOND_VIEW 10
#define SDK_PLAYOPT_DECRYPT 11
#define SDK_PLAYOPT_OVERLAY 12
// Sets an option of a live (kind 1) or playback (kind 2) handle. 1 ok, 0 failure.
TESSERA_API int32_t SDK_SetPlayOption(int32_t playHandle, int32_t kind, int32_t option,
                                      void* value);
// Sets how many frames a handle may hold before showing: level 0 (smoothest) .. 6 (lowest
// delay). 1 ok, 0 for another level or handle.
TESSERA_API int32_t SDK_AdjustFluency(int32_t playHandle, int32_t level);

// ---- remote files, playback, download ----

// Starts a file search of channel/fileType between from and to; cardId, isTime ignored.
// Search handle, 0 = failure.
TESSERA_API int32_t SDK_FindFile(int32_t loginId, int32_t channel, int32_t fileType,
                                 const char* cardId, const SDK_TIME* from, const SDK_TIME* to,
                                 int32_t isTime, int32_t waitMs);
// Next found file: 1 filled, 0 no more, -1 bad handle.
TESSERA_API int32_t SDK_FindNextFile(int32_t findHandle, SDK_FILEINFO* info);
// Releases a search handle. 1 ok.
TESSERA_API int32_t SDK_FindClose(int32_t findHandle);
// Plays back channel between from and to. posCb/posUser get progress, dataCb/dataUser the
// stream; each may be null. Play handle, 0 = failure.
TESSERA_API int32_t SDK_PlayBackByTime(int32_t loginId, int32_t channel, const SDK_TIME* from,
                                       const SDK_TIME* to, void* window, fDownLoadPosCallBack posCb,
                                       void* posUser, fDataCallBack dataCb, int32_t streamType,
                                       void* dataUser);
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
// Downloads channel's recording between from and to into file. Download handle, 0 = failure.
TESSERA_API int32_t SDK_DownloadByTime(int32_t loginId, int32_t channel, int32_t fileType,
                                       const SDK_TIME* from, const SDK_TIME* to, const char* file,
                                       fDownLoadPosCallBack cb, void* user);
// Bytes of a download: *total (0 until the device announced it) and *done. 1 ok, 0 unknown.
TESSERA_API int32_t SDK_GetDownloadPos(int32_t downloadHandle, int32_t* total, int32_t* done);
// Stops a download and closes its file. 1 ok, 0 unknown handle.
TESSERA_API int32_t SDK_StopDownload(int32_t downloadHandle);

// ---- talk and audio ----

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

// ---- stand-in extensions ----

// Generic request: sends operation `command` for channel with in/inLen and copies the answer
// into out (size outSize; *outLen, may be null, gets the answer's length). The device keeps
// every unknown command as a record per (command, channel): a request with data stores it,
// one without returns it. 1 ok, 0 failure.
TESSERA_API int32_t TESSERA_Transact(int32_t loginId, uint32_t command, int32_t channel,
                                     const void* in, uint32_t inLen, void* out, uint32_t outSize,
                                     uint32_t* outLen, int32_t waitMs);
// Stand-in options: "audio.capture" ("1" default, "0" makes SDK_StartAudioCapture fail),
// "connect.timeout.ms" (2000). 1 ok, 0 unknown key.
TESSERA_API int32_t TESSERA_SetOption(const char* key, const char* value);
// Counters for tests: "audio.decoded" bytes given to SDK_AudioDecode, "talk.sent" bytes sent
// by SDK_TalkSendData, "logins" open logins. -1 unknown key.
TESSERA_API int64_t TESSERA_GetCounter(const char* key);
// Counters of a live or playback handle's decoding: "decoded", "presented", "dropped"
// pictures, "width" and "height" of the last one, "audio.samples" decoded, "audio.played"
// bytes given to the sound device. -1 unknown handle or key.
TESSERA_API int64_t TESSERA_GetPlayCounter(int32_t playHandle, const char* key);

#ifdef __cplusplus
}
#endif
