#pragma once

// The newer devices' system record (command 49, 128 bytes) and how its values
// travel to and from the window's shared general record (command 1, 212
// bytes), with the daylight-saving block at its end. Both functions take the
// records at their full sizes.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

namespace syspages {

constexpr int kSystemCommand = 49;
constexpr int kSystemSize = 128;
constexpr int kGeneralSize = 212;
// The daylight-saving block: thirteen i32 words at 76; its last word (124) is the switch.
constexpr int kDaylightOffset = 76;
constexpr int kDaylightSize = 52;
constexpr int kDaylightSwitch = 124;
static_assert(kDaylightOffset + kDaylightSize == kSystemSize, "the block closes command 49");

// Offsets of the general record.
constexpr int kGenDiskFull = 198, kGenDaylight = 200, kGenMachine = 202, kGenStandard = 204,
              kGenDateFormat = 205, kGenSeparator = 206, kGenTimeFormat = 207, kGenLanguage = 208;
// Offsets of the system record.
constexpr int kSysFlags = 4, kSysMachine = 8, kSysDateFormat = 16, kSysSeparator = 17,
              kSysTimeFormat = 18, kSysStandards = 20, kSysStandard = 21, kSysLanguages = 24,
              kSysLanguage = 28, kSysMenuOutput = 30, kSysResolution = 31, kSysYear = 44,
              kSysMonth = 48, kSysDay = 52, kSysHour = 60, kSysMinute = 64, kSysSecond = 68;

// The system record's values into the general record (byte 200 from the switch only
// when withDaylight).
KQ410_API void SystemToGeneral(const uint8_t* system, uint8_t* general, bool withDaylight);
// The general record's values back into the system record. The language goes into
// byte 28 alone: bytes 30 and 31 of its word are the menu output and the resolution.
KQ410_API void GeneralToSystem(const uint8_t* general, uint8_t* system);

// True when the daylight-saving block describes weeks (its start or end week is not 0).
KQ410_API bool DaylightWeekMode(const uint8_t* block52);

}  // namespace syspages
