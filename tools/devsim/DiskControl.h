#pragma once

// The disk control record a client writes as command 80 on channel 0 (52 bytes), carried out
// on the disk information the device keeps (command 80 on channel -1).

#include <string>

#include "tools/devsim/RecordStore.h"

namespace devsim {

enum class DiskControlResult { kDone, kRestart, kRefused };

// Applies the record to the stored disk information; kRestart after a repartition,
// kRefused for a repartition the disk cannot take. A record naming no disk of the device,
// or an unknown action, is taken and changes nothing.
DiskControlResult applyDiskControl(const std::string& record, RecordStore& store);

}  // namespace devsim
