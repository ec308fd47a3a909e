// The result workbook: the Wi-Fi and check rows written through
// IllusionExcelFile into workbooks that openpyxl made, read back with
// openpyxl; the page's box 1117 choosing and dropping the workbook, and a
// workbook that cannot be opened.

#include <gtest/gtest.h>

#include <thread>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "WorkbookSupport.h"
#include "platform/mfc/UiWait.h"
#include "prodtest/ResultWorkbook.h"
#include "prodtest/Resource.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "testing/Files.h"

namespace {

using corvalatest::ProgramFolderTest;
using mfc::CUiDriver;

using corvalatest::MakeWorkbook;

std::vector<std::string> Row(const officetest::Cells& cells, int row, int columns) {
    return corvalatest::RowTexts(cells, row, columns);
}

class ResultWorkbook : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_office = std::make_unique<corvalatest::OfficeRegistration>();
        ASSERT_TRUE(m_office->ok());
        m_book = m_folder->path() + "/results.xlsx";
    }
    void TearDown() override {
        if (m_page && m_page->GetSafeHwnd()) {
            m_page->DestroyWindow();
        }
        m_page.reset();
        QCHELPER::SetResultWorkbookPath("");
        m_office.reset();
        ProgramFolderTest::TearDown();
    }
    void OpenPageAlone() {
        corvalatest::PrepareProgramAlone();
        m_page = std::make_unique<corvalatest::TestPage>();
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
        m_driver->PumpUntilIdle();
    }
    void WriteBandwidth(const std::string& mac, const std::string& signal, unsigned limit = 15) {
        ASSERT_TRUE(QCHELPER::WriteResultSheet(m_book, [&](IllusionExcelFile& sheet) {
            QCHELPER::WriteBandwidthRow(sheet, mac, signal, limit);
        }));
    }

    std::unique_ptr<corvalatest::OfficeRegistration> m_office;
    std::string m_book;
    std::unique_ptr<corvalatest::TestPage> m_page;
};

TEST_F(ResultWorkbook, WifiRowsGoAfterTheUsedRangeAndAUnitReplacesItsRowOnlyAboveTheLimit) {
    MakeWorkbook(m_book, {"MAC", "Signal"});
    struct Step {
        const char* mac;
        const char* signal;
    };
    const Step steps[] = {
        {"02-00-00-00-00-0B", "12.5 Mbits/sec"},  // row 2 (after the heading)
        {"02-00-00-00-00-0B", "8.0 Mbits/sec"},   // below 15: the row stays, no row added
        {"02-00-00-00-00-0B", "15"},              // no unit, no blank: stays
        {"02-00-00-00-00-0B", "16.0 Mbits/sec"},  // at least 15: replaces row 2
        {"02-00-00-00-00-0C", "9.0 Mbits/sec"},   // another unit: row 3
        {"02-00-00-00-00-0B", "7.0 Mbits/sec"},   // alternating units always add rows
    };
    for (const Step& s : steps) {
        WriteBandwidth(s.mac, s.signal);
    }
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(Row(cells, 1, 2), (std::vector<std::string>{"MAC", "Signal"}));
    EXPECT_EQ(Row(cells, 2, 2), (std::vector<std::string>{"02-00-00-00-00-0B", "16.0 Mbits/sec"}));
    EXPECT_EQ(Row(cells, 3, 2), (std::vector<std::string>{"02-00-00-00-00-0C", "9.0 Mbits/sec"}));
    EXPECT_EQ(Row(cells, 4, 2), (std::vector<std::string>{"02-00-00-00-00-0B", "7.0 Mbits/sec"}));
    EXPECT_EQ(Row(cells, 5, 2), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(cells.at("Results!A2").kind, "text");
    EXPECT_EQ(cells.at("Results!A2").format, "@");
}

TEST_F(ResultWorkbook, CheckRowsAreNumberedAndAUnitCheckedAgainKeepsItsNumber) {
    MakeWorkbook(m_book, {"No.", "MAC"});  // a heading: the first row is number 1
    auto row = [](const std::string& mac, const std::string& ptz) {
        QCHELPER::CheckRow r;
        r.mac = mac;
        r.uid = "UID-" + mac.substr(mac.size() - 2);
        r.cmei = "CMEI";
        r.deviceKey = "000123";  // text: leading zeros stay
        r.ptz = ptz;
        r.broadcast = "FAIL";
        r.listen = "PASS";
        r.versionSoftWare = "V1.0.7";
        r.versionHardWare = "HW2.1";
        r.signal = "10.5 Mbits/sec";
        r.sdCard = "IGNORE";
        r.versionTester = "T1";
        return r;
    };
    const std::pair<const char*, const char*> runs[] = {
        {"02-00-00-00-00-0B", "FAIL"},
        {"02-00-00-00-00-0B", "PASS"},  // the same unit again: row 2 rewritten, number 1
        {"02-00-00-00-00-0C", "UNCONFIRMED"},
        {"02-00-00-00-00-0B", "PASS"},
    };
    for (const auto& [mac, ptz] : runs) {
        ASSERT_TRUE(QCHELPER::WriteResultSheet(m_book, [&](IllusionExcelFile& sheet) {
            QCHELPER::WriteCheckRow(sheet, row(mac, ptz));
        }));
    }
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Row(cells, 2, 13),
              (Texts{"1.0", "02-00-00-00-00-0B", "UID-0B", "CMEI", "000123", "PASS", "FAIL", "PASS",
                     "V1.0.7", "HW2.1", "10.5 Mbits/sec", "IGNORE", "T1"}));
    EXPECT_EQ(Row(cells, 3, 6),
              (Texts{"2.0", "02-00-00-00-00-0C", "UID-0C", "CMEI", "000123", "UNCONFIRMED"}));
    EXPECT_EQ(Row(cells, 4, 2), (Texts{"3.0", "02-00-00-00-00-0B"}));
    EXPECT_EQ(Row(cells, 5, 1), (Texts{""}));
    EXPECT_EQ(cells.at("Results!A2").kind, "number");
    EXPECT_EQ(cells.at("Results!E2").kind, "text");
}

