#pragma once

// Internal: writes a picture of B, G, R bytes (rows top down) as a 24-bit BMP file or a
// JPEG file (libjpeg, quality 90). False when the file cannot be written.

#include <cstdint>
#include <string>
#include <vector>

#include "playcore/MediaTypes.h"

namespace playcore {

bool writeSnapshot(const std::string& path, SnapshotFormat format, const std::vector<uint8_t>& bgr,
                   int width, int height);

}  // namespace playcore
