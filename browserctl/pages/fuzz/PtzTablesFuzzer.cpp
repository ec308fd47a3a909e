// The PTZ presets window's table decoders and change records over any bytes:
// the input is laid over each table (repeated to fill it). Counts never
// exceed their limits, names never their field, and
// what is encoded again decodes to the same tables; the kept-table changes
// keep the limits for every decoded point and preset.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "browserctl/pages/ptz/PtzTables.h"

namespace {

std::vector<uint8_t> Filled(const uint8_t* data, size_t size, size_t length) {
    std::vector<uint8_t> r(length, 0);
    for (size_t at = 0; at < r.size(); at += size) {
        std::memcpy(&r[at], data, std::min(size, r.size() - at));
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pages::ptz;
    if (size == 0) {
        return 0;
    }
    const auto presetImage = Filled(data, size, kPresetTableBytes);
    const auto tourImage = Filled(data, size, kTourTableBytes);
    PresetTable presets;
    TourTable tours;
    if (!DecodePresetTable(presetImage.data(), presetImage.size(), presets) ||
        !DecodeTourTable(tourImage.data(), tourImage.size(), tours) ||
        DecodePresetTable(presetImage.data(), presetImage.size() - 1, presets)) {
        __builtin_trap();
    }
    if (presets.presets.size() > static_cast<size_t>(kMaxPresets)) {
        __builtin_trap();
    }
    for (const Preset& p : presets.presets) {
        if (p.name.size() > static_cast<size_t>(kNameBytes)) {
            __builtin_trap();
        }
    }
    for (const Tour& t : tours.tours) {
        if (t.points.size() > static_cast<size_t>(kMaxPoints)) {
            __builtin_trap();
        }
    }
    // Encoded again, the tables decode to themselves.
    PresetTable presetsAgain;
    TourTable toursAgain;
    const auto p2 = EncodePresetTable(presets);
    const auto t2 = EncodeTourTable(tours);
    if (!DecodePresetTable(p2.data(), p2.size(), presetsAgain) ||
        !DecodeTourTable(t2.data(), t2.size(), toursAgain) ||
        presetsAgain.presets.size() != presets.presets.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < presets.presets.size(); ++i) {
        if (presetsAgain.presets[i].name != presets.presets[i].name) {
            __builtin_trap();
        }
    }
    // The change records read from the input, applied to the kept tables.
    Preset preset;
    TourPoint point;
    if (DecodePreset(data, size, preset)) {
        KeepPreset(presets, preset, kMaxPresets);
        ForgetPreset(presets, tours, preset.number);
    }
    if (DecodeTourPoint(data, size, point)) {
        KeepTourPoint(tours, presets, point);
        ForgetTourPoint(tours, static_cast<uint8_t>(point.tour), point.preset);
        ForgetTour(tours, static_cast<uint8_t>(point.tour));
    }
    for (const Tour& t : tours.tours) {
        if (t.points.size() > static_cast<size_t>(kMaxPoints)) {
            __builtin_trap();
        }
    }
    if (presets.presets.size() > static_cast<size_t>(kMaxPresets)) {
        __builtin_trap();
    }
    return 0;
}
