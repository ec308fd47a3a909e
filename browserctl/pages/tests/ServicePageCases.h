#pragma once

// The harness rows of the network service pages, run against the memory
// device and devsim: FTP upload (50), UPnP (16),
// RTSP (52, both record forms), P2P (103), registration server (39, both
// records), OneNET (53), XingHuo matrix (57),
// Wi-Fi (102).

#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

std::vector<PageCase> FtpPageCases();
std::vector<PageCase> UpnpPageCases();
std::vector<PageCase> RtspPageCases();
std::vector<PageCase> P2pPageCases();
std::vector<PageCase> RegServerPageCases();
std::vector<PageCase> OneNetPageCases();
std::vector<PageCase> MatrixPageCases();
std::vector<PageCase> WifiPageCases();

}  // namespace pagestest
