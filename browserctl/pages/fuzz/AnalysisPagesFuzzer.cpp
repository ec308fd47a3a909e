// The analysis pages' record code over arbitrary bytes: the first byte picks
// the record, the rest is the record as the device returned it. Every region
// shown lies in the canvas, every stored value on the grid, every cell in
// the matrix, every analysis mask keeps the device's bits, Copy stays within
// the offered slots, and nothing is read or written past a record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/AnalysisRecords.h"
#include "browserctl/pages/analysis/IrTempRecords.h"
#include "browserctl/pages/analysis/SuvaRecords.h"

using namespace pages::analysis;

namespace {

void ThermalRecords(const uint8_t* data, size_t size) {
    // Parameters: read, checked and written back unchanged.
    std::vector<uint8_t> param(data, data + std::min<size_t>(size, kIrParamSize));
    param.resize(kIrParamSize, 0);
    const std::vector<uint8_t> before = param;
    const IrTempParam p = IrParamOf(param.data());
    (void)IrParamValid(p);
    StoreIrParam(param.data(), p);
    if (param[5] != before[5] || param[6] != before[6]) {
        std::abort();
    }
    // Rules: each rule's regions on a canvas and back.
    std::vector<uint8_t> rules(data, data + std::min<size_t>(size, kIrRulesSize));
    rules.resize(kIrRulesSize, 0);
    const CRect canvas(7, 9, 7 + 300, 9 + 226);
    for (int i = 0; i < kIrRuleCount; ++i) {
        uint8_t* rule = IrRule(rules.data(), i);
        const std::vector<CRect> shown = IrRegionsToCanvas(rule, canvas);
        for (const CRect& r : shown) {
            if (r.left < canvas.left || r.right > canvas.right || r.top < canvas.top ||
                r.bottom > canvas.bottom || r.Width() < 1 || r.Height() < 1) {
                std::abort();
            }
        }
        IrRegionsFromCanvas(rule, shown, canvas);
        for (size_t k = 0; k < shown.size(); ++k) {
            const uint8_t* at = rule + kIrRegionsOffset + 8 * k;
            for (int v = 0; v < 4; ++v) {
                const int value = static_cast<int16_t>(ORLEX::Bytes::loadLE16(at + 2 * v));
                if (value < 1 || value > (v % 2 == 0 ? kIrGridWidth : kIrGridHeight)) {
                    std::abort();
                }
            }
        }
    }
    // The matrix at the size read.
    int w = 0;
    int h = 0;
    std::vector<float> values;
    if (IrMatrixOf(data, static_cast<int>(std::min<size_t>(size, kIrMatrixSize)), &w, &h,
                   &values)) {
        const CPoint cell = IrCellAt(CPoint(299, 225), canvas.Size(), w, h);
        if (cell.x < 0 || cell.y < 0 || cell.x >= w || cell.y >= h) {
            std::abort();
        }
        (void)IrMaxOver(values, w, h, IrCellsOf(canvas, canvas, w, h));
        if (static_cast<size_t>(w) * h <= 4096) {
            (void)IrFalseColourBmp(values, w, h, values[0], values[values.size() - 1]);
        }
    }
}

// The analysis-channel record: every entry the page may index, and the mask
// it writes from any boxes.
void AnalysisEntries(const uint8_t* data, size_t size) {
    // A short answer as the page holds it: the bytes read over a zeroed record.
    std::vector<uint8_t> bytes(data, data + std::min(size, sizeof(SDK_ANALYSIS_CFG)));
    bytes.resize(sizeof(SDK_ANALYSIS_CFG), 0);
    auto cfg = std::make_unique<SDK_ANALYSIS_CFG>();
    if (!pages::alarm::DecodeRecord(bytes.data(), bytes.size(), *cfg)) {
        std::abort();
    }
    const uint32_t checked = ORLEX::Bytes::loadLE32(bytes.data());
    for (int i = 0; i < kAnalysisEntries + 2; ++i) {
        if (!AnalysisEntryValid(*cfg, i)) {
            continue;
        }
        const uint32_t before = cfg->channels[i].analysisMask;
        const uint32_t mask = RuleMask(before, checked);
        const bool anyRule = (mask & kMaskRuleBits) != 0;
        if ((mask & ~0x1FFU) != (before & ~0x1FFU) || ((mask & kMaskTracking) != 0) != anyRule ||
            (mask & 0x1FEU) != (checked & 0x1FEU)) {
            std::abort();
        }
    }
}

// The video-analysis settings: each slot's region block on the editor's
// canvas and back, and Copy over the slots the input's first byte claims.
void SuvaSlots(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + std::min(size, sizeof(SDK_SUVA_CFG)));
    bytes.resize(sizeof(SDK_SUVA_CFG), 0);
    auto cfg = std::make_unique<SDK_SUVA_CFG>();
    if (!pages::alarm::DecodeRecord(bytes.data(), bytes.size(), *cfg)) {
        std::abort();
    }
    const RECT canvas{8, 8, 8 + kSuvaGridWidth, 8 + kSuvaGridHeight};
    for (SDK_SUVA_CHANNEL& slot : cfg->channels) {
        SDK_SUVA_REGIONS regions;
        std::memcpy(regions.bytes.data(), slot.regions, kSuvaRegionsSize);
        const std::vector<SuvaShape> shapes = SuvaShapesOf(regions, canvas);
        StoreSuvaShapes(regions, shapes, canvas);
        if (std::memcmp(regions.bytes.data(), slot.regions, kSuvaEntriesOffset) != 0) {
            std::abort();
        }
        std::memcpy(slot.regions, regions.bytes.data(), kSuvaRegionsSize);
    }
    const int channels = bytes[0];
    const int digital = bytes[1];
    const int slots = SuvaSlotCount(channels, digital);
    if (slots < 0 || slots > kSuvaSlots) {
        std::abort();
    }
    const SDK_SUVA_CHANNEL last = cfg->channels[kSuvaSlots - 1];
    CopySuvaSlot(*cfg, bytes[2] % (kSuvaSlots + 2), slots);
    if (slots < kSuvaSlots &&
        std::memcmp(&last, &cfg->channels[kSuvaSlots - 1], sizeof last) != 0) {
        std::abort();  // Copy reaches only the offered slots
    }
    const RECT box = SuvaBoxRect(100, 50, bytes[3] % 32);
    if (box.right - box.left != 20 || box.top < 50 || box.top > 50 + 22) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    switch (data[0] % 3) {
        case 0:
            ThermalRecords(data + 1, size - 1);
            break;
        case 1:
            AnalysisEntries(data + 1, size - 1);
            break;
        default:
            SuvaSlots(data + 1, size - 1);
            break;
    }
    return 0;
}
