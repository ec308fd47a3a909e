// IllusionExcelFile against the workbook server: the Part's calling order,
// its edge cases, and the mended faults (an existing file that cannot be
// opened is never replaced; writes beyond the sheet are refused).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "CorvalaOfficeFixture.h"
#include "platform/office/XlsxWorkbook.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "testing/Files.h"

namespace {

using office::CellValue;

class IllusionExcelFileTest : public corvalatest::CorvalaOfficeTest {
protected:
    void SetUp() override {
        CorvalaOfficeTest::SetUp();
        ASSERT_EQ(IllusionExcelFile::AcquireExcelApp(), 1);
    }
    void TearDown() override {
        while (IllusionExcelFile::ReleaseExcelApp() > 0) {
        }
        CorvalaOfficeTest::TearDown();
    }

    // A workbook made by the engine: sheet 1 with cells from (3, 2) on,
    // sheet 2 with one cell.
    std::string makeWorkbook() {
        auto book = office::XlsxWorkbook::create();
        std::string error;
        office::XlsxSheet* sheet = book->sheet(0);
        sheet->setValue({3, 2}, CellValue::ofText("UUID"), error);
        sheet->setValue({4, 2}, CellValue::ofNumber(12.4), error);
        sheet->setValue({4, 3}, CellValue::ofNumber(12.6), error);
        sheet->setValue({5, 2}, CellValue::ofDate(45356.75), error);
        sheet->setValue({5, 3}, CellValue::ofBoolean(true), error);
        sheet->setValue({6, 2}, CellValue::ofError("#N/A"), error);
        sheet->setValue({6, 3}, CellValue::ofDate(-1000), error);
        const std::string path = dir.file("book.xlsx");
        EXPECT_TRUE(book->save(path, error)) << error;
        return path;
    }

