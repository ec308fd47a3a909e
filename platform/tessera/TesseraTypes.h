#pragma once

// Records, codes and callback types of the device SDK stand-in: what a caller that passes the
// library's records and callbacks along (the browser control's adapter and its users) needs
// without the functions themselves (TesseraSdk.h). Every record is little-endian and packed;
// its size and key offsets are fixed by static_asserts.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

// Date and time: six signed 32-bit values year, month, day, hour, minute, second (local time).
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

// One recorded file (204 bytes): found by SDK_FindNextFile, named to SDK_PlayBackByName and
// SDK_DownloadByName. Callers that keep the older 196-byte form own only the bytes up to 196.
typedef struct SDK_FILEINFO {
    uint32_t channel;       // 0: counted from 0
    char fileName[128];     // 4: NUL-terminated
    uint32_t frameNum;      // 132
    SDK_TIME startTime;     // 136
    SDK_TIME endTime;       // 160
    uint32_t fileSize;      // 184: bytes
    uint32_t driveNo;       // 188
    uint32_t startCluster;  // 192: record searches read it as the file type
    uint32_t hint;          // 196: passed through
    uint32_t flags;         // 200: passed through
} SDK_FILEINFO;

// Network parameters of SDK_SetNetParam (52 bytes): the wait of requests without a time-out
// of their own, the connect time-out, connect attempts, the connect time-out of stream
// connections and the keepalive interval (milliseconds), then reserved bytes. The stand-in
// uses the connect time-out (its streams share the login's connection and it needs no
// keepalive); the rest is kept.
typedef struct SDK_NETPARAM {
    int32_t waitTimeMs;           // 0
    int32_t connectTimeMs;        // 4
    int32_t connectTries;         // 8
    int32_t streamConnectTimeMs;  // 12
    int32_t keepAliveTimeMs;      // 16
    uint8_t reserved[32];         // 20
} SDK_NETPARAM;

// Talk audio format of SDK_SetTalkFormat (12 bytes): encoding (1 PCM, 2 G.711 A-law), bits per
// sample, samples per second.
typedef struct SDK_TALKFORMAT {
    int32_t encodeType;
    int32_t bitsPerSample;
    int32_t samplesPerSecond;
} SDK_TALKFORMAT;

// What the extended data callback knows of one packet (12 bytes). frameType 0 marks a packet
// that starts a key frame.
typedef struct SDK_FRAMEINFO {
    uint8_t mediaType;   // 0 video, 1 audio
    uint8_t frameType;   // video: 0 key frame, 1 other; audio: 3
    uint8_t encodeType;  // video: 0 H.264, 3 H.265; audio: 14 G.711 A-law, 22 µ-law
    uint8_t frameRate;   // video: frames per second of the last key frame
    uint16_t width;      // video: picture size of the last key frame
    uint16_t height;
    uint32_t timeStamp;  // the key frame's date (device time) as seconds since 1970-01-01
} SDK_FRAMEINFO;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(SDK_TIME) == 24, "SDK_TIME is 24 bytes");
static_assert(sizeof(SDK_DEVICEINFO) == 53, "SDK_DEVICEINFO is 53 bytes");
static_assert(offsetof(SDK_DEVICEINFO, channels) == 52, "channel count at 52");
static_assert(sizeof(SDK_FILEINFO) == 204, "SDK_FILEINFO is 204 bytes");
static_assert(offsetof(SDK_FILEINFO, fileName) == 4, "file name at 4");
static_assert(offsetof(SDK_FILEINFO, frameNum) == 132, "u32 at 132");
static_assert(offsetof(SDK_FILEINFO, startTime) == 136, "start time at 136");
static_assert(offsetof(SDK_FILEINFO, endTime) == 160, "end time at 160");
static_assert(offsetof(SDK_FILEINFO, hint) == 196, "u32 at 196");
static_assert(offsetof(SDK_FILEINFO, flags) == 200, "u32 at 200");
static_assert(sizeof(SDK_NETPARAM) == 52, "SDK_NETPARAM is 52 bytes");
static_assert(sizeof(SDK_TALKFORMAT) == 12, "SDK_TALKFORMAT is 12 bytes");
static_assert(sizeof(SDK_FRAMEINFO) == 12, "SDK_FRAMEINFO is 12 bytes");
#endif

// Bytes of a file record in its older form (the fields up to 196).
#define SDK_FILEINFO_V1_SIZE 196

