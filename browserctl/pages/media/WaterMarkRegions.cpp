#include "browserctl/pages/media/WaterMarkRegions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "bedrock/ByteOrder.h"

namespace media::watermark {

namespace {

constexpr size_t kCount = 2;
constexpr size_t kRects = 4;
constexpr size_t kEdges = 8;
constexpr size_t kEnable = 28;

size_t RectAt(int channel, int k) {
    return static_cast<size_t>(channel) * kEntryBytes + kRects +
           static_cast<size_t>(k) * kRectBytes;
}

bool HasEntry(const std::vector<uint8_t>& record, int channel) {
    return channel >= 0 && (static_cast<size_t>(channel) + 1) * kEntryBytes <= record.size();
}

int32_t Edge(const std::vector<uint8_t>& record, int channel, int k, int edge) {
    return static_cast<int32_t>(
        ORLEX::Bytes::loadLE32(record.data() + RectAt(channel, k) + kEdges + 4 * edge));
}

void SetEdge(std::vector<uint8_t>& record, int channel, int k, int edge, int32_t v) {
    ORLEX::Bytes::storeLE32(record.data() + RectAt(channel, k) + kEdges + 4 * edge,
                            static_cast<uint32_t>(v));
}

// trunc(v), saturated to the i32 range (device values are any i32).
int32_t Truncated(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int32_t>(std::trunc(std::clamp(v, lo, hi)));
}

double ScaleOf(int width) {
    return static_cast<double>(width) / kLimitX;
}

// The channels the conversions touch: supported, with an entry in the record.
template <typename Fn>
void EachRect(const std::vector<uint8_t>& record, int channels, const uint8_t* ability, Fn fn) {
    for (int ch = 0; ch < std::min(channels, kMaxChannels); ++ch) {
        if (!Supported(ability, ch, channels) || !HasEntry(record, ch)) {
            continue;
        }
        const int n = std::min(Count(record, ch), kMaxRects);
        for (int k = 0; k < n; ++k) {
            fn(ch, k);
        }
    }
}

}  // namespace

bool Supported(const uint8_t* ability, int channel, int channels) {
    if (!ability || channel < 0 || channel >= channels || channel >= kMaxChannels) {
        return false;
    }
    return ((ORLEX::Bytes::loadLE32(ability) >> channel) & 1u) != 0;
}

int Maximum(const uint8_t* ability, int channel) {
    if (!ability || channel < 0 || channel >= kMaxChannels) {
        return 0;
    }
    return std::min<int>(ability[16 + static_cast<size_t>(channel)], kMaxRects);
}

int Count(const std::vector<uint8_t>& record, int channel) {
    if (!HasEntry(record, channel)) {
        return 0;
    }
    return ORLEX::Bytes::loadLE16(record.data() + static_cast<size_t>(channel) * kEntryBytes +
                                  kCount);
}

Edges RectOf(const std::vector<uint8_t>& record, int channel, int k) {
    if (!HasEntry(record, channel) || k < 0 || k >= kMaxRects) {
        return {};
    }
    return {Edge(record, channel, k, 0), Edge(record, channel, k, 1), Edge(record, channel, k, 2),
            Edge(record, channel, k, 3)};
}

void StoreRects(std::vector<uint8_t>& record, int channel, const Edges* rects, int n) {
    if (!HasEntry(record, channel)) {
        return;
    }
    n = rects ? std::clamp(n, 0, kMaxRects) : 0;
    for (int k = 0; k < n; ++k) {
        SetEdge(record, channel, k, 0, rects[k].left);
        SetEdge(record, channel, k, 1, rects[k].top);
        SetEdge(record, channel, k, 2, rects[k].right);
        SetEdge(record, channel, k, 3, rects[k].bottom);
        ORLEX::Bytes::storeLE32(record.data() + RectAt(channel, k) + kEnable, 1);
    }
    for (int k = n; k < kMaxRects; ++k) {
        std::memset(record.data() + RectAt(channel, k), 0, kRectBytes);
    }
    ORLEX::Bytes::storeLE16(record.data() + static_cast<size_t>(channel) * kEntryBytes + kCount,
                            static_cast<uint16_t>(n));
}

void ToPixels(std::vector<uint8_t>& record, int channels, const uint8_t* ability, int width,
              int height) {
    const double x = ScaleOf(width);
    EachRect(record, channels, ability, [&](int ch, int k) {
        SetEdge(record, ch, k, 0, std::max(0, Truncated(Edge(record, ch, k, 0) * x)));
        SetEdge(record, ch, k, 1, std::max(0, Truncated(Edge(record, ch, k, 1) * x)));
        SetEdge(record, ch, k, 2, std::min(width, Truncated(Edge(record, ch, k, 2) * x)));
        SetEdge(record, ch, k, 3, std::min(height, Truncated(Edge(record, ch, k, 3) * x)));
    });
}

void ToDevice(std::vector<uint8_t>& record, const std::vector<uint8_t>& device, int channels,
              const uint8_t* ability, int width) {
    const double x = ScaleOf(width);
    if (x <= 0) {
        return;
    }
    EachRect(record, channels, ability, [&](int ch, int k) {
        for (int edge = 0; edge < 4; ++edge) {
            const int32_t pixel = Edge(record, ch, k, edge);
            const int32_t read = HasEntry(device, ch) ? Edge(device, ch, k, edge) : 0;
            int32_t v = Truncated(read * x) == pixel ? read : Truncated(pixel / x);
            if (edge < 2) {
                v = std::max(0, v);
            } else {
                v = std::min(v, edge == 2 ? kLimitX : kLimitBottom);
            }
            SetEdge(record, ch, k, edge, v);
        }
    });
}

}  // namespace media::watermark
