#pragma once

// The device's configuration file (platform/tessera/TesseraConfigFile.h: a
// header, then records) and the areas ResetDefault restores by mask.
//
// Export writes every configuration record and the channel names the device
// keeps. Import checks the whole file first (header, record headers inside
// the file, at most kMaxFileRecords records, records of the table at their
// size) and then replaces the records it carries; a file that fails changes
// nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/RecordStore.h"

namespace devsim {

// One area of ResetDefault's mask and the records it puts back.
struct ResetArea {
    struct Record {
        Space space;
        uint32_t number;
    };
    uint32_t mask;
    const char* name;
    std::vector<Record> records;
};
// general 0x1 (commands 1, 10, 49, 0x8000025F), encoding 0x2 (3, 87),
// recording 0x4 (5), network 0x10 (2), alarms 0x20 (7), channel names 0x200;
// the other areas hold no record of the simulator.
const std::vector<ResetArea>& resetAreas();

constexpr size_t kMaxFileRecords = 8192;

// The configuration file of the records in store.
std::string exportConfigFile(const RecordStore& store);
// Takes the records of file into store. False with *error (store unchanged).
bool importConfigFile(const std::string& file, RecordStore& store, std::string* error);

}  // namespace devsim
