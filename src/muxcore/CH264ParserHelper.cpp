#include "muxcore/CH264ParserHelper.h"

#include "muxcore/BitReader.h"
#include "muxcore/StartCode.h"

namespace ORLEX {
namespace Media {

namespace {

// Largest coded picture dimension in macroblocks accepted from an SPS; keeps
// sizes far from int overflow whatever the stream says.
constexpr uint32_t kMaxMbs = 4096;

bool isHighProfile(uint32_t p) {
    return p == 100 || p == 110 || p == 122 || p == 244 || p == 44 || p == 83 || p == 86;
}

// Start of the first NAL unit in [data, data + length) whose type passes
// wanted, or nullptr.
template <class Wanted>
const unsigned char* findNal(const unsigned char* data, int length, Wanted wanted) {
    const unsigned char* end = data + length;
    const unsigned char* p = data;
    int sc = 0;
    while ((p = ORLEX::Media::findStartCode(p, end, &sc)) != nullptr && p + sc < end) {
        if (wanted(CH264ParserHelper::readNalType(p[sc]))) {
            return p;
        }
        p += sc;
    }
    return nullptr;
}

}  // namespace

int CH264ParserHelper::findStartCode(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) {
        return -1;
    }
    const unsigned char* p = ORLEX::Media::findStartCode(data, data + length, nullptr);
    return p == nullptr ? -1 : static_cast<int>(p - data);
}

bool CH264ParserHelper::ReadOneNaluFromBuf(const unsigned char* data, int length, _NaluUnit& unit) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    const unsigned char* end = data + length;
    int sc = 0;
    const unsigned char* p = ORLEX::Media::findStartCode(data, end, &sc);
    if (p == nullptr || p + sc >= end) {
        return false;
    }
    const unsigned char* header = p + sc;
    const unsigned char* next = ORLEX::Media::findStartCode(header, end, nullptr);
    unit.type = readNalType(*header);
    unit.data = header;
    unit.length = static_cast<int>((next ? next : end) - header);
    return true;
}

bool CH264ParserHelper::ParseRealNal(const unsigned char* data, int length,
                                     const unsigned char** out, int* outLen) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    const unsigned char* p = findNal(data, length, [](int t) { return isVCLNal(t); });
    if (p == nullptr) {
        return false;
    }
    if (out) {
        *out = p;
    }
    if (outLen) {
        *outLen = static_cast<int>(data + length - p);
    }
    return true;
}

bool CH264ParserHelper::isHasSPS(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    return findNal(data, length, [](int t) { return t == 7 || t == 8; }) != nullptr;
}

int CH264ParserHelper::ParseSlice(const unsigned char* data, int length) {
    T_BitReader br;
    bitInit(br, data, length);
    readUE(br);  // first_mb_in_slice
    uint32_t sliceType = readUE(br);
    switch (sliceType) {
        case 0:
        case 3:
        case 5:
        case 8:
            return 1;
        case 1:
        case 6:
            return 2;
        default:
            return 0;
    }
}

int CH264ParserHelper::ParseFrameNum(const unsigned char* data, int length,
                                     int log2_max_frame_num_minus4) {
    int sc = startCodeSize(data, data == nullptr ? nullptr : data + length);
    if (sc == 0 || length <= sc) {
        return -1;
    }
    int type = readNalType(data[sc]);
    if (type >= 6 && type <= 9) {
        return -1;
    }
    T_BitReader br;
    bitInit(br, data + sc + 1, length - sc - 1);
    readUE(br);
    readUE(br);
    readUE(br);
    int bits = log2_max_frame_num_minus4 + 4;
    if (bits < 0 || bits > 32) {
        return -1;
    }
    return static_cast<int>(readBits(br, bits));
}

