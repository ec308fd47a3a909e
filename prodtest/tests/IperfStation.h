#pragma once

// The page station with iperf 2: "iperfq" beside the program as the build
// puts it, the real iperf clients a test starts in the device namespace
// (ended at tear-down), and the office servers registered for a result
// workbook. SetUp skips without iperf.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "PageStation.h"
#include "WorkbookSupport.h"

namespace corvalatest {

class IperfStationTest : public PageStationTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts iperf with args in the device namespace; its pid, or -1.
    pid_t StartIperf(const std::vector<std::string>& args);
    // Waits (bounded) until the Wi-Fi window's own server listens (its banner
    // is in the output box).
    bool WaitForServer(CDialog& dialog);

    std::vector<pid_t> m_clients;
    std::unique_ptr<OfficeRegistration> m_office;
};

}  // namespace corvalatest
