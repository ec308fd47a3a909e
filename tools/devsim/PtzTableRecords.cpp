// The PTZ tables of a camera channel: the preset table (command 90, 9224
// bytes: count at 4, 256 entries of 36 bytes from 8) and the tour table
// (command 91, 552 bytes: count at 4, 8 slots of 68 bytes from 8, number 0 a
// free slot, the point count at 2, 64 preset numbers from 4). The change
// records 92 (set a preset), 93 (delete one), 94 (add a tour point), 95
// (delete one) and 96 (delete a tour) change the tables of the channel they
// are written on; they are not stored themselves.

#include <algorithm>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/RecordStore.h"

namespace devsim {

namespace {

constexpr uint32_t kPresets = 90;
constexpr uint32_t kTours = 91;
constexpr size_t kPresetTable = 9224;
constexpr size_t kTourTable = 552;
constexpr size_t kPresetBytes = 36;
constexpr size_t kTourBytes = 68;
constexpr uint32_t kMaxPresets = 256;
constexpr int kTourSlots = 8;
constexpr uint8_t kMaxPoints = 64;

size_t ChangeSize(uint32_t number) {
    switch (number) {
        case 92:
        case 93:
            return 36;
        case 94:
        case 95:
            return 40;
        default:
            return 4;
    }
}

uint8_t* Byte(std::string& s, size_t at) {
    return reinterpret_cast<uint8_t*>(&s[at]);
}

uint32_t PresetCount(const std::string& table) {
    return std::min(ORLEX::Bytes::loadLE32(reinterpret_cast<const uint8_t*>(table.data()) + 4),
                    kMaxPresets);
}

// The slot of tour number (first match), -1 when none.
int TourSlot(const std::string& tours, uint8_t number) {
    for (int i = 0; i < kTourSlots; ++i) {
        if (static_cast<uint8_t>(tours[8 + kTourBytes * i]) == number) {
            return i;
        }
    }
    return -1;
}

void RemovePoint(std::string& tours, int slot, uint8_t preset, bool all) {
    uint8_t* t = Byte(tours, 8 + kTourBytes * slot);
    uint8_t count = std::min(t[2], kMaxPoints);
    for (uint8_t i = 0; i < count;) {
        if (t[4 + i] != preset) {
            ++i;
            continue;
        }
        std::copy(t + 5 + i, t + 4 + count, t + 4 + i);
        --count;
        t[4 + count] = 0;
        if (!all) {
            break;
        }
    }
    t[2] = count;
}

void AddToCount(std::string& table, int delta) {
    uint8_t* count = Byte(table, 4);
    ORLEX::Bytes::storeLE32(
        count, static_cast<uint32_t>(static_cast<int32_t>(ORLEX::Bytes::loadLE32(count)) + delta));
}

}  // namespace

bool RecordStore::isPtzChange(Space space, uint32_t number) {
    return space == Space::kConfig && number >= 92 && number <= 96;
}

RecordStore::Result RecordStore::writePtzChange(uint32_t number, int32_t channel,
                                                const std::string& bytes) {
    if (bytes.size() != ChangeSize(number)) {
        return kWrongSize;
    }
    std::string presets = storedOr(key(Space::kConfig, kPresets, channel), kPresetTable);
    std::string tours = storedOr(key(Space::kConfig, kTours, channel), kTourTable);
    presets.resize(kPresetTable, '\0');
    tours.resize(kTourTable, '\0');
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint32_t count = PresetCount(presets);
    auto presetAt = [&](uint8_t preset) -> int {
        for (uint32_t i = 0; i < count; ++i) {
            if (static_cast<uint8_t>(presets[8 + kPresetBytes * i + 1]) == preset) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    switch (number) {
        case 92: {
            const int at = presetAt(b[1]);
            if (at >= 0) {
                presets.replace(8 + kPresetBytes * static_cast<size_t>(at), kPresetBytes, bytes);
            } else if (count < kMaxPresets) {
                presets.replace(8 + kPresetBytes * count, kPresetBytes, bytes);
                ORLEX::Bytes::storeLE32(Byte(presets, 4), count + 1);
            }
            break;
        }
        case 93: {
            const int at = presetAt(b[1]);
            if (at >= 0) {
                const size_t from = 8 + kPresetBytes * static_cast<size_t>(at);
                presets.erase(from, kPresetBytes);
                presets.append(kPresetBytes, '\0');
                ORLEX::Bytes::storeLE32(Byte(presets, 4), count - 1);
            }
            for (int slot = 0; slot < kTourSlots; ++slot) {
                RemovePoint(tours, slot, b[1], true);
            }
            break;
        }
        case 94: {
            const auto tour = static_cast<uint8_t>(ORLEX::Bytes::loadLE16(b + 2));
            int slot = TourSlot(tours, tour);
            if (slot < 0 && tour != 0) {
                slot = TourSlot(tours, 0);
                if (slot >= 0) {
                    tours[8 + kTourBytes * slot] = static_cast<char>(tour);
                    tours[8 + kTourBytes * slot + 2] = 0;
                    AddToCount(tours, 1);
                }
            }
            if (slot >= 0) {
                uint8_t* t = Byte(tours, 8 + kTourBytes * slot);
                if (t[2] < kMaxPoints) {
                    t[4 + t[2]] = b[5];
                    ++t[2];
                }
            }
            const int at = presetAt(b[5]);
            if (at >= 0) {
                presets[8 + kPresetBytes * at + 2] = static_cast<char>(b[6]);
                presets[8 + kPresetBytes * at + 3] = static_cast<char>(b[7]);
            }
            break;
        }
        case 95: {
            const int slot = TourSlot(tours, static_cast<uint8_t>(ORLEX::Bytes::loadLE16(b + 2)));
            if (slot >= 0) {
                RemovePoint(tours, slot, b[5], false);
            }
            break;
        }
        default: {
            const auto tour = static_cast<uint8_t>(ORLEX::Bytes::loadLE16(b + 2));
            const int slot = tour != 0 ? TourSlot(tours, tour) : -1;
            if (slot >= 0) {
                std::fill(tours.begin() + static_cast<long>(8 + kTourBytes * slot),
                          tours.begin() + static_cast<long>(8 + kTourBytes * (slot + 1)), '\0');
                AddToCount(tours, -1);
            }
            break;
        }
    }
    put(Space::kConfig, kPresets, channel, presets);
    put(Space::kConfig, kTours, channel, tours);
    return kOk;
}

}  // namespace devsim