// Wait used wherever a caller asks for "no limit" (negative time-out).
#define SDK_DEFAULT_WAIT_MS 10000

// Error codes of SDK_GetLastError: the device library's codes (0x80000001..,
// read as signed 32-bit), which the control's error texts are keyed by.
#define SDK_ERROR_CODE(code) ((int32_t)(code))
#define SDK_ERR_NONE 0
#define SDK_ERR_NOT_INIT SDK_ERROR_CODE(0x8000001DU)       // SDK_Init not called
#define SDK_ERR_BAD_ARGUMENT SDK_ERROR_CODE(0x80000007U)   // null pointer, bad size or unknown handle
#define SDK_ERR_CONNECT SDK_ERROR_CODE(0x8000006BU)        // TCP connect to the device failed
#define SDK_ERR_TIMEOUT SDK_ERROR_CODE(0x80000002U)        // no reply in time
#define SDK_ERR_PASSWORD SDK_ERROR_CODE(0x80000064U)       // login refused: wrong user or password
#define SDK_ERR_DISCONNECTED SDK_ERROR_CODE(0x8000006CU)   // the login's connection is gone
#define SDK_ERR_DEVICE SDK_ERROR_CODE(0x80000001U)         // the device answered with an error status
#define SDK_ERR_NOT_SUPPORTED SDK_ERROR_CODE(0x80000048U)  // the device does not know the operation
#define SDK_ERR_BUFFER_SMALL SDK_ERROR_CODE(0x80000016U)   // the answer does not fit the caller's buffer
#define SDK_ERR_NO_DEVICE SDK_ERROR_CODE(0x8000001CU)      // audio capture or sound output not available
#define SDK_ERR_FILE SDK_ERROR_CODE(0x80000013U)           // a local file cannot be read or written

// Message types of the message callback. Alarm types carry 32 bytes, one per channel or
// input (1 = active); SDK_MSG_DISK_FULL carries one byte.
#define SDK_MSG_ALARM_INPUT 0x2101
#define SDK_MSG_MOTION 0x2102
#define SDK_MSG_VIDEO_LOSS 0x2103
#define SDK_MSG_VIDEO_BLIND 0x2104
#define SDK_MSG_DISK_FULL 0x2106
#define SDK_MSG_DISK_ERROR 0x2107
#define SDK_MSG_ALARM_LAST 0x211D  // the alarm types run from 0x2101 to here
// The login's connection was lost (no data; also reported to the disconnect callback).
#define SDK_MSG_DISCONNECT 0x3002

// Stream data kinds of fRealDataCallBack / fDataCallBack.
#define SDK_DATA_SYSTEM_HEADER 0  // first block of a stream: stream description
#define SDK_DATA_VIDEO 1
#define SDK_DATA_AUDIO 2

// Packet kinds of fRealDataCallBackEx.
#define SDK_PACKET_VIDEO 1
#define SDK_PACKET_HEADER 2      // the stream description
#define SDK_PACKET_AUDIO_ALAW 4  // G.711 A-law
#define SDK_PACKET_AUDIO_ULAW 5  // G.711 µ-law

// Ability query types of SDK_QueryAbility.
#define SDK_ABILITY_SERIAL 49   // serial number text
#define SDK_ABILITY_VERSION 50  // software version text, NUL-terminated (at most 64 bytes)

// Reset mask of SDK_ResetDefault that restores every setting.
#define SDK_RESET_ALL 0x80000000u

// Sizes of the records of the device's user, disk and state calls.
#define SDK_USERINFO_SIZE 298480  // SDK_QueryUserInfo: rights, groups and users
#define SDK_GROUP_RECORD_SIZE 1080
#define SDK_USER_RECORD_SIZE 1296
#define SDK_DISKSTATE_SIZE 132    // SDK_QueryDiskState
#define SDK_CHANNEL_NAME_SIZE 32  // SDK_GetEncodeInfo: one name per channel

// SDK_DiskControl's operation on a disk-state entry: its parameter is the address of a record
// (u32 12, u32 disk-state entry number, u32 action: 0 clear data, 1 set read-write, 2 set
// read-only, 3 set redundant, 4 recover errors).
#define SDK_DISK_CONTROL_RECORD 2
#define SDK_DISK_CONTROL_RECORD_MAX 64

// Operations of SDK_OperateUserInfo: 0 add, 1 delete, 2 modify group (group records);
// 3 add, 4 delete, 5 modify user, 6 change password (user records). 2, 5 and 6 take a
// second record (the record as read).
#define SDK_USER_OP_LAST 6

