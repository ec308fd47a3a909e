#pragma once

#include <algorithm>

#include <cstdint>

#include "testing/Bytes.h"

namespace remuxtest {

using orlextest::Bytes;

// MSB-first bit writer with Exp-Golomb codes, for hand-made parameter sets.
class Bits {
public:
    Bits& u(int n, uint64_t v) {
        for (int i = n - 1; i >= 0; --i) {
            bit((v >> i) & 1);
        }
        return *this;
    }
    Bits& ue(uint32_t v) {
        uint64_t x = uint64_t(v) + 1;
        int len = 0;
        while ((x >> len) > 1) {
            ++len;
        }
        u(len, 0);
        return u(len + 1, x);
    }
    // rbsp_trailing_bits, then the bytes with emulation prevention applied.
    Bytes rbsp() {
        Bits t = *this;
        t.bit(1);
        while (t.m_n % 8) {
            t.bit(0);
        }
        Bytes out;
        int zeros = 0;
        for (unsigned char b : t.m_bytes) {
            if (zeros >= 2 && b <= 3) {
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(b);
            zeros = b == 0 ? zeros + 1 : 0;
        }
        return out;
    }

private:
    void bit(int b) {
        if (m_n % 8 == 0) {
            m_bytes.push_back(0);
        }
        if (b) {
            m_bytes.back() |= static_cast<unsigned char>(0x80 >> (m_n % 8));
        }
        ++m_n;
    }
    Bytes m_bytes;
    int m_n = 0;
};

inline Bytes nal(std::initializer_list<unsigned char> header, const Bytes& payload) {
    // Sized once and copied into: GCC 12 warns falsely (array-bounds) on
    // growing a 4-byte vector by insert at -O2.
    Bytes out(4 + header.size() + payload.size(), 0);
    out[3] = 1;
    std::copy(header.begin(), header.end(), out.begin() + 4);
    std::copy(payload.begin(), payload.end(), out.begin() + 4 + long(header.size()));
    return out;
}

// H.264 baseline SPS of width x height (multiples of 16); with tick and scale
// non-zero, VUI timing info. spsId above 31 makes the SPS unreadable.
inline Bytes h264Sps(int width, int height, uint32_t tick = 0, uint32_t scale = 0,
                     uint32_t spsId = 0) {
    Bits b;
    b.u(8, 66).u(8, 0).u(8, 30).ue(spsId);
    b.ue(0).ue(2).ue(1).u(1, 0);  // frame_num bits, poc type 2, refs, gaps
    b.ue(uint32_t(width / 16 - 1)).ue(uint32_t(height / 16 - 1));
    b.u(1, 1).u(1, 1).u(1, 0);  // frame_mbs_only, direct_8x8, no cropping
    if (tick == 0) {
        b.u(1, 0);
    } else {
        b.u(1, 1).u(1, 0).u(1, 0).u(1, 0).u(1, 0).u(1, 1).u(32, tick).u(32, scale).u(1, 1);
        b.u(1, 0).u(1, 0).u(1, 0).u(1, 0);  // no HRD, pic_struct, restriction
    }
    return nal({0x67}, b.rbsp());
}

inline Bytes h264Idr() {
    Bits b;
    b.ue(0).ue(7).ue(0).u(4, 0).ue(0);
    return nal({0x65}, b.rbsp());
}

inline Bytes h264P() {
    Bits b;
    b.ue(0).ue(5).ue(0).u(4, 1);
    return nal({0x41}, b.rbsp());
}

inline void profileTierLevel(Bits& b, int level) {
    b.u(2, 0).u(1, 0).u(5, 1).u(32, 0x60000000).u(4, 0x9).u(44, 0).u(8, uint64_t(level));
}

// H.265 VPS with timing info when tick is non-zero.
inline Bytes h265Vps(uint32_t tick, uint32_t scale) {
    Bits b;
    b.u(4, 0).u(1, 1).u(1, 1).u(6, 0).u(3, 0).u(1, 1).u(16, 0xFFFF);
    profileTierLevel(b, 93);
    b.u(1, 1).ue(1).ue(0).ue(0);  // ordering info for the one sub-layer
    b.u(6, 0).ue(0);
    if (tick == 0) {
        b.u(1, 0);
    } else {
        b.u(1, 1).u(32, tick).u(32, scale).u(1, 0).ue(0);
    }
    b.u(1, 0);
    return nal({0x40, 0x01}, b.rbsp());
}

inline Bytes h265Sps(int width, int height) {
    Bits b;
    b.u(4, 0).u(3, 0).u(1, 1);
    profileTierLevel(b, 93);
    b.ue(0).ue(1).ue(uint32_t(width)).ue(uint32_t(height)).u(1, 0);
    return nal({0x42, 0x01}, b.rbsp());
}

inline Bytes h265Pps() {
    return nal({0x44, 0x01}, {0xC1, 0x72, 0xB4, 0x62, 0x40});
}
inline Bytes h265Idr() {
    return nal({0x26, 0x01}, {0xAF, 0x1C, 0x40, 0x11, 0x22});
}
inline Bytes h265Trail() {
    return nal({0x02, 0x01}, {0xD0, 0x33, 0x44});
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace remuxtest
