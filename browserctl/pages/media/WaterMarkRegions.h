#pragma once

// The records of the watermark region page: command 421 (one 260-byte
// entry a channel: u16 kept, u16 count, eight 32-byte rectangles of which
// left, top, right and bottom are i32 at +8..+20 and +28 is the enable
// word) and ability 125 (u32 channel bits, bytes 16..47 the maxima of
// channels 0..31). Pure functions over whole records; the record holds
// `channels` entries, the ability 48 bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace media::watermark {

constexpr size_t kEntryBytes = 260;
constexpr size_t kRectBytes = 32;
constexpr size_t kAbilityBytes = 48;
constexpr int kMaxRects = 8;
constexpr int kMaxChannels = 32;
constexpr int kLimitX = 8175;       // the scale's width and the right edge
constexpr int kLimitBottom = 8124;  // the bottom edge

struct Edges {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Whether channel (below channels) has its ability bit.
KQ410_API bool Supported(const uint8_t* ability, int channel, int channels);
// The channel's maximum rectangle count, at most 8.
KQ410_API int Maximum(const uint8_t* ability, int channel);
// The stored count (0..65535) of the channel.
KQ410_API int Count(const std::vector<uint8_t>& record, int channel);
KQ410_API Edges RectOf(const std::vector<uint8_t>& record, int channel, int k);

// The editor's n rectangles (n <= 8) into the channel's entry: edges, the
// enable word 1, the records from n on cleared, the count n.
KQ410_API void StoreRects(std::vector<uint8_t>& record, int channel, const Edges* rects, int n);

// Device units into editor pixels (width x height) for the first
// min(count, 8) rectangles of every supported channel; one scale factor,
// width / 8175, for both axes.
KQ410_API void ToPixels(std::vector<uint8_t>& record, int channels, const uint8_t* ability,
                        int width, int height);
// Editor pixels back into device units: an edge whose device value shows
// at the same pixel keeps the device value (no drift), else pixel / scale;
// left and top at least 0, right at most 8175, bottom at most 8124.
KQ410_API void ToDevice(std::vector<uint8_t>& record, const std::vector<uint8_t>& device,
                        int channels, const uint8_t* ability, int width);

}  // namespace media::watermark
