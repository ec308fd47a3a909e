// The workbook engine against the judges: workbooks made by openpyxl and
// LibreOffice are read cell by cell, workbooks the engine wrote are read by
// openpyxl and opened by LibreOffice, and a save keeps what it does not touch.

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/office/CellRef.h"
#include "platform/office/DateSystem.h"
#include "platform/office/XlsxWorkbook.h"
#include "testing/Files.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "platform/office/tests/Judges.h"

namespace office {
namespace {

using officetest::Cell;
using officetest::Cells;
using officetest::libreOffice;
using officetest::openpyxlCells;
using officetest::python;
using officetest::stem;

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    }
    return out;
}

std::string dateText(double date) {
    int y = 0, m = 0, d = 0;
    automationDateToCivil(date, y, m, d);
    const long seconds = std::lround((date - std::floor(date)) * 86400.0);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", y, m, d, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

// The same view through the engine.
Cells engineCells(XlsxWorkbook& book) {
    Cells cells;
    for (int i = 0; i < book.sheetCount(); ++i) {
        XlsxSheet* sheet = book.sheet(i);
        const CellArea used = sheet->usedRange();
        for (uint32_t r = used.first.row; r <= used.last.row; ++r) {
            for (uint32_t c = used.first.column; c <= used.last.column; ++c) {
                const CellValue v = sheet->value({r, c});
                Cell cell;
                cell.format = sheet->numberFormat({r, c});
                switch (v.kind) {
                    case CellValue::Empty:
                        continue;
                    case CellValue::Number:
                        cell = {"number", std::to_string(v.number), cell.format};
                        break;
                    case CellValue::Text:
                        cell = {"text", escaped(v.text), cell.format};
                        break;
                    case CellValue::Boolean:
                        cell = {"bool", v.number != 0 ? "1" : "0", cell.format};
                        break;
                    case CellValue::Error:
                        cell = {"text", v.text, cell.format};
                        break;
                    case CellValue::Date:
                        cell = {"date", dateText(v.number), cell.format};
                        break;
                }
                if (v.kind == CellValue::Number) {
                    char exact[40];
                    std::snprintf(exact, sizeof exact, "%.17g", v.number);
                    cell.value = exact;
                }
                cells[sheet->name() + "!" + cellName({r, c})] = cell;
            }
        }
    }
    return cells;
}

void expectSameCells(const Cells& expected, const Cells& actual) {
    for (const auto& [key, cell] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            ADD_FAILURE() << key << " missing, expected " << cell;
            continue;
        }
        EXPECT_EQ(it->second, cell) << key;
    }
    for (const auto& [key, cell] : actual) {
        EXPECT_TRUE(expected.count(key) > 0) << key << " not expected: " << cell;
    }
}

class XlsxInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample = dir.file("sample.xlsx");
        const auto made = python({"sample", sample});
        ASSERT_TRUE(made.ok()) << made.errors;
    }
    orlextest::TempDir dir{"office-interop"};
    std::string sample;
    std::string error;
};

TEST_F(XlsxInteropTest, ReadsWhatOpenpyxlAndLibreOfficeWrote) {
    auto book = XlsxWorkbook::open(sample, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 4);
    EXPECT_EQ(book->findSheet("offset"), 2);
    expectSameCells(openpyxlCells(sample), engineCells(*book));
    EXPECT_EQ(areaName(book->sheet(2)->usedRange()), "B3:D7");
    EXPECT_EQ(areaName(book->sheet(3)->usedRange()), "A1");

    // LibreOffice's copy holds the formulas' results and its own way of writing.
    const std::string copy = libreOffice(dir, sample, "xlsx") + "/sample.xlsx";
    auto recalculated = XlsxWorkbook::open(copy, error);
    ASSERT_TRUE(recalculated) << error;
    const Cells cells = engineCells(*recalculated);
    expectSameCells(openpyxlCells(copy), cells);
    EXPECT_EQ(cells.at("Data!C3").value, "24.800000000000001");
    EXPECT_EQ(cells.at("Data!D4").value, "UUID-000123");
}

