#pragma once

// The device session protocol ("dvrip"): every message starts with a 32-byte
// little-endian header whose bytes 4..7 (`dvrip_extlen`) count the payload
// bytes that follow. Builders of the requests the device stack sends, the
// login reply it understands, and the framing loop of the receive buffers.
// Pure functions on bytes; safe from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "camclient/CQELSdkGrowBuffer.h"
#include "camclient/CamclientExport.h"

namespace QELSDK {

constexpr size_t kDvripHeaderSize = 32;
constexpr size_t kDvripExtLenOffset = 4;
constexpr size_t kDvripFieldsOffset = 8;  // the 24 command-field bytes
constexpr size_t kDvripFieldsSize = 24;
// Largest message (header included) a session accepts; a longer announced
// length closes the session.
constexpr size_t kMaxDvripMessage = size_t(4) << 20;
// Largest picture the picture session takes; a longer one closes the session.
constexpr size_t kMaxPicture = size_t(16) << 20;

// Command bytes (header byte 0).
enum DvripCommand : uint8_t {
    kDvripLogin = 0x0A,
    kDvripLoginReply = 0x0B,
    kDvripMediaConnect = 0x11,
    kDvripTalkConnect = 0x1C,
    kDvripSnapConnect = 0x40,
    kDvripAlarmSubscribe = 0x41,
    kDvripKeepAlive = 0xA1,
};

// First bytes of what the device sends on each channel.
constexpr uint8_t kSnapMark = 0x42;   // 'B': heartbeat or picture
constexpr uint8_t kMediaMark = 0xBC;  // media fragment
constexpr uint8_t kTalkMark = 0x1D;   // talk frame

// Result byte of the login reply.
enum LoginResult : uint8_t {
    kLoginOk = 0,
    kLoginBadPassword = 1,
    kLoginUnknownUser = 2,
};

using DvripHeader = std::array<uint8_t, kDvripHeaderSize>;

// Login (0x0A; bytes 1..3 = 0, 1, 0x58): bytes 8..15 the user's first 8
// bytes, bytes 16..23 the password field (first 8 bytes, zero-padded, bytes
// 0..5 inverted; an empty password is 8 zero bytes).
CAMCLIENT_API DvripHeader makeLoginRequest(const std::string& user, const std::string& password);
// Keepalive (0xA1): byte 8 = 1.
CAMCLIENT_API DvripHeader makeKeepAlive();
// Picture connect (0x40): bytes 8..11 the picture channel token.
CAMCLIENT_API DvripHeader makeSnapConnect(uint32_t token);
// Alarm subscription (0x41): byte 8 = 1 to subscribe, 0 to end.
CAMCLIENT_API DvripHeader makeAlarmSubscription(bool subscribe);
// Media connect (0x11): bytes 8..11 the token, byte 12 the channel.
CAMCLIENT_API DvripHeader makeMediaConnect(uint32_t token, int channel);
// Talk connect (0x1C): bytes 8..11 the token.
CAMCLIENT_API DvripHeader makeTalkConnect(uint32_t token);

// `dvrip_extlen` of a header (the caller holds 32 bytes).
CAMCLIENT_API uint32_t dvripExtLen(const uint8_t* header);

// The device's answer to a login (0x0B): byte 8 the result, bytes 16..19 the
// picture channel token.
struct LoginReply {
    int result = -1;
    uint32_t token = 0;
};
// True when the 32 header bytes are a login reply (out filled).
CAMCLIENT_API bool parseLoginReply(const uint8_t* header, LoginReply& out);

// What drainMessages found.
enum DrainResult : int {
    kDrainWaiting = 0,   // every complete message handled; the rest waits for more bytes
    kDrainBadMark = -1,  // a header with another first byte: everything buffered dropped
    kDrainTooLong = -2,  // a header announcing more than kMaxDvripMessage: buffer dropped
};
// Handler of one complete message: its header and payload (valid during the call).
using DvripMessageFn =
    std::function<void(const uint8_t* header, const uint8_t* payload, uint32_t length)>;
// Any first byte (the device connection carries several commands).
constexpr int kAnyMark = -1;
// Hands every complete message in buf whose first byte is mark (or any, for
// kAnyMark) to fn, in order, and moves what is left to the front (a split
// header waits for the next bytes). Headers with extlen 0 are handed over too.
// fn must not touch buf.
CAMCLIENT_API int drainMessages(CQELSdkGrowBuffer& buf, int mark, const DvripMessageFn& fn);

}  // namespace QELSDK
