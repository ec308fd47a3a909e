#include "IperfStation.h"

#include <unistd.h>

#include <filesystem>

#include "prodtest/ResultWorkbook.h"
#include "prodtest/Resource.h"

namespace corvalatest {

namespace {
constexpr const char* kIperf = "/usr/bin/iperf";
constexpr int kServerStartMs = 10000;
}  // namespace

void IperfStationTest::SetUp() {
    if (access(kIperf, X_OK) != 0) {
        GTEST_SKIP() << "iperf (2) is not installed";
    }
    PageStationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    std::filesystem::create_symlink(kIperf, ProgramDir() + "iperfq");
}

void IperfStationTest::TearDown() {
    for (pid_t pid : m_clients) {
        orlextest::NetnsLab::stopProcess(pid);
    }
    if (m_page && m_page->GetSafeHwnd()) {
        m_page->DestroyWindow();
    }
    m_page.reset();
    m_office.reset();
    QCHELPER::SetResultWorkbookPath("");
    PageStationTest::TearDown();
}

pid_t IperfStationTest::StartIperf(const std::vector<std::string>& args) {
    pid_t pid = m_lab->spawnInDevice(0, kIperf, args);
    if (pid > 0) {
        m_clients.push_back(pid);
    }
    return pid;
}

bool IperfStationTest::WaitForServer(CDialog& dialog) {
    return m_driver->PumpUntil(
        [&] {
            return mfc::CUiDriver::Text(dialog, IDC_BANDWIDTH_OUTPUT)
                       .str()
                       .find("Server listening") != std::string::npos;
        },
        kServerStartMs);
}

}  // namespace corvalatest
