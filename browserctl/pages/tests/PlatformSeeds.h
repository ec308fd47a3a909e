#pragma once

// Seeds of the platform pages' tests.

#include <cstdint>
#include <vector>

#include "browserctl/pages/engine/PageDescription.h"

namespace pagestest {

// A patterned record (its description's record 0) whose bound fields hold clean
// values: texts "f<offset>", addresses "10.0.<offset / 256>.<offset % 256>",
// numbers offset % 97 + 1, switches and lists 1. A save of unchanged controls
// writes the same bytes.
std::vector<uint8_t> CleanRecord(const pages::PageDescription& d, int seed);

}  // namespace pagestest
