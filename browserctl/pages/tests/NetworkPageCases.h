#pragma once

// The harness rows of the network pages: NTP (18), network settings (11),
// DNS (35), DDNS (14), multi-DDNS (13), PPPoE (15) and e-mail (12), each in
// both record forms, run against the memory device and devsim.

#include <functional>
#include <vector>

#include "browserctl/pages/tests/PageHarness.h"

namespace pagestest {

// A case's last check: the CloseIE codes fired and the reboots asked (none
// for a case that sets no check of its own: every network row checks both).
std::function<void(HarnessDevice&)> Closes(std::vector<int> codes, int reboots = 0);

std::vector<PageCase> NtpPageCases();
std::vector<PageCase> DnsPageCases();
std::vector<PageCase> PppoePageCases();
std::vector<PageCase> DdnsPageCases();
std::vector<PageCase> MultiDdnsPageCases();
std::vector<PageCase> MailPageCases();
std::vector<PageCase> NetworkPageCases();

}  // namespace pagestest
