#include "browserctl/panel/ThermalPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/ThermalImage.h"

namespace {

// The region record: an 8-byte header, then four blocks of 168 bytes; a
// block is in use when its first byte is non-zero and holds eight
// rectangles (i16 x1, y1, x2, y2 on a 640 x 480 picture) at offset 88.
constexpr size_t kRegionHeader = 8;
constexpr size_t kRegionBlock = 168;
constexpr size_t kRegionBlocks = 4;
constexpr size_t kRectanglesAt = 88;
constexpr int kRectangles = 8;

std::string Format(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

}  // namespace

bool CThermalPicture::MatrixSize(const uint8_t* record, int bytes, int* width, int* height) {
    if (record == nullptr || bytes < 4) {
        return false;
    }
    const auto w = static_cast<int16_t>(ORLEX::Bytes::loadLE16(record));
    const auto h = static_cast<int16_t>(ORLEX::Bytes::loadLE16(record + 2));
    if (w < 1 || h < 1) {
        return false;
    }
    const int64_t needed = 4 + 4 * static_cast<int64_t>(w) * h;
    if (needed > bytes) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool CThermalPicture::Build(const std::vector<uint8_t>& temperatures, int temperatureBytes,
                            const std::vector<uint8_t>& regions, int regionBytes) {
    if (temperatureBytes <= 0 || regionBytes <= 0) {
        return false;
    }
    m_regions.assign(
        regions.begin(),
        regions.begin() + std::min<size_t>(regions.size(), static_cast<size_t>(regionBytes)));
    int w = 0;
    int h = 0;
    const int bytes = std::min(temperatureBytes, static_cast<int>(temperatures.size()));
    if (!MatrixSize(temperatures.data(), bytes, &w, &h) ||
        static_cast<int64_t>(PaddedRowBytes(w)) * h > kThermalBufferSize ||
        static_cast<int64_t>(PaddedRowBytes(2 * w)) * 2 * h > kThermalBufferSize) {
        // An empty matrix: nothing to show.
        m_width = 0;
        m_height = 0;
        m_temperatures.clear();
        m_bmp.clear();
        return true;
    }
    m_width = w;
    m_height = h;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    m_temperatures.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const uint32_t bits = ORLEX::Bytes::loadLE32(temperatures.data() + 4 + 4 * i);
        std::memcpy(&m_temperatures[i], &bits, sizeof bits);
    }
    ComputeMinMaxAvg(m_temperatures.data(), static_cast<int>(cells), &m_min, &m_max, &m_average);
    const int lo = static_cast<int>(std::lround(m_min));
    const int hi = static_cast<int>(std::lround(m_max));
    // Cell colours in rows padded to 4 bytes, as the scaler reads them;
    // bytes blue, green, red (bits 16-23, 8-15, 0-7 of the colour).
    const size_t sourceRow = static_cast<size_t>(PaddedRowBytes(w));
    std::fill(m_cellColours.begin(), m_cellColours.end(), 0);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const float t = m_temperatures[static_cast<size_t>(r) * w + c];
            const int value = std::isfinite(t)
                                  ? static_cast<int>(std::lround(std::clamp(t, -1.0e6F, 1.0e6F)))
                                  : lo;
            const uint32_t colour = ThermalPaletteColour(ScaleToPaletteIndex(value, lo, hi));
            uint8_t* cell = m_cellColours.data() + static_cast<size_t>(r) * sourceRow +
                            static_cast<size_t>(c) * 3;
            cell[0] = static_cast<uint8_t>(colour >> 16);
            cell[1] = static_cast<uint8_t>(colour >> 8);
            cell[2] = static_cast<uint8_t>(colour);
        }
    }
    const int dw = 2 * w;
    const int dh = 2 * h;
    std::fill(m_picture.begin(), m_picture.end(), 0);
    ScaleRgb24Bilinear(m_picture.data(), m_cellColours.data(), w, h, dw, dh);
    // The encoder reads rows without padding.
    const size_t destRow = static_cast<size_t>(PaddedRowBytes(dw));
    std::vector<uint8_t> rows(static_cast<size_t>(dw) * 3 * static_cast<size_t>(dh));
    for (int r = 0; r < dh; ++r) {
        std::memcpy(rows.data() + static_cast<size_t>(r) * dw * 3,
                    m_picture.data() + static_cast<size_t>(r) * destRow,
                    static_cast<size_t>(dw) * 3);
    }
    m_bmp = EncodeBmp24(rows.data(), dw, dh);
    return true;
}

