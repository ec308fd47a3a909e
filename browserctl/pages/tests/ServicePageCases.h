#pragma once

// The harness rows of the network service pages: FTP upload (50), run
// against the memory device and devsim.

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

std::vector<PageCase> FtpPageCases();

}  // namespace pagestest
