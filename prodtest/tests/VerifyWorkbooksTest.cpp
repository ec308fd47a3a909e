// The configuration page's verification workbook (records by UUID) and MAC
// list workbook (a row per unit), through IllusionExcelFile and the workbook
// server, with workbooks made and read back by openpyxl.

#include <gtest/gtest.h>

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Parser.h>

#include <cstring>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "WorkbookSupport.h"
#include "platform/com/Com.h"
#include "prodtest/CMacWorkbook.h"
#include "prodtest/CVerifyWorkbook.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "testing/Files.h"
#include "testing/Process.h"

namespace {

using mfc::CUiDriver;

const std::string kScript = std::string(ORLEX_SOURCE_DIR) + "/prodtest/tests/verify_workbooks.py";

// Makes a workbook with openpyxl: one JSON list of [row, column, value] per sheet.
void WriteWorkbook(const std::string& path, const std::string& sheets) {
    orlextest::RunOptions options;
    options.mergeStderr = false;
    orlextest::RunResult r =
        orlextest::run({"/usr/bin/python3", kScript, "write", path, sheets}, options);
    ASSERT_TRUE(r.ok()) << r.errors;
}

struct DumpedCell {
    long row, column;
    std::string value, format;
    bool operator==(const DumpedCell& o) const {
        return row == o.row && column == o.column && value == o.value && format == o.format;
    }
};
std::ostream& operator<<(std::ostream& out, const DumpedCell& c) {
    return out << "(" << c.row << "," << c.column << " " << c.value << " " << c.format << ")";
}

// The cells of the first sheet as openpyxl reads them (values as text).
std::vector<DumpedCell> ReadWorkbook(const std::string& path) {
    orlextest::RunOptions options;
    options.mergeStderr = false;
    orlextest::RunResult r = orlextest::run({"/usr/bin/python3", kScript, "dump", path}, options);
    EXPECT_TRUE(r.ok()) << r.errors;
    std::vector<DumpedCell> cells;
    if (!r.ok()) {
        return cells;
    }
    Poco::JSON::Parser parser;
    auto rows = parser.parse(r.output).extract<Poco::JSON::Array::Ptr>();
    for (size_t i = 0; i < rows->size(); ++i) {
        auto cell = rows->getArray(static_cast<unsigned>(i));
        cells.push_back({cell->getElement<long>(0), cell->getElement<long>(1),
                         cell->get(2).convert<std::string>(), cell->getElement<std::string>(3)});
    }
    return cells;
}

class VerifyWorkbooks : public corvalatest::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_office = std::make_unique<corvalatest::OfficeRegistration>();
        ASSERT_TRUE(m_office->ok());
        corvalatest::PrepareProgramAlone();
        UseLayout("2", "1", "3", "4");
    }
    void TearDown() override {
        ClosePage();
        g_Ver3in1Records.clear();
        g_MacWorkbookPath.clear();
        while (IllusionExcelFile::ReleaseExcelApp() > 0) {
        }
        m_office.reset();
        ProgramFolderTest::TearDown();
    }
    void UseLayout(const std::string& sheet, const std::string& uuid, const std::string& cmei,
                   const std::string& key) {
        WriteIni("configuration", "verifyExcelSheet", sheet);
        WriteIni("configuration", "verifyExcelColUUID", uuid);
        WriteIni("configuration", "verifyExcelColCMEI", cmei);
        WriteIni("configuration", "verifyExcelColKey", key);
    }
    void OpenPage() {
        ClosePage();
        m_page = std::make_unique<corvalatest::TestPage>();
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
        m_driver->PumpUntilIdle();
    }
    void ClosePage() {
        if (m_page && m_page->GetSafeHwnd()) {
            m_page->DestroyWindow();
            m_driver->PumpUntilIdle();
        }
        m_page.reset();
    }
    // The references of the Excel application that others hold (checked by
    // taking one and giving it back).
    static int ExcelUsers() {
        if (!IllusionExcelFile::AcquireExcelApp()) {
            return -1;
        }
        return IllusionExcelFile::ReleaseExcelApp();
    }
    std::vector<mfc::PromptRequest> Boxes() { return m_driver->Prompter().Prompts(); }
    std::string File(const std::string& name) { return m_folder->file(name); }

    std::unique_ptr<corvalatest::OfficeRegistration> m_office;
    std::unique_ptr<corvalatest::TestPage> m_page;
};