int CH264ParserHelper::readSps(const unsigned char* data, int length, SpsFacts& facts) {
    if (data == nullptr || length <= 0) {
        return -1;
    }
    // Unescape the head of the SPS: the fields needed lie well within 512 bytes.
    unsigned char rbsp[512];
    int n = 0;
    int i = 0;
    while (i < length && i < 512 && n < 512) {
        if (i + 2 < length && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 3) {
            rbsp[n++] = 0;
            if (n < 512) {
                rbsp[n++] = 0;
            }
            i += 3;
        } else {
            rbsp[n++] = data[i++];
        }
    }
    T_BitReader br;
    bitInit(br, rbsp, n);
    uint32_t profile = readBits(br, 8);
    skipBits(br, 16);
    if (readUE(br) > 31) {
        return -1;
    }
    if (isHighProfile(profile)) {
        uint32_t chroma = readUE(br);
        facts.chroma_format_idc = static_cast<int>(chroma > 3 ? 3 : chroma);
        if (chroma == 3) {
            facts.separate_colour_plane_flag = readBit(br) != 0;
        }
        readUE(br);
        readUE(br);
        skipBits(br, 1);
        if (readBit(br)) {
            int lists = chroma == 3 ? 12 : 8;
            for (int l = 0; l < lists; ++l) {
                if (!readBit(br)) {
                    continue;
                }
                int size = l < 6 ? 16 : 64;
                int last = 8;
                int next = 8;
                for (int j = 0; j < size && next != 0; ++j) {
                    int delta = readSE(br);
                    next = static_cast<int>((int64_t(last) + delta + 256) % 256);
                    if (next < 0) {
                        next += 256;
                    }
                    last = next == 0 ? last : next;
                }
            }
        }
    }
    uint32_t log2fn = readUE(br);
    facts.log2_max_frame_num_minus4 = static_cast<int>(log2fn > 12 ? 12 : log2fn);
    uint32_t pocType = readUE(br);
    if (pocType == 0) {
        readUE(br);
    } else if (pocType == 1) {
        skipBits(br, 1);
        readSE(br);
        readSE(br);
        uint32_t cycle = readUE(br);
        if (cycle > 256) {
            cycle = 256;
        }
        for (uint32_t c = 0; c < cycle; ++c) {
            readSE(br);
        }
    }
    readUE(br);       // max_num_ref_frames
    skipBits(br, 1);  // gaps_in_frame_num_value_allowed_flag
    uint32_t wMbs = readUE(br);
    uint32_t hMaps = readUE(br);
    if (wMbs >= kMaxMbs || hMaps >= kMaxMbs || bitsLeft(br) == 0) {
        return -1;
    }
    facts.width = static_cast<int>((wMbs + 1) * 16);
    facts.height = static_cast<int>((hMaps + 1) * 16);
    facts.frame_mbs_only_flag = readBit(br) != 0;
    if (!facts.frame_mbs_only_flag) {
        skipBits(br, 1);  // mb_adaptive_frame_field_flag
    }
    skipBits(br, 1);    // direct_8x8_inference_flag
    if (readBit(br)) {  // frame_cropping_flag
        facts.frame_crop_left_offset = readUE(br);
        facts.frame_crop_right_offset = readUE(br);
        facts.frame_crop_top_offset = readUE(br);
        facts.frame_crop_bottom_offset = readUE(br);
    }
    facts.timing = false;
    if (!readBit(br)) {
        return 0;
    }
    if (readBit(br)) {
        if (readBits(br, 8) == 255) {
            skipBits(br, 32);
        }
    }
    if (readBit(br)) {
        skipBits(br, 1);
    }
    if (readBit(br)) {
        skipBits(br, 4);
        if (readBit(br)) {
            skipBits(br, 24);
        }
    }
    if (readBit(br)) {
        readUE(br);
        readUE(br);
    }
    if (readBit(br)) {
        facts.num_units_in_tick = readBits(br, 32);
        facts.time_scale = readBits(br, 32);
        skipBits(br, 1);
        facts.timing = true;
    }
    return 0;
}

int CH264ParserHelper::ParseNalBlock(const unsigned char* data, int length,
                                     T_H264PicParserType& out) {
    out.spsFound = -1;
    out.frameType = -1;
    if (data == nullptr || length <= 0) {
        return -1;
    }
    const unsigned char* end = data + length;
    int sc = startCodeSize(data, end);
    if (sc == 0 || length <= sc) {
        return -1;
    }
    const unsigned char* pos = data + sc;
    int type = readNalType(*pos);
    while (pos < end) {
        if (type == 7) {
            SpsFacts f;
            if (readSps(pos + 1, static_cast<int>(end - pos - 1), f) == 0) {
                out.width = f.width;
                out.height = f.height;
                out.log2_max_frame_num_minus4 = f.log2_max_frame_num_minus4;
                out.spsFound = 1;
                if (f.timing && f.num_units_in_tick != 0) {
                    // 64-bit: 2 * num_units_in_tick wraps to 0 in 32 bits for 0x80000000.
                    out.frameRate = static_cast<int>(uint64_t(f.time_scale) /
                                                     (2 * uint64_t(f.num_units_in_tick)));
                }
            }
        }
        if (type == 14 || type == 20) {
            out.flag = 0;
        }
        int next = 0;
        const unsigned char* p = ORLEX::Media::findStartCode(pos, end, &next);
        if (p == nullptr || p + next >= end) {
            break;  // the unit at pos is the last one
        }
        pos = p + next;
        type = readNalType(*pos);
    }
    if (pos >= end) {
        return -1;
    }
    if (type == 5) {
        out.frameType = 0;
    } else {
        out.frameType = ParseSlice(pos + 1, static_cast<int>(end - pos - 1));
    }
    return 0;
}

int CH264ParserHelper::nal_to_rbsp(int start, const unsigned char* src, int* end,
                                   unsigned char* dst, int* dstSize) {
    if (src == nullptr || end == nullptr || dst == nullptr || dstSize == nullptr || start < 0 ||
        start > *end) {
        return -1;
    }
    int i = start;
    int n = 0;
    int zeros = 0;
    int stop = *end;
    while (i < stop) {
        unsigned char b = src[i];
        if (zeros >= 2 && b < 3) {
            return -1;
        }
        if (zeros >= 2 && b == 3) {
            if (i + 1 == stop) {
                ++i;
                break;
            }
            if (src[i + 1] > 3) {
                return -1;
            }
            zeros = 0;
            ++i;
            continue;
        }
        if (n >= *dstSize) {
            return -1;
        }
        dst[n++] = b;
        zeros = b == 0 ? zeros + 1 : 0;
        ++i;
    }
    *end = i;
    *dstSize = n;
    return n;
}

}  // namespace Media
}  // namespace ORLEX
