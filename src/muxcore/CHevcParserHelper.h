#pragma once

#include <string>

#include "muxcore/MuxcoreExport.h"
#include "muxcore/NaluUnit.h"

// Facts read from an H.265 SPS by hevc_parse_sps.
// width and height are pic_width/height_in_luma_samples; the picture a player
// shows is that less the conformance window (offsets in chroma samples).
struct T_SPSInfo {
    int profile_idc = 0;
    int level_idc = 0;
    int tier_flag = 0;
    int chroma_format_idc = 0;
    int width = 0;
    int height = 0;
    int separate_colour_plane_flag = 0;
    unsigned conf_win_left_offset = 0;
    unsigned conf_win_right_offset = 0;
    unsigned conf_win_top_offset = 0;
    unsigned conf_win_bottom_offset = 0;
};

namespace ORLEX {
namespace Media {

// Stateless helpers for H.265 Annex B streams (start codes 00 00 01 or
// 00 00 00 01). Every search stays within the given length.
class MUXCORE_API CHevcParserHelper {
public:
    CHevcParserHelper() = default;
    virtual ~CHevcParserHelper() = default;

    static int readNalType(unsigned char b) { return (b >> 1) & 0x3F; }
    // Slice units: types 0 to 31.
    static bool isVCLNal(int type) { return type >= 0 && type <= 31; }
    // First NAL unit: unit.data = the byte after its two-byte header, unit.length =
    // bytes up to the next start code or the buffer end. False when none.
    static bool ReadOneNaluFromBuf(const unsigned char* data, int length, _NaluUnit& unit);
    // data = SPS after the two-byte NAL header, emulation prevention removed. 0 or -1.
    static int hevc_parse_sps(const unsigned char* data, int length, T_SPSInfo& info);
    // Five lines describing info (profile, level, tier, chroma format, resolution).
    static std::string toStrng(const T_SPSInfo& info);
};

}  // namespace Media
}  // namespace ORLEX
