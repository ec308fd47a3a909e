#pragma once

// The recordings a device keeps on each channel: every day, from midnight, files of a few
// minutes back to back, each of one record type (0 to 5). The index is computed, not stored:
// the same query always finds the same files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/tessera/TesseraTypes.h"

namespace devsim {

// At most this many files answer one search.
constexpr size_t kMaxFoundFiles = 1024;

// The files of the channel that overlap [from, to) (calendar seconds), in time order, each
// with its whole start and end time; type 0 finds every type, 1 to 5 that type only (word
// 192 of a record holds its type). Empty for an empty or reversed range.
std::vector<SDK_FILEINFO> findRecordFiles(int32_t channel, uint32_t type, int64_t from, int64_t to,
                                          size_t max = kMaxFoundFiles);

}  // namespace devsim
