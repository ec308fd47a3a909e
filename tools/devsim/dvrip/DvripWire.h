#pragma once

// The device side of the session protocol, from its wire format: 32-byte
// little-endian headers, byte 0 the command, bytes 4..7 the payload length.

#include <cstddef>
#include <cstdint>

namespace devsim {
namespace dvrip {

constexpr size_t kHeader = 32;

// Requests from the client.
constexpr uint8_t kLogin = 0x0A;           // 8..15 user, 16..23 password (0..5 inverted)
constexpr uint8_t kMediaConnect = 0x11;    // 8..11 token, 12 channel
constexpr uint8_t kTalkConnect = 0x1C;     // 8..11 token
constexpr uint8_t kSnapConnect = 0x40;     // 8..11 token
constexpr uint8_t kAlarmSubscribe = 0x41;  // 8: 1 subscribe, 0 end
constexpr uint8_t kKeepAlive = 0xA1;       // 8: 1

// What the device sends.
constexpr uint8_t kLoginReply =
    0x0B;  // 8 result (0 ok, 1 bad password, 2 unknown user), 16..19 token
constexpr uint8_t kSnapMark = 0x42;   // heartbeat (no payload) or picture (8 type, 10..13 values)
constexpr uint8_t kMediaMark = 0xBC;  // 10 fragment type: 1 first, 0 middle, 2 last
constexpr uint8_t kTalkMark = 0x1D;   // one audio frame

constexpr uint8_t kFragmentFirst = 1;
constexpr uint8_t kFragmentMiddle = 0;
constexpr uint8_t kFragmentLast = 2;

}  // namespace dvrip
}  // namespace devsim
