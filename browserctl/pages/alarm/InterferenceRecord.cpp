#include "browserctl/pages/alarm/InterferenceRecord.h"

#include <algorithm>

namespace pages::alarm {

namespace {

// truncate(value x to / from), computed in float, clamped to 0..to.
int32_t Scale(int32_t value, int from, int to) {
    const float scaled =
        static_cast<float>(value) * static_cast<float>(to) / static_cast<float>(from);
    return std::clamp(static_cast<int32_t>(scaled), 0, to);
}

template <class Convert>
void EachUsedCorner(analysis::SDK_DETECT_AREA& area, Convert convert) {
    area.count = std::min<uint32_t>(area.count, analysis::kUsedAreas);
    for (uint32_t a = 0; a < area.count; ++a) {
        for (analysis::SDK_DETECT_POINT& p : area.areas[a]) {
            convert(p);
        }
    }
}

}  // namespace

void AreasToCanvas(analysis::SDK_DETECT_AREA& area) {
    EachUsedCorner(area, [](analysis::SDK_DETECT_POINT& p) {
        p.x = Scale(std::clamp(p.x, 0, kDeviceGrid), kDeviceGrid, kCanvasWidth);
        p.y = Scale(std::clamp(p.y, 0, kDeviceGrid), kDeviceGrid, kCanvasHeight);
    });
}

void AreasToDevice(analysis::SDK_DETECT_AREA& area) {
    EachUsedCorner(area, [](analysis::SDK_DETECT_POINT& p) {
        p.x = Scale(std::clamp(p.x, 0, kCanvasWidth), kCanvasWidth, kDeviceGrid);
        p.y = Scale(std::clamp(p.y, 0, kCanvasHeight), kCanvasHeight, kDeviceGrid);
    });
}

}  // namespace pages::alarm
