#pragma once

// The device's PTZ preset table (command 90) and tour table (command 91) as
// the presets window keeps them, and the small records of the changes
// (commands 92..96). Decoding never reads past the image and bounds every
// count (256 presets, 8 tours, 64 points); names are cut to 30 UTF-8 bytes at
// a character boundary.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace pages::ptz {

inline constexpr uint32_t kCmdPresets = 90;
inline constexpr uint32_t kCmdTours = 91;
inline constexpr uint32_t kCmdSetPreset = 92;
inline constexpr uint32_t kCmdDeletePreset = 93;
inline constexpr uint32_t kCmdAddPoint = 94;
inline constexpr uint32_t kCmdDeletePoint = 95;
inline constexpr uint32_t kCmdDeleteTour = 96;

inline constexpr int kPresetTableBytes = 9224;
inline constexpr int kTourTableBytes = 552;
inline constexpr int kPresetBytes = 36;
inline constexpr int kTourBytes = 68;
inline constexpr int kPointBytes = 40;
inline constexpr int kMaxPresets = 256;
inline constexpr int kMaxTours = 8;
inline constexpr int kMaxPoints = 64;
inline constexpr int kNameBytes = 30;

struct Preset {
    uint8_t channel = 0;
    uint8_t number = 0;
    uint8_t speed = 0;
    uint8_t dwell = 0;
    std::string name;  // UTF-8, at most 30 bytes
};

struct Tour {
    uint8_t number = 0;           // 0: a free slot
    std::vector<uint8_t> points;  // preset numbers, at most 64
};

struct PresetTable {
    std::vector<Preset> presets;  // as many as the device counted, at most 256
};

struct TourTable {
    std::array<Tour, kMaxTours> tours;
};

// The first bytes of text that fit in limit bytes without cutting a character.
KQ410_API std::string CutUtf8(const std::string& text, size_t limit);

// False (table untouched) when the image is shorter than the table.
KQ410_API bool DecodePresetTable(const uint8_t* data, size_t size, PresetTable& table);
KQ410_API bool DecodeTourTable(const uint8_t* data, size_t size, TourTable& table);
KQ410_API std::vector<uint8_t> EncodePresetTable(const PresetTable& table);
KQ410_API std::vector<uint8_t> EncodeTourTable(const TourTable& table);

// Commands 92 and 93 (SDK_PTZ_PRESET).
KQ410_API std::vector<uint8_t> PresetRecord(const Preset& preset);
KQ410_API bool DecodePreset(const uint8_t* data, size_t size, Preset& preset);
// Commands 94 and 95 (SDK_PTZ_TOUR_POINT).
struct TourPoint {
    uint16_t channel = 0;
    uint16_t tour = 0;
    uint8_t presetChannel = 0;
    uint8_t preset = 0;
    uint8_t speed = 0;
    uint8_t dwell = 0;
    std::string name;
};
KQ410_API std::vector<uint8_t> TourPointRecord(const TourPoint& point);
KQ410_API bool DecodeTourPoint(const uint8_t* data, size_t size, TourPoint& point);
// Command 96 (SDK_PTZ_TOUR_DEL).
KQ410_API std::vector<uint8_t> TourDeleteRecord(uint16_t channel, uint16_t tour);

// The kept tables' changes after a good write.
// Replaces the preset of that number, else appends it while below max.
KQ410_API void KeepPreset(PresetTable& table, const Preset& preset, size_t max);
// Removes the preset and its number from every tour.
KQ410_API void ForgetPreset(PresetTable& presets, TourTable& tours, uint8_t number);
// Appends the point to the tour (a free slot for a new tour; nothing when all
// slots are used) while it has fewer than 64, and the preset takes its speed
// and dwell.
KQ410_API void KeepTourPoint(TourTable& tours, PresetTable& presets, const TourPoint& point);
KQ410_API void ForgetTourPoint(TourTable& tours, uint8_t tour, uint8_t preset);
KQ410_API void ForgetTour(TourTable& tours, uint8_t tour);
// The tour of that number (first match), null when not kept.
KQ410_API const Tour* FindTour(const TourTable& tours, uint8_t number);
KQ410_API const Preset* FindPreset(const PresetTable& presets, uint8_t number);

}  // namespace pages::ptz
