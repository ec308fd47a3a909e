#pragma once

// Framing of the SDK port: the stand-in library and the device simulator both speak it.
// Every frame is a 24-byte little-endian header followed by `length` payload bytes.
// Requests carry a sequence number that the device copies into its reply (flag kReply);
// stream ids are chosen by the client when it starts a stream, so data that follows the
// reply at once is never orphaned;
// stream data, stream ends and alarms are events (flag kEvent, sequence 0).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"

namespace tessera {
namespace wire {

constexpr uint32_t kMagic = 0x31525354;  // "TSR1"
constexpr size_t kHeaderSize = 24;
// Largest payload either side accepts; a bigger announced length ends the connection.
constexpr uint32_t kMaxPayload = 8u << 20;

constexpr uint16_t kFlagReply = 0x0001;
constexpr uint16_t kFlagEvent = 0x0002;

// Frame commands.
enum Command : uint16_t {
    kLogin = 1,  // user[32] password[32] -> SDK_DEVICEINFO (53 bytes)
    kLogout = 2,
    kKeepAlive = 3,
    kGetConfig = 4,  // u32 config command -> record
    kSetConfig = 5,  // u32 config command, record
    kAbility = 6,    // u32 type -> record
    kSetTime = 7,    // SDK_TIME
    kGetTime = 8,    // -> SDK_TIME
    kReset = 9,      // u32 mask
    kListenStart = 10,
    kListenStop = 11,
    kLiveStart = 12,      // u32 stream id, u32 stream type
    kStreamStop = 13,     // u32 stream id
    kPlaybackStart = 14,  // u32 stream id, u32 stream type, SDK_TIME from, to -> u32 total
    kPlaybackCtrl = 15,   // u32 stream id, u32 op, i32 value
    kDownloadStart = 16,  // u32 stream id, u32 file type, SDK_TIME from, to -> u32 total
    kFindFile = 17,       // u32 file type, SDK_TIME from, SDK_TIME to -> n x SDK_FILEINFO
    kTalkStart = 18,      // u32 stream id
    kTalkData = 19,       // u32 stream id, audio bytes (no reply)
    kTransact = 20,       // u32 operation, data -> data
    kStoreGet = 21,       // u32 store, u32 number, request bytes -> record (see Store)
    kStoreSet = 22,       // u32 store, u32 number, record
    kPtz = 23,            // u32 code, i32 value, u32 stop
    kPtzEx = 24,          // u32 code, 4 x i32 parameters
    kReboot = 25,
    kDiskControl = 26,     // u32 operation, i32 parameter
    kUserOperate = 27,     // u32 operation, record, second record (when the operation has one)
    kUnlockUser = 28,      // user name (no NUL)
    kTalkFormat = 29,      // u32 format type, SDK_TALKFORMAT
    kPlaybackByName = 30,  // u32 stream id, SDK_FILEINFO -> u32 total
    kDownloadByName = 31,  // u32 stream id, SDK_FILEINFO -> u32 total
    kUpgradeStart = 32,    // u32 size, file name (no NUL)
    kUpgradeData = 33,     // file bytes (no reply)
    kUpgradeAbort = 34,
    kStreamData = 0x100,       // event: u32 stream id, u32 data type, bytes
    kStreamEnd = 0x101,        // event: u32 stream id
    kAlarm = 0x102,            // event: u32 message type, data
    kUpgradeProgress = 0x103,  // event: i32 total, i32 count (as fUpgradeCallBack)
    kAnalysis = 0x104,         // event: u32 channel, 3 x i32 values of an overlay report
};

// Stores of kStoreGet / kStoreSet: the device keeps one record per (store, number, channel)
// and answers reads from it.
enum Store : uint32_t {
    kStoreState = 1,         // number: state type (SDK_QueryDevInfo)
    kStoreLog = 2,           // number: log type; request: u32 filter, SDK_TIME from, to
    kStoreUsers = 3,         // the user table
    kStoreAlarmIO = 4,       // number: alarm input/output type
    kStoreRecordState = 5,   // the per-channel recording modes
    kStoreEncodeInfo = 6,    // the channel names
    kStoreDiskState = 7,     // the disk work modes
    kStoreConfigFile = 8,    // number: area; read = export, write = import
    kStoreUserLock = 9,      // request: user name -> one byte, nonzero when locked
    kStoreVideoEffect = 10,  // per channel: brightness, contrast, saturation, hue (bytes)
};

// Playback control operations of kPlaybackCtrl.
enum PlaybackOp : uint32_t {
    kOpPause = 1,
    kOpResume = 2,
    kOpFast = 3,
    kOpSlow = 4,
    kOpSeek = 5,    // value: seconds from the start; goes on at the key frame at or before
    kOpStep = 6,    // pauses and sends one more frame
    kOpNormal = 7,  // speed 1, resumed
};

// Reply status values.
enum Status : int32_t {
    kOk = 0,
    kBadLogin = 1,
    kNotLoggedIn = 2,
    kBadRequest = 3,
    kNotSupported = 4,
    kNoStream = 5,
    kNoRecord = 6,
};

constexpr size_t kUserField = 32;
constexpr size_t kPasswordField = 32;

struct Header {
    uint32_t magic = kMagic;
    uint16_t command = 0;
    uint16_t flags = 0;
    int32_t channel = 0;
    int32_t status = 0;
    uint32_t seq = 0;
    uint32_t length = 0;
};

inline void encodeHeader(const Header& h, uint8_t out[kHeaderSize]) {
    using namespace ORLEX::Bytes;
    storeLE32(out, h.magic);
    storeLE16(out + 4, h.command);
    storeLE16(out + 6, h.flags);
    storeLE32(out + 8, static_cast<uint32_t>(h.channel));
    storeLE32(out + 12, static_cast<uint32_t>(h.status));
    storeLE32(out + 16, h.seq);
    storeLE32(out + 20, h.length);
}

// False when the magic is wrong or the length exceeds kMaxPayload.
inline bool decodeHeader(const uint8_t in[kHeaderSize], Header& h) {
    using namespace ORLEX::Bytes;
    h.magic = loadLE32(in);
    h.command = loadLE16(in + 4);
    h.flags = loadLE16(in + 6);
    h.channel = static_cast<int32_t>(loadLE32(in + 8));
    h.status = static_cast<int32_t>(loadLE32(in + 12));
    h.seq = loadLE32(in + 16);
    h.length = loadLE32(in + 20);
    return h.magic == kMagic && h.length <= kMaxPayload;
}

// Appends a u32 to a byte string.
inline void appendU32(std::string& s, uint32_t v) {
    uint8_t b[4];
    ORLEX::Bytes::storeLE32(b, v);
    s.append(reinterpret_cast<const char*>(b), 4);
}

}  // namespace wire
}  // namespace tessera
