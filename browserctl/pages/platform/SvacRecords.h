#pragma once

// What the SVAC coding page reads besides its own record: the main stream
// of a channel in the all-channel encoding record (command 87), the picture
// sizes of the resolution codes, and the two choices made from them (the
// SVC switch locked for H.265 at 1080P, the area dialog's picture size).
// Pure functions over (bytes, size), bounded by them; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "browserctl/core/Kq410Export.h"

namespace svacrecords {

constexpr uint32_t kCmdSvac = 112;
constexpr int kSvacSize = 224;
constexpr int kAreaOffset = 8;  // four 20-byte area entries
constexpr int kAreaBytes = 80;
constexpr int kMaxChannels = 32;

constexpr uint32_t kCmdEncodeAll = 87;
constexpr int kEncodeAllSize = 18364;
constexpr uint32_t kCmdConfig = 49;
constexpr int kConfigSize = 128;
constexpr int kConfigStandard = 21;  // u8: 1 = 30 frames per second

constexpr uint32_t kCodecH265 = 8;
constexpr uint32_t kCode1080P = 10;
constexpr uint32_t kCode720P = 9;

struct PictureSize {
    int width;
    int height;
};

struct MainStream {
    uint32_t codec;       // 8 = H.265
    uint32_t resolution;  // resolution code
};
// Channel c's main-stream entry of a command-87 record (at 1028 + 52 c); none
// outside channels 0..31 or past the record's end.
KQ410_API std::optional<MainStream> MainStreamOf(const uint8_t* record, size_t size, int channel);

// The channel's main stream is H.265 at code 10: the SVC switch is off and locked.
KQ410_API bool SvcLocked(const uint8_t* record, size_t size, int channel);

// The area dialog's picture: code 10 gives 1920 x 1072, code 9 1280 x 704,
// codes 0..17 the table's size for the standard, any other code (or a
// channel without an entry) the size of code 0.
KQ410_API PictureSize AreaPictureSize(const uint8_t* record, size_t size, int channel,
                                      int standard);

}  // namespace svacrecords
