#pragma once

// Builders of the disk records (command 80, state 4) for the tests of the
// disk pages and of their decoders.

#include <cstdint>
#include <vector>

namespace pagestest {

struct TestPartition {
    uint8_t number = 0;
    uint32_t total = 0;
    uint32_t free = 0;
    uint8_t units = 0x11;  // MB / MB
    uint8_t kind = 0;
    uint8_t use = 0;
};

struct TestDisk {
    uint8_t number = 0;
    uint32_t total = 0;
    uint32_t free = 0;
    uint8_t units = 0x11;
    std::vector<TestPartition> partitions;
    uint8_t active = 1;
    uint8_t remote = 0;
    uint8_t medium = 0;
    uint8_t faulty = 0;
    uint8_t abilities = 0;
    uint8_t maxPartitions = 4;
    uint8_t workMode = 0;
};

// Command 80 with these disks (count: the disk count written, -1 for their number).
std::vector<uint8_t> DiskInfoRecord(const std::vector<TestDisk>& disks, int count = -1);

struct TestDiskState {
    uint32_t total = 0;
    uint32_t free = 0;
    uint8_t state = 1;
    uint8_t disk = 0;
    uint8_t partition = 0;
    uint8_t remote = 0;
};
// State 4 with these entries.
std::vector<uint8_t> DiskStateRecord(const std::vector<TestDiskState>& entries);

}  // namespace pagestest