TEST_F(ResultWorkbook, APathWithoutFileGetsANewWorkbook) {
    WriteBandwidth("02-00-00-00-00-0B", "12.5 Mbits/sec");
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    ASSERT_EQ(cells.size(), 2u);
    // An empty sheet's used range is its first cell: the row goes after it.
    auto a2 = std::find_if(cells.begin(), cells.end(),
                           [](const auto& c) { return c.first.find("!A2") != std::string::npos; });
    ASSERT_NE(a2, cells.end());
    EXPECT_EQ(a2->second.value, "02-00-00-00-00-0B");
}

TEST_F(ResultWorkbook, BoxSaveResultChoosesAndDropsTheWorkbook) {
    OpenPageAlone();
    CDlgConfiguration& page = *m_page;
    // Checked: the file dialog's path becomes the result workbook.
    m_driver->Prompter().Answer(IDOK, m_book);
    ASSERT_TRUE(m_driver->Click(page, IDC_SAVE_RESULT));
    EXPECT_EQ(QCHELPER::GetResultWorkbookPath(), m_book);
    auto prompts = m_driver->Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(prompts[0].filter, "Excel File(*.xlsx)|*.xlsx|Excel 97-2003 File(*.xls)|*.xls||");
    // A page opened later shows the chosen workbook.
    m_page->DestroyWindow();
    OpenPageAlone();
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_SAVE_RESULT), BST_CHECKED);
    // Unchecked: no workbook.
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SAVE_RESULT));
    EXPECT_EQ(QCHELPER::GetResultWorkbookPath(), "");
    // Checked and cancelled: unchecked again, still none.
    m_driver->Prompter().Answer(IDCANCEL);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SAVE_RESULT));
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_SAVE_RESULT), BST_UNCHECKED);
    EXPECT_EQ(QCHELPER::GetResultWorkbookPath(), "");
}

TEST_F(ResultWorkbook, AWorkbookThatCannotBeOpenedShowsTheBoxAndTurnsSavingOff) {
    const std::string damaged = "PK\x03\x04 not a workbook";
    orlextest::writeFile(m_book, damaged);
    OpenPageAlone();
    CDlgConfiguration& page = *m_page;
    QCHELPER::SetResultWorkbookPath(m_book);
    page.CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);
    page.SetDlgItemText(IDC_MAC, "02-00-00-00-00-0B");
    page.SetDlgItemText(IDC_WIFI_SIGNAL, "12.5 Mbits/sec");
    // The Wi-Fi window's result message (autoRunEnable 0: the Wi-Fi writer takes it).
    page.PostMessage(WM_BANDWIDTH_RESULT, 0, 0);
    m_driver->PumpUntilIdle();
    auto prompts = m_driver->Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "打开excel文件失败!");
    EXPECT_EQ(prompts[0].caption, "写bandwidth文件");
    EXPECT_EQ(prompts[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(CUiDriver::CheckState(page, IDC_SAVE_RESULT), BST_UNCHECKED);
    EXPECT_EQ(QCHELPER::GetResultWorkbookPath(), "");
    EXPECT_EQ(orlextest::readText(m_book), damaged);  // never replaced

    // The check writer on its worker thread: the same box, from that thread.
    QCHELPER::SetResultWorkbookPath(m_book);
    std::thread worker([&] { page.WriteCheckResult({}); });
    mfc::JoinPumping(worker);
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_driver->Prompter().Count(), 2u);
    EXPECT_EQ(QCHELPER::GetResultWorkbookPath(), "");
}

TEST_F(ResultWorkbook, TheCheckWriterReadsThePageFromTheWorker) {
    MakeWorkbook(m_book, {"No."});
    OpenPageAlone();
    CDlgConfiguration& page = *m_page;
    QCHELPER::SetResultWorkbookPath(m_book);
    const std::pair<int, const char*> fields[] = {{IDC_MAC, "02-00-00-00-00-0C"},
                                                  {IDC_UUID, "UUID-C"},
                                                  {IDC_CMEI, "CMEI0000000C"},
                                                  {IDC_DEVICE_KEY, "KEY-000002"},
                                                  {IDC_WIFI_SIGNAL, "20.0 Mbits/sec"}};
    for (const auto& [id, text] : fields) {
        page.SetDlgItemText(id, text);
    }
    QCHELPER::CheckRowVerdicts verdicts;
    verdicts.ptz = FAIL;
    verdicts.broadcast = FAIL;
    verdicts.listen = PASS;
    verdicts.sdCard = UNCONFIRMED;
    verdicts.versionSoftWare = "V2.0.1";
    verdicts.versionHardWare = "HW2.1";
    verdicts.versionTester = "T-7";
    std::thread worker([&] { page.WriteCheckResult(verdicts); });
    mfc::JoinPumping(worker);
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(Row(cells, 2, 13),
              (std::vector<std::string>{"1.0", "02-00-00-00-00-0C", "UUID-C", "CMEI0000000C",
                                        "KEY-000002", "FAIL", "FAIL", "PASS", "V2.0.1", "HW2.1",
                                        "20.0 Mbits/sec", "UNCONFIRMED", "T-7"}));
}

}  // namespace
