#include "muxcore/BitReader.h"

namespace ORLEX {
namespace Media {

void bitInit(T_BitReader& br, const unsigned char* data, int length) {
    // The reader never writes: the cast only lets one record serve both roles.
    bitInitWrite(br, const_cast<unsigned char*>(data), length);
}

void bitInitWrite(T_BitReader& br, unsigned char* data, int length) {
    if (data == nullptr || length < 0) {
        length = 0;
    }
    br.start = data;
    br.cursor = data;
    br.end = data == nullptr ? nullptr : data + length;
    br.bitsLeft = 8;
}

unsigned readBit(T_BitReader& br) {
    if (br.cursor >= br.end) {
        return 0;
    }
    --br.bitsLeft;
    unsigned bit = (*br.cursor >> br.bitsLeft) & 1u;
    if (br.bitsLeft == 0) {
        ++br.cursor;
        br.bitsLeft = 8;
    }
    return bit;
}

uint32_t readBits(T_BitReader& br, int n) {
    if (n <= 0) {
        return 0;
    }
    if (n > 32) {
        n = 32;
    }
    uint64_t value = 0;
    int need = n;
    while (need > 0) {
        if (br.cursor >= br.end) {
            value <<= need;  // missing bits read as zero
            break;
        }
        int take = need < br.bitsLeft ? need : br.bitsLeft;
        unsigned shift = static_cast<unsigned>(br.bitsLeft - take);
        unsigned bits = (*br.cursor >> shift) & ((1u << take) - 1u);
        value = (value << take) | bits;
        br.bitsLeft -= take;
        need -= take;
        if (br.bitsLeft == 0) {
            ++br.cursor;
            br.bitsLeft = 8;
        }
    }
    return static_cast<uint32_t>(value);
}

uint32_t readUE(T_BitReader& br) {
    int zeros = 0;
    while (zeros < 32 && br.cursor < br.end && readBit(br) == 0) {
        ++zeros;
    }
    uint64_t value = (uint64_t(1) << zeros) + readBits(br, zeros) - 1;
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

int32_t readSE(T_BitReader& br) {
    uint32_t k = readUE(br);
    if (k & 1u) {
        return static_cast<int32_t>((uint64_t(k) + 1) / 2);
    }
    return -static_cast<int32_t>(k / 2);
}

void skipBits(T_BitReader& br, int64_t n) {
    if (n <= 0) {
        return;
    }
    int64_t left = bitsLeft(br);
    if (n >= left) {
        br.cursor = br.end;
        br.bitsLeft = 8;
        return;
    }
    int64_t pos = (8 - br.bitsLeft) + n;  // bit offset from the current byte
    br.cursor += pos / 8;
    br.bitsLeft = 8 - static_cast<int>(pos % 8);
}

int64_t bitsLeft(const T_BitReader& br) {
    if (br.cursor >= br.end) {
        return 0;
    }
    return int64_t(br.end - br.cursor - 1) * 8 + br.bitsLeft;
}

void writeBits(T_BitReader& br, int n, uint32_t value) {
    if (n > 32) {
        n = 32;
    }
    // Fills the current byte with as many bits as fit at a time.
    while (n > 0 && br.cursor < br.end) {
        int take = n < br.bitsLeft ? n : br.bitsLeft;
        unsigned bits =
            static_cast<unsigned>((uint64_t(value) >> (n - take)) & ((1u << take) - 1u));
        unsigned shift = static_cast<unsigned>(br.bitsLeft - take);
        unsigned mask = ((1u << take) - 1u) << shift;
        *br.cursor = static_cast<unsigned char>((*br.cursor & ~mask) | (bits << shift));
        br.bitsLeft -= take;
        n -= take;
        if (br.bitsLeft == 0) {
            ++br.cursor;
            br.bitsLeft = 8;
        }
    }
}

}  // namespace Media
}  // namespace ORLEX
