#include "browserctl/pages/analysis/IrTempRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/ThermalImage.h"

namespace pages::analysis {

namespace {

constexpr int kUnit = 5;
constexpr int kDistance = 6;
constexpr int kInterval = 8;
constexpr int kLower = 16;
constexpr int kUpper = 24;
constexpr int kEmissivity = 32;

void StoreDouble(uint8_t* p, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    ORLEX::Bytes::storeLE64(p, bits);
}

int16_t LoadI16(const uint8_t* p) {
    return static_cast<int16_t>(ORLEX::Bytes::loadLE16(p));
}

// A temperature as the whole degree the palette takes: truncate(t + 0.5),
// kept finite and within what an int holds.
int Degree(float t, int fallback) {
    if (!std::isfinite(t)) {
        return fallback;
    }
    return static_cast<int>(static_cast<double>(std::clamp(t, -1.0e6F, 1.0e6F)) + 0.5);
}

}  // namespace

double IrLoadDouble(const uint8_t* p) {
    const uint64_t bits = ORLEX::Bytes::loadLE64(p);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

IrTempParam IrParamOf(const uint8_t* record) {
    IrTempParam p;
    p.unit = record[kUnit];
    p.distance = record[kDistance];
    p.interval = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + kInterval));
    p.lower = IrLoadDouble(record + kLower);
    p.upper = IrLoadDouble(record + kUpper);
    p.emissivity = IrLoadDouble(record + kEmissivity);
    return p;
}

void StoreIrParam(uint8_t* record, const IrTempParam& param) {
    record[kUnit] = static_cast<uint8_t>(param.unit);
    record[kDistance] = static_cast<uint8_t>(param.distance);
    ORLEX::Bytes::storeLE32(record + kInterval, static_cast<uint32_t>(param.interval));
    StoreDouble(record + kLower, param.lower);
    StoreDouble(record + kUpper, param.upper);
    StoreDouble(record + kEmissivity, param.emissivity);
}

bool IrParamValid(const IrTempParam& param) {
    return param.lower < param.upper && param.emissivity <= 1.0 &&
           param.interval >= kIrMinInterval && param.interval <= kIrMaxInterval;
}

std::vector<CRect> IrRegionsToCanvas(uint8_t* rule, const CRect& canvas) {
    std::vector<CRect> out;
    const double w = canvas.Width();
    const double h = canvas.Height();
    for (int i = 0; i < kIrRegionCount; ++i) {
        uint8_t* r = rule + kIrRegionsOffset + 8 * i;
        const int x1 = LoadI16(r);
        const int y1 = LoadI16(r + 2);
        const int x2 = LoadI16(r + 4);
        const int y2 = LoadI16(r + 6);
        if (x2 == 0 && y2 == 0) {
            continue;
        }
        const auto px = [&](int x) {
            return static_cast<int>((x - 1) * w / kIrGridWidth + canvas.left + 0.5);
        };
        const auto py = [&](int y) {
            return static_cast<int>((y - 1) * h / kIrGridHeight + canvas.top + 0.5);
        };
        // Each corner into the canvas on both sides.
        const int X1 =
            std::clamp(px(x1), static_cast<int>(canvas.left), static_cast<int>(canvas.right));
        const int X2 =
            std::clamp(px(x2), static_cast<int>(canvas.left), static_cast<int>(canvas.right));
        const int Y1 =
            std::clamp(py(y1), static_cast<int>(canvas.top), static_cast<int>(canvas.bottom));
        const int Y2 =
            std::clamp(py(y2), static_cast<int>(canvas.top), static_cast<int>(canvas.bottom));
        if (X2 - X1 < 1 || Y2 - Y1 < 1) {
            std::memset(r, 0, 8);
            break;
        }
        out.emplace_back(X1, Y1, X2, Y2);
    }
    return out;
}

