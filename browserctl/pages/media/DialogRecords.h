#pragma once

// The records of the encoding page's small dialogs, as pure bounded
// functions: the extra OSD rows (command 0x800001a9), the audio settings
// (command 104) and the digital channel names (command 103). Any thread.

#include "browserctl/core/Kq410Export.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace media {

// ---- Extra OSD rows (324 bytes: u32 channel, 320 bytes of UTF-8 rows each followed by ";") ----
constexpr size_t kExOsdSize = 324;
constexpr size_t kExOsdText = 4;
constexpr size_t kExOsdTextSize = 320;
constexpr int kExOsdRows = 5;
// A row and its ";" stay below this many UTF-8 bytes while typing.
constexpr size_t kExOsdRowLimit = 64;

// The first five rows of the record's text (split at ";"; missing rows empty).
KQ410_API std::array<std::string, kExOsdRows> SplitExOsdRows(const uint8_t* record, size_t size);
// The record for a save: the channel, the rows each followed by ";", cut at
// 320 bytes, zero-filled. Nothing when size is below kExOsdSize.
KQ410_API void JoinExOsdRows(const std::array<std::string, kExOsdRows>& rows, int channel,
                             uint8_t* record, size_t size);
// A typed row cut from its end (whole characters) until it and its ";" take
// fewer than kExOsdRowLimit bytes.
KQ410_API std::string CutExOsdRow(const std::string& row);

// ---- Audio settings (command 104, 148 bytes) ----
constexpr size_t kAudioRecordSize = 148;
struct AudioSettings {
    uint32_t source = 0;  // 1 MIC, 0 LINE
    uint32_t mute = 0;
    int32_t volume1 = 0;  // 0..100 once decoded
    int32_t volume2 = 0;
    uint32_t flag = 0;  // check 1005
};
// The fields of a record (volumes limited to 0..100); zeros beyond its end.
KQ410_API AudioSettings DecodeAudioSettings(const uint8_t* record, size_t size);
// The fields into a record (volumes limited to 0..100), the rest kept.
KQ410_API void EncodeAudioSettings(const AudioSettings& settings, uint8_t* record, size_t size);

// ---- Channel names (command 103, 1156 bytes: u32 size, 32 x {u32 number, 32-byte name}) ----
constexpr size_t kChannelNamesSize = 1156;
constexpr int kChannelNameEntries = 32;
constexpr size_t kChannelNameBytes = 31;
// Entry e's name (system code page bytes up to its terminator), empty for a bad entry.
KQ410_API std::string ChannelNameAt(const uint8_t* record, size_t size, int e);
// Stores at most 31 bytes of ansi into entry e with its terminator; false for a bad entry.
KQ410_API bool SetChannelNameAt(uint8_t* record, size_t size, int e, const std::string& ansi);

}  // namespace media
