#pragma once

#include <cstdint>

namespace ORLEX {
namespace Media {

// Writes a 33-bit PTS or DTS in the 5-byte PES layout: the 4-bit prefix
// (0010 PTS only, 0011 PTS of a PTS/DTS pair, 0001 DTS), bits 32-30, 29-15
// and 14-0, each group closed by a marker bit.
inline void putPesTime(unsigned char* p, unsigned prefix, uint64_t t) {
    t &= 0x1FFFFFFFFULL;
    p[0] = static_cast<unsigned char>((prefix << 4) | ((t >> 29) & 0x0E) | 1);
    p[1] = static_cast<unsigned char>(t >> 22);
    p[2] = static_cast<unsigned char>(((t >> 14) & 0xFE) | 1);
    p[3] = static_cast<unsigned char>(t >> 7);
    p[4] = static_cast<unsigned char>(((t << 1) & 0xFE) | 1);
}

// Writes the six system_clock_reference bytes of an MPEG-2 pack header:
// '01', base bits 32-30, 29-15, 14-0 and the 9-bit extension, with markers.
inline void putScr(unsigned char* p, uint64_t base, unsigned ext) {
    base &= 0x1FFFFFFFFULL;
    ext &= 0x1FF;
    p[0] = static_cast<unsigned char>(0x40 | ((base >> 27) & 0x38) | 0x04 | ((base >> 28) & 0x03));
    p[1] = static_cast<unsigned char>(base >> 20);
    p[2] = static_cast<unsigned char>(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 0x03));
    p[3] = static_cast<unsigned char>(base >> 5);
    p[4] = static_cast<unsigned char>(((base << 3) & 0xF8) | 0x04 | ((ext >> 7) & 0x03));
    p[5] = static_cast<unsigned char>(((ext << 1) & 0xFE) | 1);
}

}  // namespace Media
}  // namespace ORLEX
