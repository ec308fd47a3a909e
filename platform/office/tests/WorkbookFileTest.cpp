// The open workbooks and sheet ranges the workbook server hands out.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/office/SheetRange.h"
#include "platform/office/WorkbookFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace office {
namespace {

class WorkbookFileTest : public ::testing::Test {
protected:
    orlextest::TempDir dir{"office-file"};
    std::string error;
};

TEST_F(WorkbookFileTest, OpensOnlyReadableWorkbooksAndNeverReplacesThem) {
    const std::string binary = dir.file("old.xls");
    orlextest::writeFile(binary, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    const std::string damaged = dir.file("damaged.xlsx");
    orlextest::writeFile(damaged, std::string_view("PK\x03\x04 not really"));
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {dir.file("missing.xlsx"), "could not be found"},
        {dir.path(), "is a folder"},
        {binary, "binary .xls"},
        {damaged, "damaged zip package"},
    };
    for (const auto& c : cases) {
        const bool file = std::filesystem::is_regular_file(c.path);
        const std::string before = file ? orlextest::readText(c.path) : "";
        EXPECT_FALSE(WorkbookFile::open(c.path, false, error)) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        if (file) {
            EXPECT_EQ(orlextest::readText(c.path), before);
        }
    }
}

TEST_F(WorkbookFileTest, SavesUnderItsNameOrANewOne) {
    auto book = WorkbookFile::create("Book1", "", error);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->name(), "Book1");
    EXPECT_FALSE(book->save(error));  // no file yet
    EXPECT_FALSE(book->saveAs(dir.file("out.xls"), error));
    EXPECT_NE(error.find(".xls"), std::string::npos);
    ASSERT_TRUE(book->saveAs(dir.file("./out.xlsx"), error)) << error;
    EXPECT_EQ(book->path(), dir.path() + "/out.xlsx");
    EXPECT_EQ(book->name(), "out.xlsx");
    ASSERT_TRUE(book->book().sheet(0)->setValue({1, 1}, CellValue::ofNumber(1), error));
    ASSERT_TRUE(book->save(error)) << error;

    auto readOnly = WorkbookFile::open(book->path(), true, error);
    ASSERT_TRUE(readOnly) << error;
    EXPECT_EQ(readOnly->book().sheet(0)->value({1, 1}), CellValue::ofNumber(1));
    EXPECT_FALSE(readOnly->save(error));
    auto copy = WorkbookFile::create("Book2", book->path(), error);
    ASSERT_TRUE(copy) << error;
    EXPECT_TRUE(copy->path().empty());
    EXPECT_EQ(copy->book().sheet(0)->value({1, 1}), CellValue::ofNumber(1));
}

TEST_F(WorkbookFileTest, RangesAddressCellsWithinTheSheet) {
    auto book = WorkbookFile::create("Book1", "", error);
    const SheetRange cells(book, 0, {{1, 1}, {kMaxRows, kMaxColumns}});
    int32_t count = 0;
    EXPECT_FALSE(cells.count(count, error));  // 2^34 cells
    ASSERT_TRUE(cells.rows().count(count, error));
    EXPECT_EQ(count, 1048576);

    const auto a1 = SheetRange(book, 0, {{1, 1}, {1, 1}});
    const auto c5 = a1.offset(4, 2, error);
    ASSERT_TRUE(c5);
    EXPECT_EQ(areaName(c5->area()), "C5");
    EXPECT_FALSE(a1.offset(-1, 0, error));
    EXPECT_FALSE(a1.offset(kMaxRows, 0, error));
    EXPECT_EQ(areaName(cells.item(3, 2, error)->area()), "B3");
    EXPECT_EQ(areaName(c5->item(0, 0, error)->area()), "B4");  // counted from the first cell
    EXPECT_FALSE(cells.item(0, 1, error));
    EXPECT_FALSE(cells.item(1, kMaxColumns + 1, error));

    const SheetRange block(book, 0, {{2, 2}, {3, 4}});
    ASSERT_TRUE(block.setValues({CellValue::ofNumber(1), CellValue::ofText("x"),
                                 CellValue::ofBoolean(true), CellValue::ofNumber(4)},
                                2, 2, error))
        << error;
    std::vector<CellValue> values;
    ASSERT_TRUE(block.values(values, error));
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[1], CellValue::ofText("x"));
    EXPECT_EQ(values[2], CellValue::ofError("#N/A"));  // beyond the array
    EXPECT_EQ(values[4], CellValue::ofNumber(4));
    EXPECT_FALSE(cells.values(values, error));  // more than one call may touch
    EXPECT_FALSE(cells.setValue(CellValue::ofNumber(0), error));
    ASSERT_TRUE(block.setNumberFormat("@", error));
    EXPECT_EQ(book->book().sheet(0)->numberFormat({3, 4}), "@");

    book->close();
    EXPECT_FALSE(block.values(values, error));
    EXPECT_NE(error.find("closed"), std::string::npos);
    EXPECT_FALSE(a1.offset(1, 1, error));
}

}  // namespace
}  // namespace office
