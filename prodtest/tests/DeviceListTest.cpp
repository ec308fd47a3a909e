// The main dialog's device list against devsim: rows, sorting, version
// descriptions, formats, contexts, qel_mac.dat, the multicast search and the
// screenshots in Chinese and English.

#include <regex>

#include "CorvalaStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using corvalatest::StationTest;
using mfc::CControlsDriver;
using mfc::CUiDriver;
using orlextest::NetnsLab;

const std::string kAddr0 = NetnsLab::extraDeviceAddr(1);  // 10.99.1.2, answers first
const std::string kAddr1 = NetnsLab::deviceAddr(0);       // 10.99.0.10
const std::string kAddr2 = NetnsLab::extraDeviceAddr(0);  // 10.99.1.1

class DeviceList : public StationTest {
protected:
    std::vector<std::string> MacDatLines() {
        std::vector<std::string> lines;
        std::string text = orlextest::readText(DataDir() + "qel_mac.dat");
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                ADD_FAILURE() << "line without CR LF";
                break;
            }
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

TEST_F(DeviceList, SearchListsSortsDescribesAndRecordsTheDevices) {
    orlextest::writeFile(ProgramDir() + "version.txt", "V1=first line\r\nV1.2=second line\r\n");
    StartDevices(corvalatest::ThreeDevices());
    OpenDialog();
    // In arrival order first, numbered 1 to 3.
    ASSERT_TRUE(m_driver->PumpUntil([&] { return List().GetItemCount() == 3; }, 8000));
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{kAddr0, kAddr1, kAddr2}));
    EXPECT_TRUE(MacDatLines().empty());  // written at the end of the search
    FinishSearch(3);

    // After the fourth tick: ascending by address, renumbered.
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{kAddr1, kAddr2, kAddr0}));
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"cam-b", "cam-c", "IPC"}));
    EXPECT_EQ(ColumnTexts(3), (std::vector<std::string>{"9008", "9008", "9008"}));
    EXPECT_EQ(ColumnTexts(5), (std::vector<std::string>{"02-00-00-00-00-0B", "02-00-00-00-00-0C",
                                                        "02-00-00-00-00-0A"}));
    EXPECT_EQ(Cell(2, 4), "UUIDA000000000000000000000000032");  // a full field, no NUL
    EXPECT_EQ(ColumnTexts(6), (std::vector<std::string>{"V1.0.7", "V2.0.1", "V1.2.3"}));
    // V1.2.3 contains both keys: the later in key order, V1.2, describes it.
    EXPECT_EQ(ColumnTexts(9), (std::vector<std::string>{"first line", "", "second line"}));
    const std::regex online("0 min|0h,0m,[0-9]+s");
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(std::regex_match(Cell(r, 7), online)) << Cell(r, 7);
        EXPECT_EQ(Cell(r, 8), "32768 Kbyte");
    }
    // The contexts follow their rows.
    QCHELPER::DeviceContexts contexts;
    m_dlg->GetDeviceContexts(contexts, false);
    ASSERT_EQ(contexts.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(QCHELPER::DeviceAddress(contexts[static_cast<size_t>(r)]->record), Cell(r, 2));
    }
    Screenshot("corvala_main_zh.png");

    // Each search appends its own devices once: 3 lines, then 6.
    std::vector<std::string> first = MacDatLines();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(std::find(first.begin(), first.end(),
                        "VVVJREEwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMzI=,MDItMDAtMDAtMDAtMDAtMEE=,"
                        "VjEuMi4z,SFcyLjE="),
              first.end());
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SEARCH));
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(contexts[0]->record.payload.ip[0] != 0);  // the pages' contexts stay valid
    FinishSearch(3);
    std::vector<std::string> both = MacDatLines();
    ASSERT_EQ(both.size(), 6u);
    for (const std::string& line : first) {
        EXPECT_EQ(std::count(both.begin(), both.end(), line), 2) << line;
    }
}

TEST_F(DeviceList, ColumnClicksShareOneDirection) {
    StartDevices(corvalatest::ThreeDevices());
    OpenDialog();
    FinishSearch(3);
    QCHELPER::DeviceContexts before;
    m_dlg->GetDeviceContexts(before, false);
    struct Step {
        int column;
        std::vector<std::string> addresses;
    };
    // The end of the search sorted ascending; the direction flips on every click.
    const Step steps[] = {
        {2, {kAddr0, kAddr2, kAddr1}},  // descending
        {2, {kAddr1, kAddr2, kAddr0}},  // ascending
        {1, {kAddr2, kAddr1, kAddr0}},  // names descending: cam-c, cam-b, IPC
        {0, {kAddr2, kAddr1, kAddr0}},  // column 0 does not sort
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(CControlsDriver::ClickListColumn(List(), s.column));
        m_driver->PumpUntilIdle();
        EXPECT_EQ(ColumnTexts(2), s.addresses) << "column " << s.column;
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"1", "2", "3"}));
        QCHELPER::DeviceContexts contexts;
        m_dlg->GetDeviceContexts(contexts, false);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(QCHELPER::DeviceAddress(contexts[static_cast<size_t>(r)]->record),
                      Cell(r, 2));
        }
    }
}

TEST_F(DeviceList, DebugerModeSearchesByMulticast) {
    // The devices hear only the multicast search.
    StartDevices(corvalatest::ThreeDevices(), {"--bcast-port", "0"});
    OpenDialog();
    FinishSearch(0);  // the first search went by broadcast
    for (int click = 0; click < 12; ++click) {
        ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_NIC_LABEL));
    }
    ASSERT_TRUE(CUiDriver::IsVisible(*m_dlg, IDC_PAGE_MODE));
    ASSERT_TRUE(m_driver->SelectCombo(*m_dlg, IDC_PAGE_MODE, DEBUGER));
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SEARCH));
    FinishSearch(3);
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{kAddr1, kAddr2, kAddr0}));
}

TEST_F(DeviceList, EnglishScreenshot) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    StartDevices(corvalatest::ThreeDevices());
    OpenDialog();
    FinishSearch(3);
    EXPECT_EQ(CUiDriver::Text(*m_dlg, IDC_RESTORE_DEFAULTS), "Restore defaults");
    Screenshot("corvala_main_en.png");
}

}  // namespace
