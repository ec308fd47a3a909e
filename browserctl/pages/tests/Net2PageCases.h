#pragma once

// The harness rows of the IP permission page (37), the 3G page (89) and the
// GB28181 page (51), run against the memory device and devsim.

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

std::vector<PageCase> IpPermissionPageCases();
std::vector<PageCase> ModemPageCases();
std::vector<PageCase> Gb28181PageCases();

}  // namespace pagestest
