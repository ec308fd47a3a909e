// The system pages' record decoders over records of any length and contents:
// the disk information (command 80) with the rebuild of the disk state, the
// disk state (state 4) with the work-mode words it indexes, and the general
// (command 1) and system (command 49) records with the daylight-saving block.
// The input: a mode byte, then the record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/DiskRecords.h"
#include "browserctl/pages/system/SystemRecord.h"

namespace {

using namespace syspages;

void FuzzDiskInfo(const uint8_t* data, size_t size) {
    std::vector<DiskInfo> disks = DecodeDiskInfo(data, size);
    uint8_t state[kDiskStateSize];
    RebuildDiskState(disks, state, sizeof state);
    if (DecodeDiskState(state, sizeof state).size() > static_cast<size_t>(kMaxRebuiltStates)) {
        __builtin_trap();
    }
    for (const DiskInfo& d : disks) {
        (void)UnitText(d.units >> 4);
        (void)d.FirstPartitionKind();
    }
}

void FuzzDiskState(const uint8_t* data, size_t size) {
    const std::vector<DiskStateEntry> entries = DecodeDiskState(data, size);
    // The work-mode record beside it: one u32 per entry, 32 at most.
    uint8_t modes[128] = {};
    std::memcpy(modes, data, size < sizeof modes ? size : sizeof modes);
    uint32_t sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i >= static_cast<size_t>(kMaxDiskStates)) {
            __builtin_trap();
        }
        sum += ORLEX::Bytes::loadLE32(modes + 4 * i) + entries[i].disk;
    }
    (void)sum;
}

void FuzzSystem(const uint8_t* data, size_t size) {
    uint8_t system[kSystemSize] = {};
    uint8_t general[kGeneralSize] = {};
    std::memcpy(system, data, size < sizeof system ? size : sizeof system);
    if (size > sizeof system) {
        const size_t rest = size - sizeof system;
        std::memcpy(general, data + sizeof system, rest < sizeof general ? rest : sizeof general);
    }
    SystemToGeneral(system, general, (size & 1) != 0);
    GeneralToSystem(general, system);
    (void)DaylightWeekMode(system + kDaylightOffset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t* record = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
        case 0:
            FuzzDiskInfo(record, length);
            break;
        case 1:
            FuzzDiskState(record, length);
            break;
        default:
            FuzzSystem(record, length);
            break;
    }
    return 0;
}