TEST_F(VerifyWorkbooks, LoadsTheRowsWhoseUuidIsLongerThanEightCharacters) {
    const std::string path = File("order.xlsx");
    const std::string cmei45(45, '8');
    std::string key41;
    for (int i = 0; i < 41; ++i) {
        key41 += "密";  // two bytes each in the code page
    }
    WriteWorkbook(path, R"([[[1,1,"not this sheet"]],
        [[1,1,"UUID"],[1,2,"batch"],[1,3,"CMEI"],[1,4,"KEY"],
         [2,1,"12345678"],[2,3,"C8"],[2,4,"K8"],
         [3,1,"123456789"],[3,3,"C9"],[3,4,"K9"],
         [4,1,"QEL00000000000A"],[4,3,")" +
                            cmei45 + R"("],[4,4,"KEY-A"],
         [5,1,1234567890123],[5,3,"C-number"],[5,4,555],
         [6,1,"QEL00000000000A"],[6,3,"CMEI-again"],[6,4,"KEY-again"],
         [7,1,"中文设备号码一二三"],[7,3,"C"],[7,4,")" +
                            key41 + R"("],
         [8,1,"QEL00000000000A"],[8,3,"x"],[8,4,"y"]]])");
    OpenPage();
    m_page->LoadVerificationWorkbook(path);

    EXPECT_EQ(g_Ver3in1Records.size(), 4u);
    EXPECT_FALSE(m_page->FindVer3in1("12345678"));
    EXPECT_FALSE(m_page->FindVer3in1("UUID"));
    EXPECT_FALSE(m_page->FindVer3in1(""));
    EXPECT_FALSE(m_page->FindVer3in1("QEL00000000000a"));  // exact text only
    QCHELPER::Ver3in1Ptr nine = m_page->FindVer3in1("123456789");
    ASSERT_TRUE(nine);
    EXPECT_STREQ(nine->cmei, "C9");
    EXPECT_STREQ(nine->key, "K9");
    // The first row of a UUID wins; a 45-character CMEI keeps its first 39.
    QCHELPER::Ver3in1Ptr first = m_page->FindVer3in1("QEL00000000000A");
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->uuid, "QEL00000000000A");
    EXPECT_EQ(std::string(first->cmei), std::string(39, '8'));
    EXPECT_STREQ(first->key, "KEY-A");
    QCHELPER::Ver3in1Ptr number = m_page->FindVer3in1("1234567890123");
    ASSERT_TRUE(number);
    EXPECT_STREQ(number->key, "555");
    // 41 double-byte characters: 39 of them (78 bytes) fit the 79 bytes.
    QCHELPER::Ver3in1Ptr chinese = m_page->FindVer3in1("中文设备号码一二三");
    ASSERT_TRUE(chinese);
    EXPECT_EQ(std::strlen(chinese->key), 78u);
    EXPECT_EQ(QCHELPER::AnsiToUtf8(chinese->key), key41.substr(0, 39 * std::strlen("密")));
    EXPECT_EQ(QCHELPER::AnsiToUtf8(chinese->uuid), "中文设备号码一二三");

    // One box per further occurrence of a UUID.
    std::vector<mfc::PromptRequest> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "UUID:QEL00000000000A already Exist!!!");
        EXPECT_EQ(box.caption, "提示");
        EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(ExcelUsers(), 0);  // the load gave its reference back

    // A load starts from an empty map.
    const std::string other = File("other.xlsx");
    WriteWorkbook(other, R"([[], [[1,1,"ZZZ000000001"],[1,3,"C"],[1,4,"K"]]])");
    m_page->LoadVerificationWorkbook(other);
    EXPECT_EQ(g_Ver3in1Records.size(), 1u);
    EXPECT_TRUE(m_page->FindVer3in1("ZZZ000000001"));
}

TEST_F(VerifyWorkbooks, SheetOrColumnNumbersTheWorkbookLacksLoadNothing) {
    struct Case {
        const char* name;
        const char* sheet;
        const char* uuid;
        const char* cmei;
        const char* key;
    };
    const Case cases[] = {
        {"sheet 0", "0", "1", "3", "4"},
        {"no such sheet", "3", "1", "3", "4"},
        {"sheet missing", "", "1", "3", "4"},
        {"UUID column 0", "2", "0", "3", "4"},
        {"CMEI column no number", "2", "1", "x", "4"},
        {"key column past the sheet", "2", "1", "3", "16385"},
    };
    const std::string path = File("order.xlsx");
    WriteWorkbook(path, R"([[], [[1,1,"QEL00000000000A"],[1,3,"C"],[1,4,"K"]]])");
    const orlextest::Bytes before = orlextest::readFile(path);
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLayout("2", "1", "3", "4");
        m_page->LoadVerificationWorkbook(path);
        ASSERT_EQ(g_Ver3in1Records.size(), 1u);
        m_driver->Prompter().Clear();

        UseLayout(c.sheet, c.uuid, c.cmei, c.key);
        m_page->LoadVerificationWorkbook(path);
        EXPECT_TRUE(g_Ver3in1Records.empty());
        std::vector<mfc::PromptRequest> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        for (const char* setting : {"verifyExcelSheet", "verifyExcelColUUID", "verifyExcelColCMEI",
                                    "verifyExcelColKey"}) {
            EXPECT_NE(boxes[0].text.find(setting), std::string::npos) << boxes[0].text;
        }
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(ExcelUsers(), 0);
    }
    EXPECT_EQ(orlextest::readFile(path), before);

    // A workbook that cannot be opened: nothing loaded, no box of the page's.
    const std::string damaged = File("damaged.xlsx");
    orlextest::writeFile(damaged, std::string("PK\x03\x04 not a workbook"));
    UseLayout("2", "1", "3", "4");
    m_driver->Prompter().Clear();
    m_page->LoadVerificationWorkbook(damaged);
    EXPECT_TRUE(g_Ver3in1Records.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(orlextest::readText(damaged), std::string("PK\x03\x04 not a workbook"));
    EXPECT_EQ(ExcelUsers(), 0);
}

