#pragma once

// The encoding page's arithmetic: resolution names by index, the picture
// size of a name, and the bitrate range shown for a resolution and frame
// rate (low, high and recommended kbps, each rounded to a quarter of its
// highest power of two). Any thread.

#include <string>

namespace QCHELPER {

// The resolution indexes of the encoding records: 0 "D1" ... 25 "2688*1520P".
constexpr int kResolutionCount = 26;
// The name of index, null outside 0..25.
const char* ResolutionName(int index);

struct PictureSize {
    int width;
    int height;
};
// The picture size of a resolution name (compared without regard to case);
// videoStandard 1 takes the second column (480-line sizes). Names without a
// row of their own use the D1 row.
PictureSize ResolutionSize(const std::string& name, int videoStandard);

// v rounded to the nearest multiple of a quarter of its highest power of
// two (halves up); values below 4 stay as they are.
long long RoundBitrate(long long v);

struct BitrateRange {
    long long low;
    long long high;
    long long recommended;
};
// The range of a picture size at fps frames per second; with svacCaps the
// low value is capped at 3072 and the high at 10240 (the recommended one
// is not recomputed). 64-bit: large pictures at 30 fps pass the int range.
BitrateRange ComputeBitrateRange(PictureSize size, int fps, bool svacCaps);

}  // namespace QCHELPER
