#pragma once

// The device's stream framing (the XM frames framesplit reads): every frame is a start code
// 00 00 01 xx, a little-endian header and its payload.
//   key video   AD: [4] I-frame byte, [5] rate | mode << 5, [6] codec flag (1 = H.265),
//               [8] width / 8 (u16), [10] height / 8 (u16), [12] date word, [16] length
//               (u24), [19] sequence; 20 bytes
//   other video AC: [4] length (u24), [7] sequence; 8 bytes
//   audio       A0: [4] codec (14 G.711 A-law, 22 µ-law), [5] rate code (2 = 8 kHz),
//               [6] length (u16); 8 bytes
// The date word packs second | minute << 6 | hour << 12 | day << 17 | month << 22 |
// (year - 2000) << 26 of the device's time, given as calendar seconds (timegm of its local
// time: no time zone is consulted, so stream threads never touch the process's zone).

#include <cstdint>
#include <ctime>
#include <string>

#include "bedrock/ByteOrder.h"

namespace devsim {
namespace xm {

constexpr size_t kKeyHeader = 20;
constexpr size_t kFrameHeader = 8;
constexpr uint8_t kCodecAlaw = 14;
constexpr uint8_t kCodecUlaw = 22;
constexpr uint8_t kRate8k = 2;

inline uint32_t dateWord(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return static_cast<uint32_t>(tm.tm_sec) | static_cast<uint32_t>(tm.tm_min) << 6 |
           static_cast<uint32_t>(tm.tm_hour) << 12 | static_cast<uint32_t>(tm.tm_mday) << 17 |
           static_cast<uint32_t>(tm.tm_mon + 1) << 22 |
           static_cast<uint32_t>(tm.tm_year + 1900 - 2000) << 26;
}

inline std::string videoFrame(const std::string& payload, bool key, bool h265, int width,
                              int height, int fps, int64_t seconds, uint8_t seq) {
    using namespace ORLEX::Bytes;
    std::string f(key ? kKeyHeader : kFrameHeader, '\0');
    auto* p = reinterpret_cast<uint8_t*>(&f[0]);
    p[2] = 1;
    if (key) {
        p[3] = 0xAD;
        p[5] = static_cast<uint8_t>((fps & 0x1F) | (1 << 5));
        p[6] = h265 ? 1 : 0;
        storeLE16(p + 8, static_cast<uint16_t>(width / 8));
        storeLE16(p + 10, static_cast<uint16_t>(height / 8));
        storeLE32(p + 12, dateWord(seconds));
        storeLE24(p + 16, static_cast<uint32_t>(payload.size()));
        p[19] = seq;
    } else {
        p[3] = 0xAC;
        storeLE24(p + 4, static_cast<uint32_t>(payload.size()));
        p[7] = seq;
    }
    return f + payload;
}

inline std::string audioFrame(const std::string& g711, bool ulaw) {
    std::string f(kFrameHeader, '\0');
    auto* p = reinterpret_cast<uint8_t*>(&f[0]);
    p[2] = 1;
    p[3] = 0xA0;
    p[4] = ulaw ? kCodecUlaw : kCodecAlaw;
    p[5] = kRate8k;
    ORLEX::Bytes::storeLE16(p + 6, static_cast<uint16_t>(g711.size()));
    return f + g711;
}

}  // namespace xm
}  // namespace devsim
