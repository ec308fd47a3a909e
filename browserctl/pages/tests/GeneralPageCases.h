#pragma once

// The harness rows of the general settings page (6) in both record forms,
// run against the memory device and, where the device's clock allows, devsim.

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CUiDriver.h"

namespace pagestest {

// driver: the fixture's UI driver (answers, timers, modal dialogs). devsim: only the
// rows devsim can play (its command 49 shows its own clock; its recorder offers no
// output video formats).
std::vector<PageCase> GeneralPageCases(mfc::CUiDriver& driver, bool devsim = false);

}  // namespace pagestest
