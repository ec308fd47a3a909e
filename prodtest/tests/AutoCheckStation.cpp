#include "AutoCheckStation.h"

#include <algorithm>

#include "platform/mfc/CControlsDriver.h"
#include "platform/win32/WinBase.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/Resource.h"
#include "prodtest/ResultWorkbook.h"
#include "testing/Files.h"

namespace corvalatest {

namespace {
constexpr DWORD kLongestPauseMs = 20;
}  // namespace

LRESULT CheckPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0) {
        m_captions.push_back(reinterpret_cast<const char*>(lParam));
    }
    return TestPage::WindowProc(message, wParam, lParam);
}

void AutoCheckStationTest::SetUp() {
    IperfStationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    orlextest::writeFile(ProgramDir() + "QelAudioCfg.ini",
                         std::string("[configuration]\nTYPE=HW2\n[HW2]\n"
                                     "regex=HW2\\.[0-9]\ndevice=G711A:8000:16:1\n"));
    orlextest::writeFile(ProgramDir() + "Broadcast.ulaw", std::string(2000, '\x7f'));
}

void AutoCheckStationTest::TearDown() {
    IperfStationTest::TearDown();
    g_AutoCheckResult.Clear();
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
    if (!WaitForServer(d)) {
        return false;
    }
    pid_t pid = StartIperf({"-c", orlextest::NetnsLab::stationAddr(), "-B", address, "-p", "5001",
                            "-t", "8", "-i", "1", "-b", "20M", "-o",
                            m_folder->path() + "/client-" + address + ".txt"});
    return pid > 0 && m_driver->PumpUntil([&] { return !d.IsModal(); }, 15000);
}

int AutoCheckStationTest::Asked(const std::string& text) {
    std::vector<mfc::PromptRequest> prompts = Prompts();
    return static_cast<int>(std::count_if(prompts.begin(), prompts.end(),
                                          [&](const auto& p) { return p.text == text; }));
}

}  // namespace corvalatest
