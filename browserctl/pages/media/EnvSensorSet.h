#pragma once

// The environment sensor sets of a sensor unit (commands 0x30661 list and
// set, 0x40661 add, 0x50661 delete; channel -1) and their readings (0x70661),
// with the reading's conversion into an engineering value.

#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"

namespace media {

constexpr uint32_t kCmdSensorSets = 0x30661;
constexpr uint32_t kCmdAddSensorSet = 0x40661;
constexpr uint32_t kCmdDeleteSensorSet = 0x50661;
constexpr uint32_t kCmdSensorOutputs = 0x60661;
constexpr uint32_t kCmdSensorReadings = 0x70661;
constexpr int kMaxSensorSets = 32;
constexpr int kSensorSetBytes = 264;
constexpr int kSensorReadingBytes = 36;

enum SensorType : int32_t {
    kTemperature = 0,
    kHumidity = 1,
    kSf6 = 2,
    kWindSpeed = 3,
    kWaterDetect = 4,
    kInfrared = 5,
    kDoorGuard = 6,
};

#pragma pack(push, 4)
struct EnvSensorSet {
    int32_t id;  // 0..31
    int32_t rpu;
    int32_t setType;
    int32_t sensorType;
    int8_t insideChannel;
    int8_t serial;  // 0..7
    uint8_t reserved18[2];
    char description[32];
    uint8_t reserved52[36];
    int32_t top;  // measuring range
    uint8_t reserved92[4];
    int32_t bottom;
    uint8_t reserved100[4];
    int32_t zero;  // analog zero
    uint8_t reserved108[4];
    int32_t coefficient;
    uint8_t reserved116[4];
    int32_t alarmFlags[4];
    uint8_t reserved136[16];
    int32_t interval;
    int32_t changeThreshold;
    uint8_t reserved160[32];
    uint32_t osdChannels;  // bit i: video channel i + 1
    int32_t osdPosition;
    uint8_t reserved200[64];
};
#pragma pack(pop)
static_assert(sizeof(EnvSensorSet) == kSensorSetBytes, "EnvSensorSet is 264 bytes");
static_assert(offsetof(EnvSensorSet, description) == 20, "description at 20");
static_assert(offsetof(EnvSensorSet, top) == 88, "top at 88");
static_assert(offsetof(EnvSensorSet, coefficient) == 112, "coefficient at 112");
static_assert(offsetof(EnvSensorSet, alarmFlags) == 120, "alarm flags at 120");
static_assert(offsetof(EnvSensorSet, interval) == 152, "interval at 152");
static_assert(offsetof(EnvSensorSet, osdChannels) == 192, "OSD channels at 192");

// The language key of a sensor type, null outside 0..6.
KQ410_API const char* SensorTypeKey(int32_t type);

// trunc(((top - bottom) x (raw / 16000) - zero) x coefficient) in single
// precision (top - bottom an integer difference); a result outside the i32
// range is held at its end.
KQ410_API int32_t SensorValue(const EnvSensorSet& set, int32_t raw);

}  // namespace media
