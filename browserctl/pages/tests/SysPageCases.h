#pragma once

// The harness rows of the disk-information page (3) and the restore-defaults
// page (24), run against the memory device and devsim.

#include <cstdint>
#include <vector>

#include "browserctl/pages/tests/DiskTestRecords.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

std::vector<PageCase> DiskInfoCases();

}  // namespace pagestest