    orlextest::TempDir dir{"corvala-excel"};
};

TEST_F(IllusionExcelFileTest, CountsItsUsersAndQuitsWithTheLast) {
    EXPECT_EQ(IllusionExcelFile::AcquireExcelApp(), 1);  // second user
    EXPECT_EQ(IllusionExcelFile::ReleaseExcelApp(), 1);
    IllusionExcelFile file;
    EXPECT_EQ(file.OpenWorkbook(dir.file("a.xlsx")), 1);  // still running
    file.CloseWorkbook(FALSE);
    EXPECT_EQ(IllusionExcelFile::ReleaseExcelApp(), 0);
    EXPECT_EQ(file.OpenWorkbook(dir.file("a.xlsx")), 0);  // quit
    EXPECT_EQ(IllusionExcelFile::ReleaseExcelApp(), 0);
    EXPECT_EQ(driver->Prompter().Count(), 0u);
}

TEST_F(IllusionExcelFileTest, NewWorkbookIsSavedWhereItWasOpened) {
    const std::string path = dir.file("results.xlsx");
    {
        IllusionExcelFile file;
        ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
        ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
        EXPECT_EQ(file.UsedRowCount(), 1);  // an empty sheet's used range is A1
        EXPECT_EQ(file.UsedFirstRow(), 1);
        file.WriteCellText(1, 1, "000123");
        file.WriteCellText(1, 2, "中文");
        file.WriteCellNumber(2, 1, 42);
        file.CloseWorkbook(TRUE);
    }
    std::string error;
    auto book = office::XlsxWorkbook::open(path, error);
    ASSERT_TRUE(book) << error;
    office::XlsxSheet* sheet = book->sheet(0);
    EXPECT_EQ(sheet->value({1, 1}), CellValue::ofText("000123"));  // the text, not 123
    EXPECT_EQ(sheet->numberFormat({1, 1}), "@");
    EXPECT_EQ(sheet->value({1, 2}), CellValue::ofText("中文"));
    EXPECT_EQ(sheet->value({2, 1}), CellValue::ofNumber(42));
    EXPECT_EQ(sheet->numberFormat({2, 1}), "General");
}

TEST_F(IllusionExcelFileTest, ReadsCellsAsThePartTurnsThemIntoText) {
    const std::string path = makeWorkbook();
    IllusionExcelFile file;
    ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
    ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
    EXPECT_EQ(file.UsedFirstRow(), 3);
    EXPECT_EQ(file.UsedRowCount(), 4);  // the next free row is 4 + 3
    struct Case {
        long row, column;
        const char* text;
        double number;
    } cases[] = {
        {3, 2, "UUID", 0.0},       {4, 2, "12", 12.4},          {4, 3, "13", 12.6},
        {5, 2, "2024-03-05", 45356.75}, {5, 3, "", 0.0},       // a boolean has no text
        {6, 2, "", 0.0},           {6, 3, "1897-04-04", -1000}, {1, 1, "", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file.ReadCellText(c.row, c.column), CString(c.text)) << c.row << "," << c.column;
        EXPECT_EQ(file.ReadCellNumber(c.row, c.column), c.number) << c.row << "," << c.column;
    }
    // With preload, (1, 1) is the used range's first cell.
    ASSERT_EQ(file.SelectSheet(1, TRUE), 1);
    EXPECT_EQ(file.ReadCellText(1, 1), CString("UUID"));
    EXPECT_EQ(file.ReadCellText(2, 2), CString("13"));
    EXPECT_EQ(file.ReadCellText(9, 9), CString(""));  // outside the used range
    EXPECT_EQ(file.SelectSheet(2, TRUE), 0);
    EXPECT_EQ(file.SelectSheet(0, FALSE), 0);
    file.CloseWorkbook(FALSE);
}

TEST_F(IllusionExcelFileTest, PreloadOfAOneCellSheetNeverShowsTheSheetBefore) {
    auto book = office::XlsxWorkbook::create();
    std::string error;
    book->sheet(0)->setValue({1, 1}, CellValue::ofText("only"), error);
    const std::string one = dir.file("one.xlsx");
    ASSERT_TRUE(book->save(one, error));
    const std::string many = makeWorkbook();
    IllusionExcelFile first;
    ASSERT_EQ(first.OpenWorkbook(many.c_str()), 1);
    ASSERT_EQ(first.SelectSheet(1, TRUE), 1);
    EXPECT_EQ(first.ReadCellText(1, 1), CString("UUID"));
    ASSERT_EQ(first.OpenWorkbook(one.c_str()), 1);
    ASSERT_EQ(first.SelectSheet(1, TRUE), 1);
    EXPECT_EQ(first.ReadCellText(1, 1), CString("only"));
    EXPECT_EQ(first.ReadCellText(2, 2), CString(""));
}

TEST_F(IllusionExcelFileTest, ExistingFilesThatCannotBeOpenedAreNeverReplaced) {
    const std::string damaged = dir.file("damaged.xlsx");
    orlextest::writeFile(damaged, std::string_view("PK\x03\x04 broken"));
    const std::string binary = dir.file("old.xls");
    orlextest::writeFile(binary, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
    for (const std::string& path : {damaged, binary}) {
        const std::string before = orlextest::readText(path);
        IllusionExcelFile file;
        EXPECT_EQ(file.OpenWorkbook(path.c_str()), 0) << path;
        file.WriteCellText(1, 1, "lost?");
        file.CloseWorkbook(TRUE);
        EXPECT_EQ(orlextest::readText(path), before) << path;
    }
}

TEST_F(IllusionExcelFileTest, RefusesWritesBeyondTheSheetAndOverlongTexts) {
    const std::string path = dir.file("limits.xlsx");
    IllusionExcelFile file;
    ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
    ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
    file.WriteCellText(1048577, 1, "wraps?");
    file.WriteCellText(1, 16385, "wraps?");
    file.WriteCellText(2, 1, CString(std::string(32768, 'x')));
    file.WriteCellText(3, 1, CString(std::string(32767, 'y')));
    file.WriteCellNumber(1048576, 16384, 7);
    file.CloseWorkbook(TRUE);
    std::string error;
    auto book = office::XlsxWorkbook::open(path, error);
    ASSERT_TRUE(book) << error;
    office::XlsxSheet* sheet = book->sheet(0);
    EXPECT_TRUE(sheet->value({1, 1}).isEmpty());
    EXPECT_TRUE(sheet->value({2, 1}).isEmpty());
    EXPECT_EQ(sheet->value({3, 1}).text.size(), 32767u);
    EXPECT_EQ(sheet->value({1048576, 16384}), CellValue::ofNumber(7));
    EXPECT_EQ(office::areaName(sheet->usedRange()), "A3:XFD1048576");
}

TEST_F(IllusionExcelFileTest, SaveReplacesTheFileOnlyWhenComplete) {
    const std::string path = makeWorkbook();
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IllusionExcelFile file;
    ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
    ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
    const long next = file.UsedRowCount() + file.UsedFirstRow();
    EXPECT_EQ(next, 7);
    file.WriteCellText(next, 2, "appended");
    file.CloseWorkbook(TRUE);
    std::string error;
    auto book = office::XlsxWorkbook::open(path, error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheet(0)->value({7, 2}), CellValue::ofText("appended"));
    EXPECT_EQ(book->sheet(0)->value({3, 2}), CellValue::ofText("UUID"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        entries += entry.path().filename().string()[0] == '.' ? 100 : 1;  // no temporary file left
    }
    EXPECT_EQ(entries, 1u);

    // SaveAs over another existing file replaces it.
    const std::string other = dir.file("other.xlsx");
    orlextest::writeFile(other, std::string_view("old contents"));
    ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
    file.SaveAs(other.c_str());
    file.CloseWorkbook(FALSE);
    EXPECT_TRUE(office::XlsxWorkbook::open(other, error)) << error;
}

class ExcelMissingTest : public corvalatest::CorvalaOfficeTest {
protected:
    ExcelMissingTest() { m_register = false; }
};

TEST_F(ExcelMissingTest, SaysSoWhenExcelCannotBeStarted) {
    EXPECT_EQ(IllusionExcelFile::AcquireExcelApp(), 0);
    const auto prompts = driver->Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "创建Excel服务失败,你可能没有安装EXCEL，请检查!");
    EXPECT_EQ(IllusionExcelFile::ReleaseExcelApp(), 0);  // the count stayed 0
    IllusionExcelFile file;
    EXPECT_EQ(file.OpenWorkbook(CString("/tmp/none.xlsx")), 0);
}

TEST_F(IllusionExcelFileTest, UninitialisesComOnlyWhenItInitialisedItFirst) {
    ASSERT_EQ(IllusionExcelFile::ReleaseExcelApp(), 0);
    int before = -1;
    int during = -1;
    int after = -1;
    std::thread worker([&] {
        before = com::InitializationCount();
        if (IllusionExcelFile::AcquireExcelApp() == 1) {
            during = com::InitializationCount();
            IllusionExcelFile::ReleaseExcelApp();
        }
        after = com::InitializationCount();
    });
    worker.join();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(IllusionExcelFile::AcquireExcelApp(), 1);  // the fixture's reference again
}

}  // namespace
