#include "muxcore/TsCrc32.h"

#include <array>

namespace ORLEX {
namespace Media {

namespace {

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int k = 0; k < 8; ++k) {
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
        }
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

}  // namespace

uint32_t tsCrc32(const unsigned char* data, int count) {
    uint32_t crc = 0xFFFFFFFFu;
    if (data == nullptr) {
        return crc;
    }
    for (int i = 0; i < count; ++i) {
        crc = (crc << 8) ^ kTable[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc;
}

}  // namespace Media
}  // namespace ORLEX
