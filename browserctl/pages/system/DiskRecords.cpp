#include "browserctl/pages/system/DiskRecords.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace syspages {

namespace {

uint8_t ByteAt(const uint8_t* data, size_t size, size_t at) {
    return at < size ? data[at] : 0;
}

uint32_t WordAt(const uint8_t* data, size_t size, size_t at) {
    uint32_t v = 0;
    return ORLEX::Bytes::loadLE32(data, size, at, v) ? v : 0;
}

}  // namespace

std::vector<DiskInfo> DecodeDiskInfo(const uint8_t* data, size_t size) {
    std::vector<DiskInfo> disks;
    if (!data) {
        return disks;
    }
    const uint32_t count = std::min<uint32_t>(WordAt(data, size, 4), kMaxDisks);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = kDiskEntryOffset + static_cast<size_t>(k) * kDiskEntrySize;
        if (at + kDiskEntrySize > size) {
            break;
        }
        const uint8_t* e = data + at;
        DiskInfo d;
        d.number = e[0];
        d.active = e[1];
        d.remote = e[2];
        d.medium = e[3];
        d.faulty = e[4];
        d.abilities = e[5];
        d.maxPartitions = e[6];
        d.total = ORLEX::Bytes::loadLE32(e + 8);
        d.free = ORLEX::Bytes::loadLE32(e + 12);
        d.units = e[16];
        d.workMode = e[17];
        for (int p = 0; p < kMaxPartitions; ++p) {
            const uint8_t* q = e + kPartitionOffset + p * kPartitionSize;
            if (q[0] == 0) {
                continue;
            }
            PartitionInfo part;
            part.number = q[1];
            part.kind = q[2];
            part.use = q[3];
            part.total = ORLEX::Bytes::loadLE32(q + 4);
            part.free = ORLEX::Bytes::loadLE32(q + 8);
            part.units = q[12];
            d.partitions.push_back(part);
        }
        disks.push_back(d);
    }
    return disks;
}

std::vector<DiskStateEntry> DecodeDiskState(const uint8_t* data, size_t size) {
    std::vector<DiskStateEntry> entries;
    if (!data) {
        return entries;
    }
    const uint32_t count = std::min<uint32_t>(WordAt(data, size, 0), kMaxDiskStates);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 4 + static_cast<size_t>(i) * kDiskStateEntrySize;
        DiskStateEntry s;
        s.total = WordAt(data, size, at);
        s.free = WordAt(data, size, at + 4);
        s.state = ByteAt(data, size, at + 8);
        s.disk = ByteAt(data, size, at + 9);
        s.partition = ByteAt(data, size, at + 10);
        s.remote = ByteAt(data, size, at + 11);
        entries.push_back(s);
    }
    return entries;
}

void RebuildDiskState(const std::vector<DiskInfo>& disks, uint8_t* state, size_t size) {
    if (!state || size < static_cast<size_t>(kDiskStateSize)) {
        return;
    }
    std::memset(state, 0, static_cast<size_t>(kDiskStateSize));
    uint32_t n = 0;
    for (const DiskInfo& d : disks) {
        for (const PartitionInfo& p : d.partitions) {
            if (n == kMaxRebuiltStates) {
                break;
            }
            uint8_t* e = state + 4 + n * kDiskStateEntrySize;
            ORLEX::Bytes::storeLE32(e, p.total);
            ORLEX::Bytes::storeLE32(e + 4, p.free);
            e[8] = d.faulty != 0 ? 2 : d.active;
            e[9] = d.number;
            e[10] = p.number;
            e[11] = d.remote;
            ++n;
        }
    }
    ORLEX::Bytes::storeLE32(state, n);
}

const char* UnitText(unsigned code) {
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    return code < 4 ? kUnits[code] : "";
}

}  // namespace syspages