// Options of SDK_SetPlayOption (kind 1 live, 2 playback).
#define SDK_PLAYOPT_SOUND 1         // value: a byte, 1 sound on, 0 off
#define SDK_PLAYOPT_LOAD 3          // value: SDK_LOADOPTION
#define SDK_PLAYOPT_SECOND_VIEW 10  // value: SDK_SECONDVIEW (live only)
#define SDK_PLAYOPT_DECRYPT 11      // value: four 32-bit words, kept for the stream
#define SDK_PLAYOPT_OVERLAY 12      // value: SDK_PLAYNOTIFY

// Decode effort (option 3): lowered 1 decodes key frames only, 0 every frame.
typedef struct SDK_LOADOPTION {
    int32_t lowered;
    int32_t reserved1;
    int32_t reserved2;
} SDK_LOADOPTION;

// Second view (option 10): with enabled 1 the pictures are also shown in window (when not
// null); enabled 0 ends the second view.
typedef struct SDK_SECONDVIEW {
    int32_t enabled;
    void* window;
} SDK_SECONDVIEW;

// Notices of a play handle (option 12): kind 1 once after the first picture is shown; kind 0
// for every analysis overlay report of a live channel, with its three values.
typedef int32_t (*fPlayNotify)(int32_t playHandle, int32_t kind, int32_t a, int32_t b, int32_t c,
                               void* user);
typedef struct SDK_PLAYNOTIFY {
    int32_t reserved;
    const void* overlay;  // the caller's overlay description (kept, not read)
    fPlayNotify callback;
    void* user;  // handed to callback
} SDK_PLAYNOTIFY;

// Called when a login's connection is lost: login id, device address text, port, user value.
typedef void (*fDisConnect)(int32_t loginId, char* deviceIp, int32_t devicePort, void* user);
// Called when a lost login is logged in again: login id, device address text, port, user.
typedef void (*fHaveReConnect)(int32_t loginId, char* deviceIp, int32_t devicePort, void* user);
// Device message (alarm or notice): type, login id, payload and length, device address
// text, port, user value. The payload is valid during the call. The result is ignored.
typedef int32_t (*fMessageCallBack)(int32_t command, int32_t loginId, char* buf, uint32_t bufLen,
                                    char* deviceIp, int32_t devicePort, void* user);
// Raw stream data of a live play handle: kind SDK_DATA_*, bytes valid during the call.
typedef void (*fRealDataCallBack)(int32_t playHandle, uint32_t dataType, uint8_t* buf,
                                  uint32_t bufSize, void* user);
// Packets of a live play handle: kind SDK_PACKET_*, bytes and frame information valid
// during the call.
typedef void (*fRealDataCallBackEx)(int32_t playHandle, int32_t dataType, const void* buf,
                                    uint32_t bufSize, const uint8_t* frameInfo, void* user);
// Stream data of a playback handle, same meaning as fRealDataCallBack.
typedef void (*fDataCallBack)(int32_t playHandle, uint32_t dataType, uint8_t* buf, uint32_t bufSize,
                              void* user);
// Playback or download progress: handle, total and done bytes, user value.
typedef void (*fDownLoadPosCallBack)(int32_t handle, uint32_t totalSize, uint32_t downloadSize,
                                     void* user);
// Talk audio: talk handle, bytes, length, kind (0 captured locally, 1 from the device), user.
typedef void (*fAudioDataCallBack)(int32_t talkHandle, char* data, int32_t len, uint8_t kind,
                                   void* user);
// Drawing after each picture a play handle showed: login id, play handle, the window's device
// context (a platform/mfc HDC; null without a window), user value.
typedef void (*fDrawCallBack)(int32_t loginId, int32_t playHandle, void* dc, void* user);
// Upgrade progress: upgrade handle, login id, total, count, user value. total > 0: count bytes
// of total sent; total -1: the device writes, count is its percentage; total 0: count -1
// finished, anything else failed (SDK_UPGRADE_*).
typedef void (*fUpgradeCallBack)(int32_t upgradeHandle, int32_t loginId, int32_t total,
                                 int32_t count, void* user);
#define SDK_UPGRADE_DONE (-1)
#define SDK_UPGRADE_FAILED (-2)
#define SDK_UPGRADE_LOST (-3)  // the connection ended before the device finished

#ifdef __cplusplus
}
#endif