void IrRegionsFromCanvas(uint8_t* rule, const std::vector<CRect>& rects, const CRect& canvas) {
    uint8_t* regions = rule + kIrRegionsOffset;
    std::memset(regions, 0, kIrRegionsBytes);
    const double w = std::max(1, canvas.Width());
    const double h = std::max(1, canvas.Height());
    const size_t n = std::min(rects.size(), static_cast<size_t>(kIrRegionCount));
    for (size_t i = 0; i < n; ++i) {
        CRect r = rects[i];
        r.NormalizeRect();
        r.OffsetRect(-canvas.left, -canvas.top);
        const auto gx = [&](int x) {
            const int v = static_cast<int>(std::clamp(x, 0, canvas.Width()) / w * kIrGridWidth + 1);
            return static_cast<uint16_t>(std::min(v, kIrGridWidth));
        };
        const auto gy = [&](int y) {
            const int v =
                static_cast<int>(std::clamp(y, 0, canvas.Height()) / h * kIrGridHeight + 1);
            return static_cast<uint16_t>(std::min(v, kIrGridHeight));
        };
        uint8_t* p = regions + 8 * i;
        ORLEX::Bytes::storeLE16(p, gx(r.left));
        ORLEX::Bytes::storeLE16(p + 2, gy(r.top));
        ORLEX::Bytes::storeLE16(p + 4, gx(r.right));
        ORLEX::Bytes::storeLE16(p + 6, gy(r.bottom));
    }
}

bool IrMatrixOf(const uint8_t* record, int bytes, int* width, int* height,
                std::vector<float>* values) {
    if (record == nullptr || bytes < 4) {
        return false;
    }
    const int w = LoadI16(record);
    const int h = LoadI16(record + 2);
    if (w < 1 || h < 1 || 4 + 4 * static_cast<int64_t>(w) * h > bytes) {
        return false;
    }
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    values->resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const uint32_t bits = ORLEX::Bytes::loadLE32(record + 4 + 4 * i);
        std::memcpy(&(*values)[i], &bits, sizeof bits);
    }
    *width = w;
    *height = h;
    return true;
}

CPoint IrCellAt(CPoint p, CSize canvas, int width, int height) {
    const double cw = std::max(1L, static_cast<long>(canvas.cx));
    const double ch = std::max(1L, static_cast<long>(canvas.cy));
    const int column = static_cast<int>(p.x / cw * width);
    const int row = static_cast<int>(p.y / ch * height);
    return CPoint(std::clamp(column, 0, std::max(0, width - 1)),
                  std::clamp(row, 0, std::max(0, height - 1)));
}

CRect IrCellsOf(const CRect& rect, const CRect& canvas, int width, int height) {
    CRect r = rect;
    r.NormalizeRect();
    const CSize size = canvas.Size();
    const CPoint a =
        IrCellAt(CPoint(r.left - canvas.left, r.top - canvas.top), size, width, height);
    const CPoint b =
        IrCellAt(CPoint(r.right - canvas.left, r.bottom - canvas.top), size, width, height);
    return CRect(a.x, a.y, b.x, b.y);
}

float IrMaxOver(const std::vector<float>& values, int width, int height, const CRect& cells) {
    if (width < 1 || height < 1 || values.size() < static_cast<size_t>(width) * height) {
        return 0.0F;
    }
    const int x1 = std::clamp(static_cast<int>(cells.left), 0, width - 1);
    const int y1 = std::clamp(static_cast<int>(cells.top), 0, height - 1);
    const int x2 = std::clamp(static_cast<int>(cells.right), x1, width - 1);
    const int y2 = std::clamp(static_cast<int>(cells.bottom), y1, height - 1);
    float best = values[static_cast<size_t>(y1) * width + x1];
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            best = std::max(best, values[static_cast<size_t>(y) * width + x]);
        }
    }
    return best;
}

std::vector<uint8_t> IrFalseColourBmp(const std::vector<float>& values, int width, int height,
                                      float minimum, float maximum) {
    if (width < 1 || height < 1 || values.size() < static_cast<size_t>(width) * height) {
        return {};
    }
    const int lo =
        std::isfinite(minimum) ? static_cast<int>(std::clamp(minimum, -1.0e6F, 1.0e6F)) : 0;
    const int hi =
        std::isfinite(maximum) ? static_cast<int>(std::clamp(maximum, -1.0e6F, 1.0e6F)) : lo;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t colour =
            ThermalPaletteColour(ScaleToPaletteIndex(Degree(values[i], lo), lo, hi));
        rows[3 * i] = static_cast<uint8_t>(colour >> 16);
        rows[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
        rows[3 * i + 2] = static_cast<uint8_t>(colour);
    }
    return EncodeBmp24(rows.data(), width, height);
}

}  // namespace pages::analysis