TEST_F(XlsxInteropTest, OpenpyxlAndLibreOfficeReadWhatTheEngineWrote) {
    auto book = XlsxWorkbook::create();
    XlsxSheet* sheet = book->sheet(0);
    const std::string path = dir.file("engine.xlsx");
    ASSERT_TRUE(sheet->setNumberFormat({1, 1}, "@", error));
    ASSERT_TRUE(sheet->setValue({1, 1}, CellValue::ofText("000123"), error));
    ASSERT_TRUE(sheet->setValue({1, 2}, CellValue::ofText("中文, \"quoted\""), error));
    ASSERT_TRUE(sheet->setValue({2, 1}, CellValue::ofNumber(12.5), error));
    ASSERT_TRUE(sheet->setValue({2, 2}, CellValue::ofBoolean(true), error));
    ASSERT_TRUE(sheet->setValue({3, 1}, CellValue::ofDate(45356), error));
    ASSERT_TRUE(sheet->setValue({3, 3}, CellValue::ofText("line\nbreak"), error));
    ASSERT_TRUE(book->save(path, error)) << error;

    const Cells expected = {
        {"Sheet1!A1", {"text", "000123", "@"}},
        {"Sheet1!B1", {"text", "中文, \"quoted\"", "General"}},
        {"Sheet1!A2", {"number", "12.5", "General"}},
        {"Sheet1!B2", {"bool", "1", "General"}},
        {"Sheet1!A3", {"date", "2024-03-05 00:00:00", "mm-dd-yy"}},
        {"Sheet1!C3", {"text", "line\\nbreak", "General"}},
    };
    expectSameCells(expected, openpyxlCells(path));

    const std::string csv =
        orlextest::readText(libreOffice(dir, path, "csv") + "/engine-Sheet1.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "000123,\"中文, \"\"quoted\"\"\",");
    EXPECT_NE(csv.find("12.5,TRUE"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"line\nbreak\""), std::string::npos) << csv;
}

TEST_F(XlsxInteropTest, SaveKeepsEveryPartItDoesNotChange) {
    const auto styledBefore = python({"styled", sample});
    ASSERT_TRUE(styledBefore.ok()) << styledBefore.errors;
    ZipPackage before;
    ASSERT_TRUE(before.load(sample, error)) << error;

    auto book = XlsxWorkbook::open(sample, error);
    ASSERT_TRUE(book) << error;
    XlsxSheet* data = book->sheet(0);
    const uint32_t next = data->usedRange().last.row + 1;
    ASSERT_TRUE(data->setNumberFormat({next, 1}, "@", error));
    ASSERT_TRUE(data->setValue({next, 1}, CellValue::ofText("0042"), error));
    ASSERT_TRUE(data->setValue({next, 2}, CellValue::ofNumber(7), error));
    ASSERT_TRUE(data->setValue({2, 2}, CellValue::ofText("replaced"), error));
    const std::string saved = dir.file("saved.xlsx");
    ASSERT_TRUE(book->save(saved, error)) << error;

    // openpyxl writes texts inline and no shared-strings part: the save adds
    // one, with its entries in the content types and the workbook's relationships.
    ZipPackage after;
    ASSERT_TRUE(after.load(saved, error)) << error;
    ASSERT_FALSE(before.has("xl/sharedStrings.xml"));
    ASSERT_TRUE(after.has("xl/sharedStrings.xml"));
    const std::set<std::string> rewritten = {"xl/worksheets/sheet1.xml", "xl/styles.xml",
                                             "[Content_Types].xml", "xl/_rels/workbook.xml.rels"};
    ASSERT_EQ(after.parts().size(), before.parts().size() + 1);
    for (size_t i = 0; i < before.parts().size(); ++i) {
        const auto& [name, bytes] = before.parts()[i];
        EXPECT_EQ(after.parts()[i].first, name);
        if (rewritten.count(name) == 0) {
            EXPECT_TRUE(after.parts()[i].second == bytes) << name << " changed";
        }
    }
    // The sheets the save did not touch keep their formatting byte for byte.
    EXPECT_TRUE(*after.part("xl/worksheets/sheet2.xml") == *before.part("xl/worksheets/sheet2.xml"));
    const auto styledAfter = python({"styled", saved});
    EXPECT_EQ(styledAfter.output, styledBefore.output);

    Cells expected = openpyxlCells(sample);
    expected["Data!A" + std::to_string(next)] = {"text", "0042", "@"};
    expected["Data!B" + std::to_string(next)] = {"number", "7", "General"};
    expected["Data!B2"] = {"text", "replaced", "General"};
    expectSameCells(expected, openpyxlCells(saved));

    const std::string out = libreOffice(dir, saved, "csv");
    const std::string csv = orlextest::readText(out + "/" + stem(saved) + "-Data.csv");
    EXPECT_NE(csv.find("000123,replaced,12.6"), std::string::npos) << csv;
    EXPECT_NE(csv.find("0042,7"), std::string::npos) << csv;
    EXPECT_NE(orlextest::readText(out + "/" + stem(saved) + "-Styled.csv").find("merged"),
              std::string::npos);
}

}  // namespace
}  // namespace office
