#pragma once

// Small builders for test input: an MSB-first bit writer with Exp-Golomb
// codes, and Annex B byte-stream assembly.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace muxtest {

using Bytes = std::vector<unsigned char>;

class BitWriter {
public:
    void u(int n, uint64_t v) {
        for (int i = n - 1; i >= 0; --i) {
            bit((v >> i) & 1);
        }
    }
    void ue(uint32_t v) {
        uint64_t x = uint64_t(v) + 1;
        int len = 0;
        while ((x >> len) > 1) {
            ++len;
        }
        u(len, 0);
        u(len + 1, x);
    }
    void se(int32_t v) { ue(v > 0 ? uint32_t(2 * v - 1) : uint32_t(-2 * int64_t(v))); }
    // rbsp_trailing_bits
    Bytes finish() {
        bit(1);
        while (m_bits % 8) {
            bit(0);
        }
        return m_bytes;
    }
    Bytes bytes() const { return m_bytes; }

private:
    void bit(unsigned b) {
        if (m_bits % 8 == 0) {
            m_bytes.push_back(0);
        }
        if (b) {
            m_bytes.back() |= static_cast<unsigned char>(0x80 >> (m_bits % 8));
        }
        ++m_bits;
    }
    Bytes m_bytes;
    size_t m_bits = 0;
};

inline void append(Bytes& out, const Bytes& in) {
    out.insert(out.end(), in.begin(), in.end());
}

// A NAL unit with a 4-byte (or 3-byte) start code, header byte(s), payload.
inline Bytes nal(std::initializer_list<unsigned char> header, const Bytes& payload,
                 bool longCode = true) {
    Bytes b = longCode ? Bytes{0, 0, 0, 1} : Bytes{0, 0, 1};
    b.insert(b.end(), header.begin(), header.end());
    append(b, payload);
    return b;
}

// H.264 SPS payload (after the NAL header byte).
inline Bytes h264Sps(int profile, int widthMbs, int heightMaps, bool scalingLists, bool crop,
                     bool timing, uint32_t unitsInTick = 1, uint32_t timeScale = 50) {
    BitWriter w;
    w.u(8, profile);
    w.u(16, 0x001F);  // constraint flags, level 31
    w.ue(0);          // seq_parameter_set_id
    if (profile == 100) {
        w.ue(1);  // chroma_format_idc
        w.ue(0);
        w.ue(0);
        w.u(1, 0);
        w.u(1, scalingLists ? 1 : 0);
        if (scalingLists) {
            for (int l = 0; l < 8; ++l) {
                w.u(1, 1);
                int n = l < 6 ? 16 : 64;
                for (int j = 0; j < n; ++j) {
                    w.se(1);
                }
            }
        }
    }
    w.ue(0);  // log2_max_frame_num_minus4
    w.ue(0);  // pic_order_cnt_type
    w.ue(2);  // log2_max_pic_order_cnt_lsb_minus4
    w.ue(1);  // max_num_ref_frames
    w.u(1, 0);
    w.ue(widthMbs - 1);
    w.ue(heightMaps - 1);
    w.u(1, 1);  // frame_mbs_only_flag
    w.u(1, 1);
    w.u(1, crop ? 1 : 0);
    if (crop) {
        w.ue(0);
        w.ue(0);
        w.ue(0);
        w.ue(4);
    }
    w.u(1, timing ? 1 : 0);  // vui_parameters_present_flag
    if (timing) {
        w.u(1, 0);
        w.u(1, 0);
        w.u(1, 0);
        w.u(1, 0);
        w.u(1, 1);
        w.u(32, unitsInTick);
        w.u(32, timeScale);
        w.u(1, 1);
        w.u(1, 0);
        w.u(1, 0);
        w.u(1, 0);
    }
    return w.finish();
}

// H.264 slice header start: first_mb_in_slice 0, slice_type, pps id 0, frame_num.
inline Bytes h264Slice(int sliceType, int frameNum = 0, size_t padding = 8) {
    BitWriter w;
    w.ue(0);
    w.ue(sliceType);
    w.ue(0);
    w.u(4, frameNum);
    Bytes b = w.finish();
    b.insert(b.end(), padding, 0x55);
    return b;
}

}  // namespace muxtest
