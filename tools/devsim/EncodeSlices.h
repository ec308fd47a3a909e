#pragma once

// The all-channel encoding record (command 87, 18364 bytes) as the device
// keeps it: a write for one channel changes that channel's slices (name,
// main and first extended stream entries, colour blocks, title blocks, mask
// block) and the font size with its channel, nothing else.

#include <cstdint>
#include <string>

namespace devsim {

constexpr int kEncodeChannels = 32;

// Copies channel ch's slices of written into stored (both 18364 bytes; shorter
// records change nothing).
void mergeChannelSlices(std::string* stored, const std::string& written, int ch);

}  // namespace devsim
