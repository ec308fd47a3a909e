#include "CorvalaStation.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "camclient/QELSdkApi.h"
#include "platform/win32/PrivateProfile.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace corvalatest {

using orlextest::NetnsLab;

std::vector<std::string> ThreeDevices() {
    const std::string common = " port=9008 user=admin password=morvu462 hwversion=HW2.1";
    return {
        // A UUID that fills its 32-byte field (no NUL).
        "id0=0x1000 id1=0x2000 name=IPC ip=" + NetnsLab::extraDeviceAddr(1) +
            " mac=02-00-00-00-00-0A version=V1.2.3 uuid=UUIDA000000000000000000000000032"
            " cmei=CMEI0000000A" +
            common,
        "id0=0x1001 id1=0x2001 name=cam-b ip=" + NetnsLab::deviceAddr(0) +
            " mac=02-00-00-00-00-0B version=V1.0.7 uuid=UUID-B cmei=CMEI0000000B" + common,
        "id0=0x1002 id1=0x2002 name=cam-c ip=" + NetnsLab::extraDeviceAddr(0) +
            " mac=02-00-00-00-00-0C version=V2.0.1 uuid=UUID-C cmei=CMEI0000000C" + common,
    };
}

void ProgramFolderTest::SetUp() {
    m_folder = std::make_unique<orlextest::TempDir>("corvala");
    std::filesystem::create_directories(ProgramDir());
    for (const char* f : {"CorvalaLang_en.ini", "version.txt"}) {
        std::filesystem::copy_file(std::string(ORLEX_SOURCE_DIR) + "/prodtest/" + f,
                                   ProgramDir() + f);
    }
    setenv("XDG_DATA_HOME", (m_folder->path() + "/data").c_str(), 1);
    QCHELPER::SetModuleFileNameForTest(ProgramDir() + "corvala");
    mfc::CUiDriver::EnsureApplication();
    m_driver = std::make_unique<mfc::CUiDriver>();
}

void ProgramFolderTest::TearDown() {
    m_driver.reset();
    QCHELPER::SetModuleFileNameForTest({});
}

void ProgramFolderTest::WriteIni(const std::string& section, const std::string& key,
                                 const std::string& value) {
    ASSERT_TRUE(
        WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), IniPath().c_str()));
}

void ProgramFolderTest::ScreenshotOf(CWnd& wnd, const std::string& name) {
    m_driver->PumpUntilIdle();
    std::string file = std::string(PRODTEST_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(mfc::CUiDriver::Screenshot(wnd, file)) << file;
}

void StationTest::SetUp() {
    if (!NetnsLab::available()) {
        GTEST_SKIP() << "needs root for network namespaces";
    }
    if (access(NetnsLab::buildProgram("devsim").c_str(), X_OK) != 0) {
        GTEST_SKIP() << "devsim is not built";
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    m_lab = std::make_unique<NetnsLab>(1);
    ASSERT_TRUE(m_lab->ok());
    ASSERT_TRUE(m_lab->addDeviceAddrs(0, 2));
    ProgramFolderTest::SetUp();
}

void StationTest::TearDown() {
    if (m_dlg) {
        m_dlg->DestroyWindow();
        m_driver->PumpUntilIdle();
        for (const auto& f : m_driver->Failures()) {
            ADD_FAILURE() << f;
        }
        m_dlg.reset();
        QELSDK_Destroy();
    }
    ProgramFolderTest::TearDown();
    m_sim.reset();
    m_lab.reset();
}

void StationTest::StartDevices(const std::vector<std::string>& lines,
                               const std::vector<std::string>& extra) {
    // Device i answers (i x 300) ms late, so the rows arrive out of address order.
    std::vector<std::vector<std::string>> late;
    for (size_t i = 0; i < lines.size(); ++i) {
        late.push_back({"--fault", "late=" + std::to_string(300 * i) + "@0"});
    }
    late.front().clear();
    m_sim = std::make_unique<orlextest::DevsimLab>(*m_lab, lines, extra, late);
    ASSERT_TRUE(m_sim->ok());
}

void StationTest::OpenDialog() {
    m_dlg = std::make_unique<CQelCfgHelperDlg>();
    ASSERT_TRUE(m_driver->OpenModeless(*m_dlg, IDD_QELCFGHELPER_DIALOG));
}

void StationTest::FinishSearch(int rows) {
    ASSERT_TRUE(m_driver->PumpUntil([&] { return List().GetItemCount() >= rows; }, 8000))
        << "rows: " << List().GetItemCount();
    // The real countdown (about four seconds) outlasts camclient's own search,
    // so a search started next never meets this one.
    ASSERT_TRUE(
        m_driver->PumpUntil([&] { return mfc::CUiDriver::IsEnabled(*m_dlg, IDC_SEARCH); }, 15000));
    EXPECT_EQ(List().GetItemCount(), rows);
}

std::vector<std::string> StationTest::Requests(int row) {
    std::vector<std::string> out;
    for (const auto& l : m_sim->journalOf(kSimOfRow[row])) {
        out.push_back(l.rfind("device 0 ", 0) == 0 ? l.substr(9) : l);
    }
    return out;
}

bool StationTest::HasRequest(int row, const std::string& what) {
    std::vector<std::string> lines = Requests(row);
    return std::find(lines.begin(), lines.end(), what) != lines.end();
}

CListCtrl& StationTest::List() {
    return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(*m_dlg, IDC_DEVICE_LIST));
}

std::string StationTest::Cell(int row, int col) {
    return List().GetItemText(row, col).str();
}

std::vector<std::string> StationTest::ColumnTexts(int col) {
    std::vector<std::string> texts;
    for (int r = 0; r < List().GetItemCount(); ++r) {
        texts.push_back(Cell(r, col));
    }
    return texts;
}

}  // namespace corvalatest
