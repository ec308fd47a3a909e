#pragma once

#include <cstdint>

#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
namespace Media {

// MSB-first bit cursor over a caller's bytes; serves reading and writing.
// Reads past the end give zero bits and never touch memory beyond end.
struct T_BitReader {
    unsigned char* start = nullptr;
    unsigned char* cursor = nullptr;
    unsigned char* end = nullptr;
    int bitsLeft = 8;  // bits not yet taken of *cursor (1..8)
};

// Points the reader at length bytes (negative counts as 0).
MUXCORE_API void bitInit(T_BitReader& br, const unsigned char* data, int length);
// The same for writing: the bytes must be writable.
MUXCORE_API void bitInitWrite(T_BitReader& br, unsigned char* data, int length);
// Next bit, 0 at the end.
MUXCORE_API unsigned readBit(T_BitReader& br);
// Next n bits (0..32) MSB first; bits beyond the end read as 0.
MUXCORE_API uint32_t readBits(T_BitReader& br, int n);
// Unsigned Exp-Golomb code; at most 32 leading zeros are counted.
MUXCORE_API uint32_t readUE(T_BitReader& br);
// Signed Exp-Golomb code.
MUXCORE_API int32_t readSE(T_BitReader& br);
// Skips n bits (stops at the end).
MUXCORE_API void skipBits(T_BitReader& br, int64_t n);
// Bits not yet read; 0 at the end.
MUXCORE_API int64_t bitsLeft(const T_BitReader& br);
// Writes the low n bits (0..32) of value MSB first; stops silently at the end.
MUXCORE_API void writeBits(T_BitReader& br, int n, uint32_t value);

}  // namespace Media
}  // namespace ORLEX
