#pragma once

// The harness rows of the disk-information page (3) and the restore-defaults
// page (24), run against the memory device and devsim.

#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/pages/tests/DiskTestRecords.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CPrompter.h"

namespace pagestest {

std::vector<PageCase> DiskInfoCases();
// folder: the configuration-file folder the page uses (made by the caller).
std::vector<PageCase> RestoreCases(mfc::CScriptedPrompter& prompter, const std::string& folder);

}  // namespace pagestest