TEST_F(VerifyWorkbooks, MacRowsGoBelowTheUsedRange) {
    const std::string fresh = File("new-macs.xlsx");  // no file yet
    const std::string empty = File("empty.xlsx");
    const std::string five = File("five.xlsx");
    WriteWorkbook(empty, "[[]]");
    std::string rows;
    for (int r = 1; r <= 5; ++r) {
        rows += std::string(rows.empty() ? "" : ",") + "[" + std::to_string(r) + ",1,\"M" +
                std::to_string(r) + "\"],[" + std::to_string(r) + ",2,\"U" + std::to_string(r) +
                "\"]";
    }
    WriteWorkbook(five, "[[" + rows + "]]");

    g_MacWorkbookPath = fresh;
    OpenPage();
    // The remembered workbook is taken up again: 1120 checked, 1056 shown
    // (and disabled with 1120, which starts disabled).
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_SAVE_MAC), BST_CHECKED);
    EXPECT_TRUE(CUiDriver::IsVisible(*m_page, IDC_WRITE_MAC_FILE));
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_WRITE_MAC_FILE));
    EXPECT_EQ(ExcelUsers(), 1);  // the page's reference

    for (const std::string& path : {fresh, empty}) {
        m_page->AppendMacRow(path, "02-00-00-00-00-0A", "QEL00000000000A");
        EXPECT_EQ(ReadWorkbook(path), (std::vector<DumpedCell>{{2, 1, "02-00-00-00-00-0A", "@"},
                                                               {2, 2, "QEL00000000000A", "@"}}))
            << path;
    }
    m_page->AppendMacRow(five, "02-00-00-00-00-0F", "QEL00000000000F");
    m_page->AppendMacRow(five, "02-00-00-00-00-10", "000123456789");
    std::vector<DumpedCell> cells = ReadWorkbook(five);
    ASSERT_EQ(cells.size(), 14u);
    EXPECT_EQ(cells[0], (DumpedCell{1, 1, "M1", "General"}));
    EXPECT_EQ(cells[10], (DumpedCell{6, 1, "02-00-00-00-00-0F", "@"}));
    EXPECT_EQ(cells[11], (DumpedCell{6, 2, "QEL00000000000F", "@"}));
    EXPECT_EQ(cells[13], (DumpedCell{7, 2, "000123456789", "@"}));  // a text, zeros kept
    EXPECT_TRUE(Boxes().empty());

    // Closing the page gives the reference back and keeps the path; the next
    // opening takes it up again; forgetting empties it.
    ClosePage();
    EXPECT_EQ(g_MacWorkbookPath, fresh);
    EXPECT_EQ(ExcelUsers(), 0);
    OpenPage();
    EXPECT_EQ(ExcelUsers(), 1);
    m_page->CloseMacWorkbook(true);
    EXPECT_EQ(g_MacWorkbookPath, "");
    EXPECT_EQ(ExcelUsers(), 0);
    ClosePage();
    EXPECT_EQ(ExcelUsers(), 0);
}

TEST_F(VerifyWorkbooks, MacWorkbookThatCannotBeOpenedShowsTheBoxAndStays) {
    const std::string damaged = File("macs.xlsx");
    orlextest::writeFile(damaged, std::string("damaged"));
    g_MacWorkbookPath = damaged;
    OpenPage();
    m_page->AppendMacRow(damaged, "02-00-00-00-00-0A", "QEL00000000000A");
    std::vector<mfc::PromptRequest> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "打开excel文件失败!");
    EXPECT_EQ(boxes[0].caption, "写mac文件");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(orlextest::readText(damaged), "damaged");
}

TEST_F(VerifyWorkbooks, APageWithoutExcelNeverGivesBackAnotherUsersReference) {
    // Excel cannot be started while the page opens: the page holds nothing.
    orlextest::TempDir emptyRegistry("corvala-com-empty");
    const std::string registry = com::CRegistry::Instance().Folder();
    com::CRegistry::Instance().SetFolder(emptyRegistry.path());
    g_MacWorkbookPath = File("macs.xlsx");
    OpenPage();
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_SAVE_MAC), BST_UNCHECKED);
    EXPECT_FALSE(CUiDriver::IsVisible(*m_page, IDC_WRITE_MAC_FILE));
    ASSERT_EQ(Boxes().size(), 1u);  // the wrapper's "cannot start Excel"
    // Another user takes Excel meanwhile; the page's closing leaves it alone.
    com::CRegistry::Instance().SetFolder(registry);
    ASSERT_EQ(IllusionExcelFile::AcquireExcelApp(), 1);
    ClosePage();
    EXPECT_EQ(ExcelUsers(), 1);
    EXPECT_EQ(g_MacWorkbookPath, File("macs.xlsx"));
}

}  // namespace
