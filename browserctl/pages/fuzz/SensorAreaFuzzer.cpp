// The sensor readings and the interference areas over arbitrary bytes: the
// input as a list of sensor sets and a list of readings (every reading's
// value by its set, never undefined arithmetic), and as an interference
// record whose every slot's areas go to the canvas and back, always inside
// both grids with at most three areas.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "browserctl/pages/alarm/InterferenceRecord.h"
#include "browserctl/pages/media/EnvSensorSet.h"

namespace {

void Readings(const uint8_t* data, size_t size) {
    media::EnvSensorSet sets[media::kMaxSensorSets] = {};
    const size_t setBytes = std::min(size, sizeof(sets));
    std::memcpy(sets, data, setBytes);
    const int count = static_cast<int>(setBytes / media::kSensorSetBytes);
    for (size_t at = 0; at + 4 <= size; at += media::kSensorReadingBytes) {
        int32_t raw = 0;
        std::memcpy(&raw, data + at, sizeof raw);
        for (int i = 0; i < std::max(count, 1); ++i) {
            (void)media::SensorValue(sets[i], raw);
        }
    }
    for (const media::EnvSensorSet& s : sets) {
        (void)media::SensorTypeKey(s.sensorType);
    }
}

bool Inside(const pages::analysis::SDK_DETECT_AREA& a, int width, int height) {
    if (a.count > pages::analysis::kUsedAreas) {
        return false;
    }
    for (uint32_t i = 0; i < a.count; ++i) {
        for (const auto& p : a.areas[i]) {
            if (p.x < 0 || p.x > width || p.y < 0 || p.y > height) {
                return false;
            }
        }
    }
    return true;
}

void Areas(const uint8_t* data, size_t size) {
    auto record = std::make_unique<pages::alarm::SDK_INTERFERE_CFG>();
    std::memset(record.get(), 0, sizeof(*record));
    std::memcpy(record.get(), data, std::min(size, sizeof(*record)));
    for (auto& slot : record->channels) {
        pages::alarm::AreasToCanvas(slot.area);
        if (!Inside(slot.area, pages::alarm::kCanvasWidth, pages::alarm::kCanvasHeight)) {
            std::abort();
        }
        pages::alarm::AreasToDevice(slot.area);
        if (!Inside(slot.area, pages::alarm::kDeviceGrid, pages::alarm::kDeviceGrid)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Readings(data, size);
    Areas(data, size);
    return 0;
}
