#include "browserctl/pages/tests/DiskTestRecords.h"

#include "bedrock/ByteOrder.h"

namespace pagestest {

std::vector<uint8_t> DiskInfoRecord(const std::vector<TestDisk>& disks, int count) {
    std::vector<uint8_t> r(2376, 0);
    ORLEX::Bytes::storeLE32(
        &r[4], count < 0 ? static_cast<uint32_t>(disks.size()) : static_cast<uint32_t>(count));
    for (size_t k = 0; k < disks.size() && k < 16; ++k) {
        const TestDisk& d = disks[k];
        uint8_t* e = &r[8 + 148 * k];
        e[0] = d.number;
        e[1] = d.active;
        e[2] = d.remote;
        e[3] = d.medium;
        e[4] = d.faulty;
        e[5] = d.abilities;
        e[6] = d.maxPartitions;
        ORLEX::Bytes::storeLE32(e + 8, d.total);
        ORLEX::Bytes::storeLE32(e + 12, d.free);
        e[16] = d.units;
        e[17] = d.workMode;
        for (size_t p = 0; p < d.partitions.size() && p < 4; ++p) {
            const TestPartition& q = d.partitions[p];
            uint8_t* f = e + 20 + 16 * p;
            f[0] = 1;
            f[1] = q.number;
            f[2] = q.kind;
            f[3] = q.use;
            ORLEX::Bytes::storeLE32(f + 4, q.total);
            ORLEX::Bytes::storeLE32(f + 8, q.free);
            f[12] = q.units;
        }
    }
    return r;
}

std::vector<uint8_t> DiskStateRecord(const std::vector<TestDiskState>& entries) {
    std::vector<uint8_t> r(388, 0);
    ORLEX::Bytes::storeLE32(&r[0], static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size() && i < 32; ++i) {
        const TestDiskState& s = entries[i];
        uint8_t* e = &r[4 + 12 * i];
        ORLEX::Bytes::storeLE32(e, s.total);
        ORLEX::Bytes::storeLE32(e + 4, s.free);
        e[8] = s.state;
        e[9] = s.disk;
        e[10] = s.partition;
        e[11] = s.remote;
    }
    return r;
}

}  // namespace pagestest