float CThermalPicture::Temperature(int column, int row) const {
    if (m_width < 1 || m_height < 1) {
        return 0.0F;
    }
    column = std::clamp(column, 0, m_width - 1);
    row = std::clamp(row, 0, m_height - 1);
    return m_temperatures[static_cast<size_t>(row) * m_width + column];
}

CThermalPicture::Overlay CThermalPicture::ComputeOverlay(int width, int height, int titleHeight,
                                                         POINT mouse) const {
    Overlay out;
    if (m_width < 1 || width < 1 || height < 1) {
        return out;
    }
    const int W = m_width;
    const int H = m_height;
    std::string cursorLine;
    if (mouse.x > 0 && mouse.x < width && mouse.y > titleHeight && mouse.y < titleHeight + height) {
        const int column = static_cast<int>(std::floor(static_cast<double>(mouse.x) * W / width));
        const int row = static_cast<int>(
            std::floor(static_cast<double>(mouse.y) * H / (height + titleHeight) - 1.0));
        cursorLine = Format("[0] %.1f", Temperature(column, row));
    }
    // The first block in use, block 0 when none is.
    size_t block = 0;
    for (size_t k = 0; k < kRegionBlocks; ++k) {
        const size_t at = kRegionHeader + k * kRegionBlock;
        if (at < m_regions.size() && m_regions[at] != 0) {
            block = k;
            break;
        }
    }
    const size_t base = kRegionHeader + block * kRegionBlock + kRectanglesAt;
    for (int k = 0; k < kRectangles; ++k) {
        const size_t at = base + static_cast<size_t>(k) * 8;
        if (at + 8 > m_regions.size()) {
            break;
        }
        const int x1 = static_cast<int16_t>(ORLEX::Bytes::loadLE16(&m_regions[at]));
        const int y1 = static_cast<int16_t>(ORLEX::Bytes::loadLE16(&m_regions[at + 2]));
        const int x2 = static_cast<int16_t>(ORLEX::Bytes::loadLE16(&m_regions[at + 4]));
        const int y2 = static_cast<int16_t>(ORLEX::Bytes::loadLE16(&m_regions[at + 6]));
        if (x2 == 0 && y2 == 0) {
            continue;
        }
        auto scaled = [](int v, int size, int grid) {
            return static_cast<int>((v - 1) * static_cast<double>(size) / grid + 0.5);
        };
        CRect drawn(std::clamp(scaled(x1, width, 640), 0, width),
                    std::clamp(scaled(y1, height, 480), 0, height),
                    std::clamp(scaled(x2, width, 640), 0, width),
                    std::clamp(scaled(y2, height, 480), 0, height));
        if (drawn.Width() <= 0 || drawn.Height() <= 0) {
            continue;
        }
        // Cells clamped into the matrix (the device's rectangles are not trusted).
        CRect cells(std::clamp(x1 * W / 640, 0, W - 1), std::clamp(y1 * H / 480, 0, H - 1),
                    std::clamp(x2 * W / 640, 0, W - 1), std::clamp(y2 * H / 480, 0, H - 1));
        cells.NormalizeRect();
        out.trackers.push_back(drawn);
        out.cells.push_back(cells);
    }
    const int n = static_cast<int>(out.trackers.size());
    out.lines.push_back({cursorLine, height - (n + 4) * 16});
    char stats[96];
    std::snprintf(stats, sizeof stats, "(%.1f ~ %.1f) %.1f", m_min, m_max, m_average);
    out.lines.push_back({stats, height - (n + 3) * 16});
    for (int k = 1; k <= n; ++k) {
        const CRect& c = out.cells[static_cast<size_t>(k - 1)];
        float highest = Temperature(c.left, c.top);
        for (int r = c.top; r <= c.bottom; ++r) {
            for (int col = c.left; col <= c.right; ++col) {
                highest = std::max(highest, Temperature(col, r));
            }
        }
        char line[64];
        std::snprintf(line, sizeof line, "[%d] %.1f", k, highest);
        out.lines.push_back({line, height - (n + 3 - k) * 16});
    }
    return out;
}
