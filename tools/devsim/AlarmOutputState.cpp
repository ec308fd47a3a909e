// The device's alarm outputs: the mode record (alarm-io type 7, 32-byte
// entries, u16 mode at bytes 0..1: 0 off, 1 always on, 2 by the alarm
// configuration) and the state answer (type 2, 4-byte entries, active while
// the u16 at bytes 2..3 is nonzero). An output in mode 1 reports active; a
// seeded state record (the device file's "alarm-io 2 ...") forces its active
// entries and sets the answer's length, so a short one gives a short answer.

#include "tools/devsim/RecordStore.h"

namespace devsim {

namespace {

constexpr size_t kStateEntry = 4;
constexpr size_t kModeEntry = 32;
constexpr uint16_t kAlwaysOn = 1;

uint16_t U16At(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

RecordStore::Result RecordStore::readAlarmOutputState(std::string* out) const {
    const auto space = static_cast<uint32_t>(Space::kAlarmIO);
    auto modes = m_records.find(Key{space, kAlarmOutputModes, -1});
    auto forced = m_records.find(Key{space, kAlarmOutputState, -1});
    if (modes == m_records.end() && forced == m_records.end()) {
        return kNoRecord;
    }
    const size_t outputs = modes == m_records.end() ? 0 : modes->second.size() / kModeEntry;
    *out = forced == m_records.end() ? std::string(outputs * kStateEntry, '\0') : forced->second;
    for (size_t k = 0; k < outputs && (k + 1) * kStateEntry <= out->size(); ++k) {
        if (U16At(modes->second, k * kModeEntry) == kAlwaysOn) {
            (*out)[k * kStateEntry + 2] = 1;
        }
    }
    return kOk;
}

}  // namespace devsim
