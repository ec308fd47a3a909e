// The picture editors' decoders over inputs of any length and contents: the
// colour periods between a channel record and a colour schedule record, the
// snapshot check, the SVAC cell conversions, the editor's coordinate
// arithmetic and the watermark regions (command 421 with ability 125). The
// first byte picks what runs; the rest is the record or the numbers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "browserctl/pages/media/CDlgCodeCfgColor.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/media/OsdViewGeometry.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "browserctl/pages/media/SvacAreaCells.h"
#include "browserctl/pages/media/WaterMarkRegions.h"

namespace {

// Numbers from the input, 0 past its end.
class Numbers {
public:
    Numbers(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Next() {
        int32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = static_cast<int32_t>(static_cast<uint32_t>(v) << 8 |
                                     (m_at < m_size ? m_data[m_at] : 0u));
            ++m_at;
        }
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::vector<uint8_t> Sized(const uint8_t* data, size_t size, size_t want) {
    std::vector<uint8_t> r(want, 0);
    const size_t n = size < want ? size : want;
    if (n > 0) {
        std::memcpy(r.data(), data, n);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t pick = data[0];
    ++data;
    --size;
    switch (pick % 5) {
        case 0: {
            // Both at the device's sizes, and cut to the input.
            const size_t cut = size < media::kChannelRecordSize ? size : media::kChannelRecordSize;
            std::vector<uint8_t> cr =
                Sized(data, size, (pick & 0x80) != 0 ? cut : media::kChannelRecordSize);
            std::vector<uint8_t> schedule = Sized(data, size, media::kColourScheduleSize);
            const media::ConstSpan sched(schedule.data(), schedule.size());
            const auto periods = CDlgCodeCfgColor::LoadPeriods(
                media::ConstSpan(cr.data(), cr.size()), (pick & 0x40) != 0 ? &sched : nullptr);
            CDlgCodeCfgColor::StorePeriods(periods, {cr.data(), cr.size()},
                                           {schedule.data(), schedule.size()});
            break;
        }
        case 1:
            (void)media::LooksLikeBitmap(data, size);
            break;
        case 2: {
            Numbers n(data, size);
            const media::svac::Box in{n.Next(), n.Next(), n.Next(), n.Next()};
            media::svac::Box out;
            const int w = n.Next();
            const int h = n.Next();
            (void)media::svac::ConvertRectByCells(n.Next(), n.Next(), n.Next(), n.Next(), w, h, in,
                                                  out);
            (void)media::svac::RegionToControl(in, w, h, out);
            (void)media::svac::ControlToRegion(in, n.Next(), n.Next(), w, h, out);
            break;
        }
        case 3: {
            // The channel count, the editor's size, the ability, then the record (a
            // shorter record than the count asks for when bit 7 of the pick is set).
            namespace wm = media::watermark;
            Numbers n(data, size);
            const int channels = static_cast<int>(static_cast<uint32_t>(n.Next()) % 40);
            const int width = n.Next() % 2048;
            const int height = n.Next() % 2048;
            const size_t head = 12;
            const uint8_t* rest = size > head ? data + head : data;
            const size_t left = size > head ? size - head : 0;
            const std::vector<uint8_t> ability = Sized(rest, left, wm::kAbilityBytes);
            const size_t want = static_cast<size_t>(channels) * wm::kEntryBytes;
            const size_t after = left > wm::kAbilityBytes ? left - wm::kAbilityBytes : 0;
            const uint8_t* bytes = left > wm::kAbilityBytes ? rest + wm::kAbilityBytes : rest;
            std::vector<uint8_t> record =
                Sized(bytes, after, (pick & 0x80) != 0 && after < want ? after : want);
            const std::vector<uint8_t> device = record;
            wm::ToPixels(record, channels, ability.data(), width, height);
            wm::Edges rects[wm::kMaxRects];
            for (wm::Edges& e : rects) {
                e = {n.Next(), n.Next(), n.Next(), n.Next()};
            }
            // The editor hands at most its slots (8); a count past them is cut.
            wm::StoreRects(record, n.Next() % 40, rects, n.Next() % 12);
            wm::ToDevice(record, device, channels, ability.data(), width);
            break;
        }
        default: {
            Numbers n(data, size);
            const CRect client(0, 0, n.Next() % 4096, n.Next() % 4096);
            const CRect area = media::osdview::DrawingArea(client);
            const int a = n.Next();
            const int b = n.Next();
            (void)media::osdview::TitleLabelPosition(area, a, b);
            (void)media::osdview::TitleDevicePosition(area, a, b);
            (void)media::osdview::ToDeviceX(area, media::osdview::ToPixelX(area, a));
            (void)media::osdview::CellAt(area, a % 64, b % 64, CPoint(a, b));
            const CRect r(n.Next() % 4096, n.Next() % 4096, n.Next() % 4096, n.Next() % 4096);
            (void)media::osdview::HitTest(r, CPoint(a % 4096, b % 4096));
            (void)media::osdview::DragRect(r, n.Next() % 10, a % 4096, b % 4096, area);
            break;
        }
    }
    return 0;
}
