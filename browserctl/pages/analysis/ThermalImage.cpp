#include "browserctl/pages/analysis/ThermalImage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "bedrock/ByteOrder.h"

int ComputeMinMaxAvg(const float* values, int count, float* min, float* max, float* average) {
    if (count <= 0) {
        return -1;
    }
    float lo = values[0];
    float hi = values[0];
    float sum = 0.0F;
    for (int i = 0; i < count; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
        sum += values[i];
    }
    *min = lo;
    *max = hi;
    *average = sum / static_cast<float>(count);
    return 0;
}

int ScaleToPaletteIndex(int value, int min, int max) {
    if (max < min) {
        return 0;
    }
    // In 64 bits: the device's values may span the whole int range.
    const int64_t m = static_cast<int64_t>(max) + 1;
    const int64_t v = std::clamp<int64_t>(value, min, m);
    const float scaled = static_cast<float>(m - v) * 168.0F / static_cast<float>(m - min);
    const int index = static_cast<int>(static_cast<double>(scaled) + 0.5);
    return std::clamp(index, 0, kThermalPaletteMax);
}

namespace {

double HueChannel(double p, double q, double t) {
    if (t < 0.0) {
        t += 1.0;
    }
    if (t > 1.0) {
        t -= 1.0;
    }
    if (6.0 * t < 1.0) {
        return p + (q - p) * 6.0 * t;
    }
    if (2.0 * t < 1.0) {
        return q;
    }
    if (3.0 * t < 2.0) {
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    return p;
}

uint32_t Channel(double value) {
    return static_cast<uint32_t>(static_cast<int>(value)) & 0xFFU;
}

}  // namespace

uint32_t HslToRgb(double hue, double saturation, double lightness) {
    if (saturation == 0.0) {
        const uint32_t grey = Channel(lightness * 255.0);
        return grey | (grey << 8) | (grey << 16);
    }
    const double q = lightness < 0.5 ? lightness * (1.0 + saturation)
                                     : lightness + saturation - lightness * saturation;
    const double p = 2.0 * lightness - q;
    const uint32_t red = Channel(255.0 * HueChannel(p, q, hue + 1.0 / 3.0));
    const uint32_t green = Channel(255.0 * HueChannel(p, q, hue));
    const uint32_t blue = Channel(255.0 * HueChannel(p, q, hue - 1.0 / 3.0));
    return red | (green << 8) | (blue << 16);
}

uint32_t ThermalPaletteColour(int index) {
    return HslToRgb(index / 240.0, 1.0, 0.5);
}

std::vector<uint8_t> EncodeBmp24(const uint8_t* rows, int width, int height) {
    if (width < 1 || height < 1) {
        return {};
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t padded = static_cast<size_t>(PaddedRowBytes(width));
    const size_t size = 54 + padded * static_cast<size_t>(height);
    std::vector<uint8_t> out(size, 0);
    uint8_t* h = out.data();
    ORLEX::Bytes::storeLE16(h, 0x4D42);
    ORLEX::Bytes::storeLE32(h + 2, static_cast<uint32_t>(size));
    ORLEX::Bytes::storeLE32(h + 10, 54);
    ORLEX::Bytes::storeLE32(h + 14, 40);
    ORLEX::Bytes::storeLE32(h + 18, static_cast<uint32_t>(width));
    ORLEX::Bytes::storeLE32(h + 22, static_cast<uint32_t>(height));
    ORLEX::Bytes::storeLE16(h + 26, 1);
    ORLEX::Bytes::storeLE16(h + 28, 24);
    uint8_t* to = out.data() + 54;
    for (int r = height - 1; r >= 0; --r) {
        const uint8_t* from = rows + static_cast<size_t>(r) * rowBytes;
        std::copy(from, from + rowBytes, to);
        const uint8_t* last = from + rowBytes - 3;
        for (size_t k = rowBytes; k < padded; ++k) {
            to[k] = last[(k - rowBytes) % 3];
        }
        to += padded;
    }
    return out;
}

bool WriteBmp24(const uint8_t* rows, int width, int height, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeBmp24(rows, width, height);
    if (bytes.empty()) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w+b"), &std::fclose);
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fclose(file.release()) == 0 && written;
}

namespace {

// The pair (c, c + 1) for a position and its weight of c (2048 = 1.0); a
// source of one column or row reads it for both of the pair.
struct Pair {
    int first;
    int second;
    int weight;
};

Pair PairAt(float position, int sourceSize) {
    int whole = static_cast<int>(position);
    float fraction = position - static_cast<float>(whole);
    if (whole < 0) {
        whole = 0;
        fraction = 0.0F;
    }
    if (sourceSize < 2) {
        return Pair{0, 0, 2048};
    }
    if (whole > sourceSize - 2) {
        // Past the last pair: the position is held at the last column or
        // row and weighed against the pair it belongs to.
        whole = sourceSize - 2;
        fraction =
            std::min(position, static_cast<float>(sourceSize - 1)) - static_cast<float>(whole);
    }
    return Pair{whole, whole + 1, static_cast<int>((1.0F - fraction) * 2048.0F)};
}

}  // namespace

int ScaleRgb24Bilinear(uint8_t* dst, const uint8_t* src, int sourceWidth, int sourceHeight,
                       int destWidth, int destHeight) {
    if (sourceWidth < 1 || sourceHeight < 1 || destWidth < 1 || destHeight < 1) {
        return 0;
    }
    const float sx = static_cast<float>(sourceWidth) / static_cast<float>(destWidth);
    const float sy = static_cast<float>(sourceHeight) / static_cast<float>(destHeight);
    const size_t sourceRow = static_cast<size_t>(PaddedRowBytes(sourceWidth));
    const size_t destRow = static_cast<size_t>(PaddedRowBytes(destWidth));
    for (int i = 0; i < destHeight; ++i) {
        const Pair row = PairAt(static_cast<float>(i) * sy, sourceHeight);
        const uint8_t* upper = src + static_cast<size_t>(row.first) * sourceRow;
        const uint8_t* lower = src + static_cast<size_t>(row.second) * sourceRow;
        const int wy = row.weight;
        uint8_t* out = dst + static_cast<size_t>(i) * destRow;
        for (int j = 0; j < destWidth; ++j) {
            const Pair col = PairAt(static_cast<float>(j) * sx, sourceWidth);
            const int wx = col.weight;
            const size_t c0 = static_cast<size_t>(col.first) * 3;
            const size_t c1 = static_cast<size_t>(col.second) * 3;
            for (size_t b = 0; b < 3; ++b) {
                const int64_t left = static_cast<int64_t>(wy) * upper[c0 + b] +
                                     static_cast<int64_t>(2048 - wy) * lower[c0 + b];
                const int64_t right = static_cast<int64_t>(wy) * upper[c1 + b] +
                                      static_cast<int64_t>(2048 - wy) * lower[c1 + b];
                out[static_cast<size_t>(j) * 3 + b] =
                    static_cast<uint8_t>((wx * left + (2048 - wx) * right) >> 22);
            }
        }
    }
    return 0;
}
