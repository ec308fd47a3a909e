#pragma once

// The harness rows of the version-information page (2) and the
// auto-maintenance page (33), run against the memory device and devsim.

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

std::vector<PageCase> VersionPageCases();
std::vector<PageCase> AutoMaintenanceCases();

}  // namespace pagestest
