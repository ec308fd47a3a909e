#pragma once

// The encoding page's arithmetic and input checks, as pure functions: the
// recommended bit-rate range of a resolution and frame rate, and the
// normalisation of the custom bit-rate and I-frame interval edits when they
// lose the focus. Any thread.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <string>

namespace media {

struct BitRateRange {
    uint32_t low = 0;
    uint32_t high = 0;
    uint32_t middle = 0;
};

// The row of the size table for a resolution text (letter case ignored);
// row 0 ("D1") for a text the table lacks.
KQ410_API int AdviceRow(const std::string& resolutionText);
// The picture size of the table's row `row` (the resolution codes 0..17 in
// code order) for standard (1: the 30-frame sizes); false for another row.
KQ410_API bool RowPictureSize(int row, int standard, uint32_t* width, uint32_t* height);
// A value of at least 4 rounded to a quarter of its highest power of two
// (half a step rounds up); smaller values stay.
KQ410_API uint32_t RoundBitRate(uint32_t value);
// The range for the resolution text at fps frames per second; standard is
// byte 21 of the configuration record (1: the 30-frame sizes). capSvac (main
// stream of a device offering SVAC) caps low at 3072 and high at 10240.
KQ410_API BitRateRange RecommendBitRate(const std::string& resolutionText, uint32_t fps,
                                        int standard, bool capSvac);

// The custom bit-rate edit on losing the focus: the number limited to
// 10..16000. Returns true with *text rewritten as "%d" when the number
// changed, the text begins with "0" and is longer than one character, or it
// begins or ends with a character that is not a digit.
KQ410_API bool NormaliseBitRateText(std::string* text, int* value);
// The I-frame edit on losing the focus: the number limited to
// minimum..100; true with *text rewritten when clamped or with a leading "0".
KQ410_API bool NormaliseIFrameText(std::string* text, int minimum, int* value);

}  // namespace media
