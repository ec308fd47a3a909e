#include "AutoCheckStation.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/mfc/CControlsDriver.h"
#include "platform/win32/WinBase.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/Resource.h"
#include "prodtest/ResultWorkbook.h"
#include "testing/Files.h"

namespace corvalatest {

namespace {
constexpr const char* kIperf = "/usr/bin/iperf";
constexpr DWORD kLongestPauseMs = 20;
}  // namespace

LRESULT CheckPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0) {
        m_captions.push_back(reinterpret_cast<const char*>(lParam));
    }
    return TestPage::WindowProc(message, wParam, lParam);
}

void AutoCheckStationTest::SetUp() {
    if (access(kIperf, X_OK) != 0) {
        GTEST_SKIP() << "iperf (2) is not installed";
    }
    PageStationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    std::filesystem::create_symlink(kIperf, ProgramDir() + "iperfq");
    orlextest::writeFile(ProgramDir() + "QelAudioCfg.ini",
                         std::string("[configuration]\nTYPE=HW2\n[HW2]\n"
                                     "regex=HW2\\.[0-9]\ndevice=G711A:8000:16:1\n"));
    orlextest::writeFile(ProgramDir() + "Broadcast.ulaw", std::string(2000, '\x7f'));
}

void AutoCheckStationTest::TearDown() {
    for (pid_t pid : m_clients) {
        orlextest::NetnsLab::stopProcess(pid);
    }
    if (m_page && m_page->GetSafeHwnd()) {
        m_page->DestroyWindow();
    }
    m_page.reset();
    m_office.reset();
    QCHELPER::SetResultWorkbookPath("");
    g_AutoCheckResult.Clear();
    PageStationTest::TearDown();
}

void AutoCheckStationTest::WriteSettings(
    const std::vector<std::pair<std::string, std::string>>& keys) {
    for (const auto& [key, value] : keys) {
        WriteIni("autoCheck", key, value);
    }
}

void AutoCheckStationTest::OpenCheckPage(const std::vector<std::string>& lines) {
    StartStation(lines);
    ASSERT_TRUE(mfc::CControlsDriver::ClickListItem(List(), 0, 1));
    m_checkPage = new CheckPage(m_dlg.get());
    m_page.reset(m_checkPage);
    ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION, m_dlg.get()));
    m_driver->PumpUntilIdle();
    m_page->SetCheckPause([](DWORD ms) { ::Sleep(std::min<DWORD>(ms, kLongestPauseMs)); });
    m_office = std::make_unique<OfficeRegistration>();
    ASSERT_TRUE(m_office->ok());
    m_book = m_folder->path() + "/results.xlsx";
    MakeWorkbook(m_book, {"No.", "MAC"});
    QCHELPER::SetResultWorkbookPath(m_book);
    m_page->CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);
    auto* kinds = static_cast<CComboBox*>(mfc::CUiDriver::Item(*m_page, IDC_VERIFY_KIND));
    ASSERT_GE(kinds->GetCount(), 2);
    kinds->SetCurSel(0);  // mobile
}

bool AutoCheckStationTest::MeasureFrom(CDialog& d, const std::string& address) {
    bool listening = m_driver->PumpUntil(
        [&] {
            return mfc::CUiDriver::Text(d, IDC_BANDWIDTH_OUTPUT).str().find("Server listening") !=
                   std::string::npos;
        },
        10000);
    if (!listening) {
        return false;
    }
    pid_t pid = m_lab->spawnInDevice(
        0, kIperf,
        {"-c", orlextest::NetnsLab::stationAddr(), "-B", address, "-p", "5001", "-t", "8", "-i",
         "1", "-b", "20M", "-o", m_folder->path() + "/client-" + address + ".txt"});
    if (pid <= 0) {
        return false;
    }
    m_clients.push_back(pid);
    return m_driver->PumpUntil([&] { return !d.IsModal(); }, 15000);
}

int AutoCheckStationTest::Asked(const std::string& text) {
    std::vector<mfc::PromptRequest> prompts = Prompts();
    return static_cast<int>(std::count_if(prompts.begin(), prompts.end(),
                                          [&](const auto& p) { return p.text == text; }));
}

}  // namespace corvalatest
