#pragma once

// The harness rows of the disk management page (26): the newer form on devsim
// and the memory device, the older form on the memory device (its disk
// control call carries a record devsim's wire does not).

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CUiDriver.h"

namespace pagestest {

std::vector<PageCase> DiskCtlNewerCases(mfc::CUiDriver& driver);
std::vector<PageCase> DiskCtlOlderCases(mfc::CUiDriver& driver);

}  // namespace pagestest
