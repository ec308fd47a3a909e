#pragma once

// Codecs and settings a channel takes.

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace playcore {

enum class VideoCodec { Unknown = 0, H264 = 1, H265 = 2 };
enum class AudioCodec { None = 0, G711A = 1, G711U = 2, AAC = 3 };

// The audio codec of a device frame's codec code (framesplit's `encode`): 14 and 17 G.711
// A-law, 22 µ-law, 20 and 26 AAC; None for the others.
inline AudioCodec audioCodecOfDeviceCode(int code) {
    switch (code) {
        case 14:
        case 17:
            return AudioCodec::G711A;
        case 22:
            return AudioCodec::G711U;
        case 20:
        case 26:
            return AudioCodec::AAC;
        default:
            return AudioCodec::None;
    }
}

// Picture colour: each 0..128, 64 = unchanged.
struct Colour {
    int brightness = 64;
    int contrast = 64;
    int saturation = 64;
    int hue = 64;
    bool neutral() const {
        return brightness == 64 && contrast == 64 && saturation == 64 && hue == 64;
    }
};

// Part of the picture to show, in picture pixels (right and bottom exclusive); empty = all.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

enum class SnapshotFormat { Bmp, Jpeg };

// The snapshot format a file name asks for: JPEG for names ending in .jpg or .jpeg (any
// case), BMP for every other.
inline SnapshotFormat snapshotFormatOf(const std::string& path) {
    auto endsWith = [&](const char* tail) {
        const size_t n = std::strlen(tail);
        return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, tail) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg") ? SnapshotFormat::Jpeg : SnapshotFormat::Bmp;
}

}  // namespace playcore
