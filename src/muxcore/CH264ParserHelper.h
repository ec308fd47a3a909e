#pragma once

#include "muxcore/MuxcoreExport.h"
#include "muxcore/NaluUnit.h"

// Picture facts that ParseNalBlock reads from an H.264 access unit.
struct T_H264PicParserType {
    int spsFound = -1;   // -1 none, 1 found
    int frameType = -1;  // -1 unknown, 0 I, 1 P, 2 B
    int width = 0;
    int height = 0;
    int frameRate = 0;
    int log2_max_frame_num_minus4 = 0;
    unsigned char flag = 0;  // cleared when NAL type 14 or 20 is met
};

namespace ORLEX {
namespace Media {

// Stateless helpers for H.264 Annex B streams. Start codes are 00 00 01 or
// 00 00 00 01. Every search stays within the given length.
class MUXCORE_API CH264ParserHelper {
public:
    static int readNalType(unsigned char b) { return b & 0x1F; }
    // Slice units: types 1 to 5.
    static bool isVCLNal(int type) { return type >= 1 && type <= 5; }
    // Offset of the first start code (its first byte), -1 when none.
    static int findStartCode(const unsigned char* data, int length);
    // First NAL unit: unit.data = its header byte, unit.length = bytes up to the next
    // start code or the buffer end. False when there is no start code or nothing behind it.
    static bool ReadOneNaluFromBuf(const unsigned char* data, int length, _NaluUnit& unit);
    // First slice unit (types 1..5): out = its start code, outLen = bytes to the buffer end.
    static bool ParseRealNal(const unsigned char* data, int length, const unsigned char** out,
                             int* outLen);
    // True when an SPS (7) or a PPS (8) unit is present.
    static bool isHasSPS(const unsigned char* data, int length);
    // data = slice header (after the NAL header byte): 0 I, 1 P, 2 B.
    static int ParseSlice(const unsigned char* data, int length);
    // data = start code of a slice unit: its frame_num; -1 for types 6 to 9 or no unit.
    static int ParseFrameNum(const unsigned char* data, int length, int log2_max_frame_num_minus4);
    // Reads SPS facts and the frame type of the access unit in data (begins with a
    // start code). 0, or -1 when no slice follows.
    static int ParseNalBlock(const unsigned char* data, int length, T_H264PicParserType& out);
    // Removes emulation prevention bytes from src[start, *end) into dst (room *dstSize).
    // Returns the bytes written (also in *dstSize, *end = position reached), -1 on a
    // forbidden sequence or when dst is too small.
    static int nal_to_rbsp(int start, const unsigned char* src, int* end, unsigned char* dst,
                           int* dstSize);

    // SPS fields read by ParseNalBlock (exposed for tests and callers). width and
    // height are the coded size of one frame's macroblock rows as the SPS counts
    // them (16 x pic_width_in_mbs, 16 x pic_height_in_map_units); the picture a
    // player shows follows from them with frame_mbs_only_flag and the cropping.
    struct SpsFacts {
        int width = 0;
        int height = 0;
        int chroma_format_idc = 1;
        bool separate_colour_plane_flag = false;
        bool frame_mbs_only_flag = true;
        unsigned frame_crop_left_offset = 0;
        unsigned frame_crop_right_offset = 0;
        unsigned frame_crop_top_offset = 0;
        unsigned frame_crop_bottom_offset = 0;
        int log2_max_frame_num_minus4 = 0;
        bool timing = false;
        unsigned num_units_in_tick = 0;
        unsigned time_scale = 0;
    };
    // data = SPS payload after the NAL header byte (still escaped). 0 or -1.
    static int readSps(const unsigned char* data, int length, SpsFacts& facts);
};

}  // namespace Media
}  // namespace ORLEX
