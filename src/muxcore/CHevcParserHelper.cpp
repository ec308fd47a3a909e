#include "muxcore/CHevcParserHelper.h"

#include <sstream>

#include "muxcore/BitReader.h"
#include "muxcore/StartCode.h"

namespace ORLEX {
namespace Media {

namespace {

// Picture sizes above this are not real streams; refusing them keeps the
// values far from int overflow.
constexpr uint32_t kMaxLumaSamples = 65536;

const char* profileName(int p) {
    switch (p) {
        case 0:
            return "None";
        case 1:
            return "Main";
        case 2:
            return "Main10";
        case 3:
            return "Main Still Picture";
        case 4:
            return "Main RExt";
        case 5:
            return "High Throughput RExt";
        default:
            return "Unkown";
    }
}

const char* levelName(int l) {
    switch (l) {
        case 0:
            return "none";
        case 30:
            return "1";
        case 60:
            return "2";
        case 63:
            return "2.1";
        case 90:
            return "3";
        case 93:
            return "3.1";
        case 120:
            return "4";
        case 123:
            return "4.1";
        case 150:
            return "5";
        case 153:
            return "5.1";
        case 156:
            return "5.2";
        case 180:
            return "6";
        case 183:
            return "6.1";
        case 186:
            return "6.2";
        case 255:
            return "8.5";
        default:
            return "Unkown";
    }
}

const char* chromaName(int c) {
    switch (c) {
        case 0:
            return "monochrome";
        case 1:
            return "YUV420";
        case 2:
            return "YUV422";
        case 3:
            return "YUV444";
        default:
            return "Unkown";
    }
}

}  // namespace

bool CHevcParserHelper::ReadOneNaluFromBuf(const unsigned char* data, int length, _NaluUnit& unit) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    const unsigned char* end = data + length;
    int sc = 0;
    const unsigned char* p = findStartCode(data, end, &sc);
    if (p == nullptr || p + sc >= end) {
        return false;
    }
    const unsigned char* header = p + sc;
    unit.type = readNalType(*header);
    const unsigned char* body = end - header >= 2 ? header + 2 : end;
    const unsigned char* next = findStartCode(body, end, nullptr);
    unit.data = body;
    unit.length = static_cast<int>((next ? next : end) - body);
    return true;
}

int CHevcParserHelper::hevc_parse_sps(const unsigned char* data, int length, T_SPSInfo& info) {
    if (data == nullptr || length <= 0) {
        return -1;
    }
    T_BitReader br;
    bitInit(br, data, length);
    if (readBits(br, 4) >= 16) {  // sps_video_parameter_set_id
        return -1;
    }
    int subLayers = static_cast<int>(readBits(br, 3)) + 1;
    if (subLayers >= 7) {
        return -1;
    }
    skipBits(br, 1);
    if (bitsLeft(br) < 88) {
        return -1;
    }
    skipBits(br, 2);
    int tier = static_cast<int>(readBits(br, 1));
    int profile = static_cast<int>(readBits(br, 5));
    for (int j = 0; j < 32; ++j) {
        uint32_t flag = readBit(br);
        if (profile == 0 && j > 0 && flag) {
            profile = j;
        }
    }
    skipBits(br, 4 + 44);
    if (bitsLeft(br) < (subLayers > 1 ? 24 : 8)) {
        return -1;
    }
    int level = static_cast<int>(readBits(br, 8));
    bool profilePresent[8] = {};
    bool levelPresent[8] = {};
    for (int i = 0; i < subLayers - 1; ++i) {
        profilePresent[i] = readBit(br) != 0;
        levelPresent[i] = readBit(br) != 0;
    }
    if (subLayers > 1) {
        for (int i = subLayers - 1; i < 8; ++i) {
            skipBits(br, 2);
        }
    }
    for (int i = 0; i < subLayers - 1; ++i) {
        if (profilePresent[i]) {
            if (bitsLeft(br) < 88) {
                return -1;
            }
            skipBits(br, 88);
        }
        if (levelPresent[i]) {
            if (bitsLeft(br) < 8) {
                return -1;
            }
            skipBits(br, 8);
        }
    }
    info.profile_idc = profile;
    info.level_idc = level;
    info.tier_flag = tier;
    if (readUE(br) >= 32) {
        return -1;
    }
    uint32_t chroma = readUE(br);
    if (chroma > 3) {
        return -1;
    }
    info.chroma_format_idc = static_cast<int>(chroma);
    if (chroma == 3) {
        info.separate_colour_plane_flag = static_cast<int>(readBit(br));
    }
    uint32_t w = readUE(br);
    uint32_t h = readUE(br);
    if (w > kMaxLumaSamples || h > kMaxLumaSamples) {
        return -1;
    }
    info.width = static_cast<int>(w);
    info.height = static_cast<int>(h);
    if (readBit(br)) {  // conformance_window_flag
        info.conf_win_left_offset = readUE(br);
        info.conf_win_right_offset = readUE(br);
        info.conf_win_top_offset = readUE(br);
        info.conf_win_bottom_offset = readUE(br);
    }
    return 0;
}

std::string CHevcParserHelper::toStrng(const T_SPSInfo& info) {
    std::ostringstream os;
    os << "profile : " << profileName(info.profile_idc) << "(" << info.profile_idc << ")\n";
    os << "level : " << levelName(info.level_idc) << "(" << info.level_idc << ")\n";
    os << "tier : " << (info.tier_flag == 1 ? "Tier High" : "Tier Main") << "(" << info.tier_flag
       << ")\n";
    os << "chroma format : " << chromaName(info.chroma_format_idc) << "(" << info.chroma_format_idc
       << ")\n";
    os << "resolution : " << info.width << " * " << info.height << "\n";
    return os.str();
}

}  // namespace Media
}  // namespace ORLEX
