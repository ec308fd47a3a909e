#include "browserctl/pages/ptz/PtzTables.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace pages::ptz {

namespace {

std::string NameAt(const uint8_t* data) {
    const char* name = reinterpret_cast<const char*>(data);
    return CutUtf8(std::string(name, strnlen(name, kNameBytes)), kNameBytes);
}

void StoreName(uint8_t* data, const std::string& name) {
    const std::string cut = CutUtf8(name, kNameBytes);
    std::memcpy(data, cut.data(), cut.size());
}

void StorePreset(uint8_t* p, const Preset& preset) {
    p[0] = preset.channel;
    p[1] = preset.number;
    p[2] = preset.speed;
    p[3] = preset.dwell;
    StoreName(p + 4, preset.name);
}

Preset PresetAt(const uint8_t* p) {
    Preset preset;
    preset.channel = p[0];
    preset.number = p[1];
    preset.speed = p[2];
    preset.dwell = p[3];
    preset.name = NameAt(p + 4);
    return preset;
}

Tour* FindTourSlot(TourTable& tours, uint8_t number) {
    for (Tour& t : tours.tours) {
        if (t.number == number) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace

std::string CutUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    size_t end = limit;
    // Back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

bool DecodePresetTable(const uint8_t* data, size_t size, PresetTable& table) {
    if (data == nullptr || size < static_cast<size_t>(kPresetTableBytes)) {
        return false;
    }
    const uint32_t count = std::min<uint32_t>(ORLEX::Bytes::loadLE32(data + 4), kMaxPresets);
    table.presets.clear();
    for (uint32_t i = 0; i < count; ++i) {
        table.presets.push_back(PresetAt(data + 8 + kPresetBytes * i));
    }
    return true;
}

bool DecodeTourTable(const uint8_t* data, size_t size, TourTable& table) {
    if (data == nullptr || size < static_cast<size_t>(kTourTableBytes)) {
        return false;
    }
    // The count says nothing the slots do not: free slots have number 0.
    for (int i = 0; i < kMaxTours; ++i) {
        const uint8_t* t = data + 8 + kTourBytes * i;
        Tour& tour = table.tours[i];
        tour.number = t[0];
        const int points = std::min<int>(t[2], kMaxPoints);
        tour.points.assign(t + 4, t + 4 + points);
    }
    return true;
}

std::vector<uint8_t> EncodePresetTable(const PresetTable& table) {
    std::vector<uint8_t> r(kPresetTableBytes, 0);
    const size_t count = std::min<size_t>(table.presets.size(), kMaxPresets);
    ORLEX::Bytes::storeLE32(r.data() + 4, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        StorePreset(r.data() + 8 + kPresetBytes * i, table.presets[i]);
    }
    return r;
}

std::vector<uint8_t> EncodeTourTable(const TourTable& table) {
    std::vector<uint8_t> r(kTourTableBytes, 0);
    int32_t count = 0;
    for (int i = 0; i < kMaxTours; ++i) {
        const Tour& tour = table.tours[i];
        uint8_t* t = r.data() + 8 + kTourBytes * i;
        t[0] = tour.number;
        const size_t points = std::min<size_t>(tour.points.size(), kMaxPoints);
        t[2] = static_cast<uint8_t>(points);
        std::copy_n(tour.points.begin(), points, t + 4);
        count += tour.number != 0 ? 1 : 0;
    }
    ORLEX::Bytes::storeLE32(r.data() + 4, static_cast<uint32_t>(count));
    return r;
}

std::vector<uint8_t> PresetRecord(const Preset& preset) {
    std::vector<uint8_t> r(kPresetBytes, 0);
    StorePreset(r.data(), preset);
    return r;
}

bool DecodePreset(const uint8_t* data, size_t size, Preset& preset) {
    if (data == nullptr || size < static_cast<size_t>(kPresetBytes)) {
        return false;
    }
    preset = PresetAt(data);
    return true;
}

std::vector<uint8_t> TourPointRecord(const TourPoint& point) {
    std::vector<uint8_t> r(kPointBytes, 0);
    ORLEX::Bytes::storeLE16(r.data(), point.channel);
    ORLEX::Bytes::storeLE16(r.data() + 2, point.tour);
    r[4] = point.presetChannel;
    r[5] = point.preset;
    r[6] = point.speed;
    r[7] = point.dwell;
    StoreName(r.data() + 8, point.name);
    return r;
}

bool DecodeTourPoint(const uint8_t* data, size_t size, TourPoint& point) {
    if (data == nullptr || size < static_cast<size_t>(kPointBytes)) {
        return false;
    }
    point.channel = ORLEX::Bytes::loadLE16(data);
    point.tour = ORLEX::Bytes::loadLE16(data + 2);
    point.presetChannel = data[4];
    point.preset = data[5];
    point.speed = data[6];
    point.dwell = data[7];
    point.name = NameAt(data + 8);
    return true;
}

std::vector<uint8_t> TourDeleteRecord(uint16_t channel, uint16_t tour) {
    std::vector<uint8_t> r(4, 0);
    ORLEX::Bytes::storeLE16(r.data(), channel);
    ORLEX::Bytes::storeLE16(r.data() + 2, tour);
    return r;
}

void KeepPreset(PresetTable& table, const Preset& preset, size_t max) {
    for (Preset& p : table.presets) {
        if (p.number == preset.number) {
            p = preset;
            return;
        }
    }
    if (table.presets.size() < std::min<size_t>(max, kMaxPresets)) {
        table.presets.push_back(preset);
    }
}

void ForgetPreset(PresetTable& presets, TourTable& tours, uint8_t number) {
    auto& list = presets.presets;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [number](const Preset& p) { return p.number == number; }),
               list.end());
    for (Tour& t : tours.tours) {
        t.points.erase(std::remove(t.points.begin(), t.points.end(), number), t.points.end());
    }
}

void KeepTourPoint(TourTable& tours, PresetTable& presets, const TourPoint& point) {
    const auto number = static_cast<uint8_t>(point.tour);
    Tour* tour = FindTourSlot(tours, number);
    if (tour == nullptr) {
        tour = FindTourSlot(tours, 0);
        if (tour == nullptr) {
            return;
        }
        tour->number = number;
        tour->points.clear();
    }
    if (tour->points.size() < static_cast<size_t>(kMaxPoints)) {
        tour->points.push_back(point.preset);
    }
    for (Preset& p : presets.presets) {
        if (p.number == point.preset) {
            p.speed = point.speed;
            p.dwell = point.dwell;
            break;
        }
    }
}

void ForgetTourPoint(TourTable& tours, uint8_t tour, uint8_t preset) {
    if (Tour* t = FindTourSlot(tours, tour)) {
        auto it = std::find(t->points.begin(), t->points.end(), preset);
        if (it != t->points.end()) {
            t->points.erase(it);
        }
    }
}

void ForgetTour(TourTable& tours, uint8_t tour) {
    if (Tour* t = FindTourSlot(tours, tour)) {
        t->number = 0;
        t->points.clear();
    }
}

const Tour* FindTour(const TourTable& tours, uint8_t number) {
    for (const Tour& t : tours.tours) {
        if (t.number == number && number != 0) {
            return &t;
        }
    }
    return nullptr;
}

const Preset* FindPreset(const PresetTable& presets, uint8_t number) {
    for (const Preset& p : presets.presets) {
        if (p.number == number) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace pages::ptz
