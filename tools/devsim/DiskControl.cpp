#include "tools/devsim/DiskControl.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

constexpr uint32_t kDiskCommand = 80;
constexpr size_t kRecordSize = 52;
constexpr size_t kDiskEntry = 148;
constexpr size_t kDiskEntries = 8;
constexpr size_t kMaxDisks = 16;
constexpr size_t kPartitions = 20;
constexpr size_t kPartitionSize = 16;

uint8_t* findDisk(std::string& info, uint8_t number) {
    const uint32_t count = std::min<uint32_t>(
        ORLEX::Bytes::loadLE32(reinterpret_cast<const uint8_t*>(info.data()) + 4), kMaxDisks);
    for (uint32_t k = 0; k < count; ++k) {
        auto* e = reinterpret_cast<uint8_t*>(&info[kDiskEntries + k * kDiskEntry]);
        if (e[0] == number) {
            return e;
        }
    }
    return nullptr;
}

bool repartition(uint8_t* disk, const uint8_t* r) {
    const uint8_t count = r[10];
    const uint8_t unit = r[11];  // 0 percent, 1 MB, 2 GB, 3 TB
    if (count < 1 || count > std::min<uint8_t>(disk[6], 4) || unit > 3) {
        return false;
    }
    const uint32_t total = ORLEX::Bytes::loadLE32(disk + 8);
    const uint8_t totalUnit = disk[16] >> 4;
    uint64_t percent = 0;
    for (uint8_t p = 0; p < 4; ++p) {
        uint8_t* q = disk + kPartitions + p * kPartitionSize;
        std::fill(q, q + kPartitionSize, 0);
        if (p >= count) {
            continue;
        }
        const uint32_t size = ORLEX::Bytes::loadLE32(r + 16 + 4 * p);
        percent += size;
        q[0] = 1;
        q[1] = p;
        q[2] = 0;
        q[3] = count == 1 ? r[9] : 0;
        const uint32_t bytes =
            unit == 0 ? static_cast<uint32_t>(uint64_t{total} * size / 100) : size;
        const uint8_t code = unit == 0 ? totalUnit : unit;
        ORLEX::Bytes::storeLE32(q + 4, bytes);
        ORLEX::Bytes::storeLE32(q + 8, bytes);
        q[12] = static_cast<uint8_t>(code << 4 | code);
    }
    return unit != 0 || percent <= 100;
}

}  // namespace

DiskControlResult applyDiskControl(const std::string& record, RecordStore& store) {
    std::string info;
    if (record.size() != kRecordSize ||
        store.read(Space::kConfig, kDiskCommand, -1, &info) != RecordStore::kOk ||
        info.size() < kDiskEntries + kMaxDisks * kDiskEntry) {
        return DiskControlResult::kRefused;
    }
    const auto* r = reinterpret_cast<const uint8_t*>(record.data());
    uint8_t* disk = findDisk(info, r[4]);
    // A record that names no disk of the device is taken and changes nothing.
    if (!disk || ORLEX::Bytes::loadLE32(r) != kRecordSize) {
        return DiskControlResult::kDone;
    }
    DiskControlResult result = DiskControlResult::kDone;
    switch (r[5]) {
        case 0:
        case 1:
        case 2:
            disk[17] = r[5];
            break;
        case 3:
            std::copy(disk + 8, disk + 12, disk + 12);
            for (uint8_t p = 0; p < 4; ++p) {
                uint8_t* q = disk + kPartitions + p * kPartitionSize;
                std::copy(q + 4, q + 8, q + 8);
            }
            break;
        case 4:
            disk[4] = 0;
            break;
        case 5:
            if ((disk[5] & 1) == 0 || !repartition(disk, r)) {
                return DiskControlResult::kRefused;
            }
            result = DiskControlResult::kRestart;
            break;
        default:
            return DiskControlResult::kDone;
    }
    store.put(Space::kConfig, kDiskCommand, -1, info);
    return result;
}

bool applyDiskStateControl(const std::string& record, RecordStore& store) {
    constexpr size_t kStateRecordSize = 12;
    constexpr uint32_t kWorkModes = 32;
    std::string modes;
    if (record.size() != kStateRecordSize ||
        store.read(Space::kDiskState, 0, 0, &modes) != RecordStore::kOk ||
        modes.size() < 4 * kWorkModes) {
        return false;
    }
    const auto* r = reinterpret_cast<const uint8_t*>(record.data());
    const uint32_t entry = ORLEX::Bytes::loadLE32(r + 4);
    const uint32_t action = ORLEX::Bytes::loadLE32(r + 8);
    if (ORLEX::Bytes::loadLE32(r) != kStateRecordSize || entry >= kWorkModes || action > 4) {
        return false;
    }
    if (action >= 1 && action <= 3) {
        ORLEX::Bytes::storeLE32(&modes[4 * entry], action - 1);
        store.put(Space::kDiskState, 0, 0, modes);
    }
    return true;
}

}  // namespace devsim
