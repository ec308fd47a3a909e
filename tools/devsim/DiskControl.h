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

// The older devices' disk control record (SDK_DiskControl operation 2: u32 12, u32 disk-state
// entry, u32 action) carried out on the work modes (disk-state record, one u32 per entry):
// actions 1, 2 and 3 set read-write, read-only and redundant; 0 (clear data) and 4 (recover
// errors) leave the modes. False (refused) for a record of another size, an entry beyond the
// modes or an unknown action.
bool applyDiskStateControl(const std::string& record, RecordStore& store);

}  // namespace devsim
