#include "browserctl/pages/media/EnvSensorSet.h"

#include <cmath>
#include <limits>

namespace media {

const char* SensorTypeKey(int32_t type) {
    static const char* const kKeys[] = {"TEMPERATURE",  "HUMIDITY", "DEVNAME_SF6", "WINDSPEED",
                                        "WATER_DETECT", "INFRARED", "DOORGUARD"};
    return type >= 0 && type < 7 ? kKeys[type] : nullptr;
}

int32_t SensorValue(const EnvSensorSet& set, int32_t raw) {
    const auto span = static_cast<float>(static_cast<int64_t>(set.top) - set.bottom);
    const float value =
        (span * (static_cast<float>(raw) / 16000.0f) - static_cast<float>(set.zero)) *
        static_cast<float>(set.coefficient);
    if (std::isnan(value)) {
        return 0;
    }
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (value >= kMax) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

}  // namespace media
