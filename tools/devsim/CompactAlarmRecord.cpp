// The device's compact alarm record: one 134640-byte record behind commands
// 54..62, and a second alarm-input array behind 0x8036 (network inputs). Every
// read returns the whole record (0x8036 with the network inputs in place of
// the local ones); a write carries the whole record but the device takes only
// the part of its command: 54 the input array, 0x8036 the network-input array,
// 55 motion, 56 video loss, 57 blind, 58 + k exception entry k.

#include "tools/devsim/RecordStore.h"

namespace devsim {

namespace {

constexpr size_t kRecordSize = 134640;
constexpr size_t kInputsSize = 32 * 764;
constexpr uint32_t kLocalInputs = 54;
constexpr uint32_t kNetInputs = 0x8036;

struct Part {
    size_t offset;
    size_t size;
};

Part PartOf(uint32_t command) {
    switch (command) {
        case kLocalInputs:
        case kNetInputs:
            return {0, kInputsSize};
        case 55:
            return {24448, 32 * 1796};
        case 56:
            return {81920, 32 * 764};
        case 57:
            return {106368, 32 * 764};
        default:
            return {130816 + (command - 58) * 764, 764};
    }
}

std::string Sized(std::string bytes) {
    bytes.resize(kRecordSize, '\0');
    return bytes;
}

}  // namespace

bool RecordStore::isCompactAlarm(Space space, uint32_t number) {
    return space == Space::kConfig &&
           ((number >= kLocalInputs && number <= 62) || number == kNetInputs);
}

RecordStore::Result RecordStore::readCompactAlarm(uint32_t number, std::string* out) const {
    *out = Sized(storedOr(Key{0, kLocalInputs, -1}, kRecordSize));
    if (number == kNetInputs) {
        std::string net = Sized(storedOr(Key{0, kNetInputs, -1}, kRecordSize));
        out->replace(0, kInputsSize, net, 0, kInputsSize);
    }
    return kOk;
}

RecordStore::Result RecordStore::writeCompactAlarm(uint32_t number, const std::string& bytes) {
    if (bytes.size() != kRecordSize) {
        return kWrongSize;
    }
    const uint32_t holder = number == kNetInputs ? kNetInputs : kLocalInputs;
    std::string record = Sized(storedOr(Key{0, holder, -1}, kRecordSize));
    const Part part = PartOf(number);
    record.replace(part.offset, part.size, bytes, part.offset, part.size);
    m_records[Key{0, holder, -1}] = record;
    return kOk;
}

}  // namespace devsim
