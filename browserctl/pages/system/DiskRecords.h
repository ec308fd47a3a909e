#pragma once

// The two device records that describe disks: the disk information (command
// 80, 2376 bytes; newer devices) and the disk state (state type 4, 388 bytes;
// older devices, one entry per partition), with their decoders. The decoders
// take records of any length: counts are clamped to what the record can hold
// (16 disks of 4 partitions, 32 state entries) and fields past the end read 0.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace syspages {

constexpr uint32_t kDiskInfoCommand = 80;
constexpr int kDiskInfoSize = 2376;
constexpr int kMaxDisks = 16;
constexpr int kDiskEntryOffset = 8;
constexpr int kDiskEntrySize = 148;
constexpr int kMaxPartitions = 4;
constexpr int kPartitionOffset = 20;
constexpr int kPartitionSize = 16;
static_assert(kDiskEntryOffset + kMaxDisks * kDiskEntrySize == kDiskInfoSize, "command 80 size");
static_assert(kPartitionOffset + kMaxPartitions * kPartitionSize + 64 == kDiskEntrySize,
              "disk entry size");

constexpr int kDiskStateType = 4;
constexpr int kDiskStateSize = 388;
constexpr int kMaxDiskStates = 32;
constexpr int kDiskStateEntrySize = 12;
// The newer form writes at most this many entries into the shared disk state.
constexpr int kMaxRebuiltStates = 16;
static_assert(4 + kMaxDiskStates * kDiskStateEntrySize == kDiskStateSize, "state 4 size");

struct PartitionInfo {
    uint8_t number = 0;
    uint8_t kind = 0;  // class: 0 ordinary
    uint8_t use = 0;   // 1 snapshots
    uint32_t total = 0;
    uint32_t free = 0;
    uint8_t units = 0;  // low nibble free, high nibble total
};

struct DiskInfo {
    uint8_t number = 0;
    uint8_t active = 0;
    uint8_t remote = 0;
    uint8_t medium = 0;  // 0 SATA, 1 USB flash, 3 SD card, 4 mobile disk, 5 DVD
    uint8_t faulty = 0;
    uint8_t abilities = 0;  // bit 0 repartition; bits 1..4 percent, MB, GB, TB
    uint8_t maxPartitions = 0;
    uint32_t total = 0;
    uint32_t free = 0;
    uint8_t units = 0;
    uint8_t workMode = 0;                   // 0 read-write, 1 read-only, 2 redundant
    std::vector<PartitionInfo> partitions;  // the existing ones, in order
    // Class of the first existing partition, -1 when there is none.
    int FirstPartitionKind() const { return partitions.empty() ? -1 : partitions[0].kind; }
};

struct DiskStateEntry {
    uint32_t total = 0;  // MB
    uint32_t free = 0;   // MB
    uint8_t state = 0;   // 0 sleeping, 1 active, 2 faulty
    uint8_t disk = 0;
    uint8_t partition = 0;
    uint8_t remote = 0;
};

// The disks of a command 80 record (at most 16, and no more than it holds).
KQ410_API std::vector<DiskInfo> DecodeDiskInfo(const uint8_t* data, size_t size);
// The entries of a state 4 record (at most 32).
KQ410_API std::vector<DiskStateEntry> DecodeDiskState(const uint8_t* data, size_t size);
// Rewrites a 388-byte disk state from the disks: one entry per existing
// partition, in order, at most 16; the count is the number written.
KQ410_API void RebuildDiskState(const std::vector<DiskInfo>& disks, uint8_t* state, size_t size);
// "KB", "MB", "GB", "TB" for unit codes 0..3, empty for the others.
KQ410_API const char* UnitText(unsigned code);

}  // namespace syspages
