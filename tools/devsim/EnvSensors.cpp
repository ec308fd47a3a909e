// The environment sensor sets of a device with a sensor unit: a list of
// 264-byte sets (command 0x30661, i32 set id at 0, at most 32), a write of
// one set to 0x30661 replacing the listed set with its id, 0x40661 adding a
// set (an id already listed is refused), 0x50661 deleting the set with the
// record's id; the alarm-output mask 0x60661 (4 bytes) is a plain record.
// The readings (0x70661, 36 bytes per entry, raw value in the first word)
// are seeded; each read moves every raw value by 0..70 so that they change
// between reads.

#include <cstring>

#include "tools/devsim/RecordStore.h"

namespace devsim {

namespace {

constexpr uint32_t kSets = 0x30661;
constexpr uint32_t kAddSet = 0x40661;
constexpr uint32_t kDeleteSet = 0x50661;
constexpr uint32_t kReadings = 0x70661;
constexpr size_t kSetSize = 264;
constexpr size_t kReadingSize = 36;
constexpr size_t kMaxSets = 32;

int32_t I32At(const std::string& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

}  // namespace

bool RecordStore::isSensorCommand(Space space, uint32_t number) {
    return space == Space::kConfig &&
           (number == kSets || number == kAddSet || number == kDeleteSet || number == kReadings);
}

RecordStore::Result RecordStore::readSensors(uint32_t number, std::string* out) const {
    auto it = m_records.find(Key{0, number == kReadings ? kReadings : kSets, -1});
    if (number != kSets && number != kReadings) {
        return kNoRecord;
    }
    *out = it == m_records.end() ? std::string() : it->second;
    if (number == kReadings) {
        const int32_t step = static_cast<int32_t>(m_readingReads++ % 8) * 10;
        for (size_t at = 0; at + kReadingSize <= out->size(); at += kReadingSize) {
            const int32_t raw = I32At(*out, at) + step;
            std::memcpy(&(*out)[at], &raw, sizeof raw);
        }
    }
    return kOk;
}

RecordStore::Result RecordStore::writeSensors(uint32_t number, const std::string& bytes) {
    if (number == kReadings || bytes.size() != kSetSize) {
        return kWrongSize;
    }
    std::string& list = m_records[Key{0, kSets, -1}];
    const int32_t id = I32At(bytes, 0);
    size_t found = std::string::npos;
    for (size_t at = 0; at + kSetSize <= list.size(); at += kSetSize) {
        if (I32At(list, at) == id) {
            found = at;
            break;
        }
    }
    switch (number) {
        case kSets:
            if (found == std::string::npos) {
                return kNoRecord;
            }
            list.replace(found, kSetSize, bytes);
            return kOk;
        case kAddSet:
            if (found != std::string::npos || list.size() / kSetSize >= kMaxSets || id < 0 ||
                id >= static_cast<int32_t>(kMaxSets)) {
                return kWrongSize;
            }
            list += bytes;
            return kOk;
        default:  // delete
            if (found == std::string::npos) {
                return kNoRecord;
            }
            list.erase(found, kSetSize);
            return kOk;
    }
}

}  // namespace devsim
