#pragma once

// The thermal camera's measurement records as the infrared temperature page
// edits them: the parameters (command 240), the four alarm rules with their
// regions (command 242) and the temperature matrix (command 244). The page
// holds each record at the adapter's size; the fields sit at the offsets
// below and every other byte goes back as read. Region geometry between the
// 1-based 640 x 480 grid, the canvas and the matrix cells. Pure functions.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CRect.h"

namespace pages::analysis {

constexpr uint32_t kIrParamCommand = 240;
constexpr uint32_t kIrRulesCommand = 242;
constexpr uint32_t kIrMatrixCommand = 244;
constexpr int kIrParamSize = 88;
constexpr int kIrRulesSize = 3848;  // the adapter's record; the rules lie in its first 680 bytes
constexpr int kIrMatrixSize = 49156;

constexpr int kIrRuleCount = 4;
constexpr int kIrRuleSize = 168;
constexpr int kIrFirstRule = 8;
constexpr int kIrRegionCount = 8;
constexpr int kIrRegionsOffset = 88;  // in a rule: 8 regions of i16 x1, y1, x2, y2
constexpr int kIrRegionsBytes = kIrRegionCount * 8;
constexpr int kIrGridWidth = 640;
constexpr int kIrGridHeight = 480;
constexpr int kIrMinInterval = 2;
constexpr int kIrMaxInterval = 3600;

// The fields of the parameter record the page edits.
struct IrTempParam {
    int unit = 0;  // 0 Celsius, 1 Fahrenheit
    int distance = 0;
    int32_t interval = 0;  // seconds
    double lower = 0;
    double upper = 0;
    double emissivity = 0;
};
KQ410_API IrTempParam IrParamOf(const uint8_t* record);
KQ410_API void StoreIrParam(uint8_t* record, const IrTempParam& param);
// Lower below upper, emissivity at most 1, interval 2..3600.
KQ410_API bool IrParamValid(const IrTempParam& param);

// A little-endian double of a record.
KQ410_API double IrLoadDouble(const uint8_t* p);

// Rule i (0..3) of the rule record.
inline uint8_t* IrRule(uint8_t* rules, int i) {
    return rules + kIrFirstRule + i * kIrRuleSize;
}
inline const uint8_t* IrRule(const uint8_t* rules, int i) {
    return rules + kIrFirstRule + i * kIrRuleSize;
}

// The rule's regions on canvas (client pixels): each region whose x2 or y2
// is nonzero, in order, raised or lowered into the canvas; a region that
// leaves less than a pixel is cleared in the rule and ends the list.
KQ410_API std::vector<CRect> IrRegionsToCanvas(uint8_t* rule, const CRect& canvas);
// Stores up to 8 rectangles of canvas (client pixels) as the rule's regions
// on the grid; the regions after them are cleared.
KQ410_API void IrRegionsFromCanvas(uint8_t* rule, const std::vector<CRect>& rects,
                                   const CRect& canvas);

// The matrix of the record when it can be used (width and height at least 1
// and 4 + 4 x width x height inside the bytes read): true with the sizes and
// the temperatures row by row.
KQ410_API bool IrMatrixOf(const uint8_t* record, int bytes, int* width, int* height,
                          std::vector<float>* values);

// The matrix cell under a point of the canvas (relative to its top left),
// limited to the matrix.
KQ410_API CPoint IrCellAt(CPoint p, CSize canvas, int width, int height);
// The cells a rectangle of canvas pixels covers (inclusive, inside the matrix).
KQ410_API CRect IrCellsOf(const CRect& rect, const CRect& canvas, int width, int height);
// The highest temperature over cells (inclusive; limited to the matrix).
KQ410_API float IrMaxOver(const std::vector<float>& values, int width, int height,
                          const CRect& cells);

// The false-colour picture of the matrix (width x height pixels) as the
// bytes of a 24-bit BMP file: each value's palette index between the
// truncated minimum and maximum. Empty for an empty matrix.
KQ410_API std::vector<uint8_t> IrFalseColourBmp(const std::vector<float>& values, int width,
                                                int height, float minimum, float maximum);

}  // namespace pages::analysis
