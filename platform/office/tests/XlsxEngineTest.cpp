// The workbook engine on its own: references, formats, stored text, dates,
// reading, writing, limits and damaged packages.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/office/CellRef.h"
#include "platform/office/DateSystem.h"
#include "platform/office/NumberFormats.h"
#include "platform/office/XlsxText.h"
#include "platform/office/XlsxWorkbook.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace office {
namespace {

TEST(CellRefTest, ParsesAndNamesReferences) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t row;
        uint32_t column;
    } cases[] = {
        {"A1", true, 1, 1},          {"$B$7", true, 7, 2},         {"b7", true, 7, 2},
        {"Z9", true, 9, 26},         {"AA10", true, 10, 27},       {"XFD1048576", true, 1048576, 16384},
        {"XFE1", false, 0, 0},       {"A1048577", false, 0, 0},    {"A0", false, 0, 0},
        {"1A", false, 0, 0},         {"", false, 0, 0},            {"AAAA1", false, 0, 0},
        {"A", false, 0, 0},          {"A1x", false, 0, 0},         {"A99999999", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto pos = parseCellName(c.text);
        EXPECT_EQ(pos.has_value(), c.valid) << c.text;
        if (pos && c.valid) {
            EXPECT_EQ(pos->row, c.row) << c.text;
            EXPECT_EQ(pos->column, c.column) << c.text;
        }
    }
    EXPECT_EQ(columnName(1), "A");
    EXPECT_EQ(columnName(26), "Z");
    EXPECT_EQ(columnName(27), "AA");
    EXPECT_EQ(columnName(16384), "XFD");
    EXPECT_EQ(columnName(16385), "");
    const auto area = parseAreaName("D9:A1");
    ASSERT_TRUE(area);
    EXPECT_EQ(areaName(*area), "A1:D9");
    EXPECT_EQ(area->rows(), 9u);
    EXPECT_EQ(area->columns(), 4u);
    EXPECT_FALSE(parseAreaName("A1:"));
}

TEST(NumberFormatsTest, TellsDatesAndText) {
    struct Case {
        uint32_t id;
        const char* code;
        bool date;
    } cases[] = {
        {0, "", false},
        {14, "", true},
        {22, "", true},
        {31, "", true},  // East Asian date id
        {46, "", true},
        {2, "", false},
        {49, "", false},
        {164, "yyyy-mm-dd", true},
        {164, "[$-409]mmm d, yyyy", true},
        {164, "[h]:mm", true},
        {164, "0.00E+00", false},
        {164, "\"days\" 0", false},
        {164, "#,##0;[Red]-#,##0", false},
        {164, "General", false},
        {164, "0.0;\"d\"", false},
        {164, "yyyy\"年\"m\"月\"d\"日\"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDateFormat(c.id, c.code), c.date) << c.id << " " << c.code;
    }
    EXPECT_TRUE(isTextFormat(49, ""));
    EXPECT_TRUE(isTextFormat(170, "@"));
    EXPECT_FALSE(isTextFormat(0, ""));
    EXPECT_EQ(builtinFormatId("@"), 49);
    EXPECT_EQ(builtinFormatCode(14), "mm-dd-yy");
}

TEST(StoredTextTest, EscapesRoundTrip) {
    const std::string texts[] = {"plain", "tab\tand\nnewline", "cr\rhere", std::string("nul\0x", 5),
                                 "_x0041_ literal", "中文_x", "\x1f"};
    for (const auto& text : texts) {
        EXPECT_EQ(decodeStoredText(encodeStoredText(text)), text);
    }
    EXPECT_EQ(decodeStoredText("a_x000D_b"), "a\rb");
    EXPECT_EQ(decodeStoredText("_x005F_x0041_"), "_x0041_");
    EXPECT_EQ(decodeStoredText("_xD83D__xDE00_"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeStoredText("_xD83D_"), "_xD83D_");  // a lone surrogate stays as written
    EXPECT_EQ(utf16Length("a中\xF0\x9F\x98\x80"), 4u);
}

TEST(DateSystemTest, SerialsAndAutomationDates) {
    struct Case {
        double serial;
        bool date1904;
        int year, month, day;
    } cases[] = {
        {1, false, 1900, 1, 1},      {59, false, 1900, 2, 28},  {61, false, 1900, 3, 1},
        {45356, false, 2024, 3, 5},  {0, true, 1904, 1, 1},     {36525, false, 1999, 12, 31},
        {2958465, false, 9999, 12, 31},
    };
    for (const auto& c : cases) {
        int y = 0, m = 0, d = 0;
        const double date = serialToAutomationDate(c.serial, c.date1904);
        ASSERT_TRUE(automationDateToCivil(date, y, m, d)) << c.serial;
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.serial;
        EXPECT_EQ(automationDateToSerial(date, c.date1904), c.serial);
    }
    int y = 0, m = 0, d = 0;
    EXPECT_FALSE(automationDateToCivil(1e12, y, m, d));
    EXPECT_FALSE(automationDateToCivil(NAN, y, m, d));
    ASSERT_TRUE(automationDateToCivil(-1.25, y, m, d));  // before the epoch: days back, time forward
    EXPECT_EQ(d, 29);
    EXPECT_EQ(parseIsoDate("2024-03-05").value_or(0), 45356.0);
    EXPECT_EQ(parseIsoDate("2024-03-05T12:00:00Z").value_or(0), 45356.5);
    EXPECT_FALSE(parseIsoDate("2024-13-05"));
    EXPECT_FALSE(parseIsoDate("05.03.2024"));
}

// A workbook written and read back by the engine.
std::unique_ptr<XlsxWorkbook> reopen(XlsxWorkbook& book) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(book.toBytes(bytes, error)) << error;
    auto again = XlsxWorkbook::fromBytes(bytes, error);
    EXPECT_TRUE(again) << error;
    return again;
}

TEST(XlsxWorkbookTest, NewWorkbookKeepsEveryKindOfValue) {
    auto book = XlsxWorkbook::create();
    ASSERT_EQ(book->sheetCount(), 1);
    XlsxSheet* sheet = book->sheet(0);
    EXPECT_EQ(sheet->name(), "Sheet1");
    EXPECT_EQ(areaName(sheet->usedRange()), "A1");
    std::string error;
    struct Case {
        CellPos pos;
        CellValue put;
        CellValue expected;
    } cases[] = {
        {{2, 2}, CellValue::ofText("hello"), CellValue::ofText("hello")},
        {{2, 3}, CellValue::ofText("中文 😀\ttab\r\n"), CellValue::ofText("中文 😀\ttab\r\n")},
        {{3, 2}, CellValue::ofNumber(12.4), CellValue::ofNumber(12.4)},
        {{3, 3}, CellValue::ofNumber(-1e-300), CellValue::ofNumber(-1e-300)},
        {{4, 2}, CellValue::ofBoolean(true), CellValue::ofBoolean(true)},
        {{4, 3}, CellValue::ofError("#N/A"), CellValue::ofError("#N/A")},
        {{5, 2}, CellValue::ofDate(45356.25), CellValue::ofDate(45356.25)},
        // A typed number in a General cell becomes a number, as entries do.
        {{6, 2}, CellValue::ofText("000123"), CellValue::ofNumber(123)},
        {{6, 3}, CellValue::ofText(" 12"), CellValue::ofText(" 12")},
        {{7, 5}, CellValue::ofText(""), CellValue::empty()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sheet->setValue(c.pos, c.put, error)) << cellName(c.pos) << error;
    }
    ASSERT_TRUE(sheet->setNumberFormat({8, 2}, "@", error));
    ASSERT_TRUE(sheet->setValue({8, 2}, CellValue::ofText("000123"), error));
    EXPECT_TRUE(book->modified());
    auto again = reopen(*book);
    ASSERT_TRUE(again);
    XlsxSheet* read = again->sheet(0);
    for (const auto& c : cases) {
        EXPECT_EQ(read->value(c.pos), c.expected) << cellName(c.pos);
    }
    EXPECT_EQ(read->value({8, 2}), CellValue::ofText("000123"));
    EXPECT_EQ(read->numberFormat({8, 2}), "@");
    EXPECT_EQ(read->numberFormat({5, 2}), "mm-dd-yy");
    EXPECT_EQ(areaName(read->usedRange()), "B2:C8");
    EXPECT_FALSE(again->modified());
}

TEST(XlsxWorkbookTest, WritesMergeIntoExistingRowsInOrder) {
    auto book = XlsxWorkbook::create();
    std::string error;
    XlsxSheet* sheet = book->sheet(0);
    for (uint32_t row : {3u, 5u}) {
        for (uint32_t column : {2u, 4u}) {
            ASSERT_TRUE(sheet->setValue({row, column}, CellValue::ofNumber(row * 10 + column), error));
        }
    }
    auto first = reopen(*book);
    ASSERT_TRUE(first);
    sheet = first->sheet(0);
    // Before, between and after the existing rows and cells; one replaced, one cleared.
    const CellPos added[] = {{1, 1}, {3, 1}, {3, 3}, {3, 9}, {4, 4}, {5, 3}, {9, 1}};
    for (const auto& pos : added) {
        ASSERT_TRUE(sheet->setValue(pos, CellValue::ofText(cellName(pos)), error));
    }
    ASSERT_TRUE(sheet->setValue({5, 4}, CellValue::ofText("replaced"), error));
    ASSERT_TRUE(sheet->setValue({3, 2}, CellValue::empty(), error));
    std::string bytes;
    ASSERT_TRUE(first->toBytes(bytes, error)) << error;
    auto second = XlsxWorkbook::fromBytes(bytes, error);
    ASSERT_TRUE(second) << error;
    XlsxSheet* read = second->sheet(0);
    for (const auto& pos : added) {
        EXPECT_EQ(read->value(pos), CellValue::ofText(cellName(pos)));
    }
    EXPECT_EQ(read->value({5, 4}), CellValue::ofText("replaced"));
    EXPECT_TRUE(read->value({3, 2}).isEmpty());
    EXPECT_EQ(read->value({3, 4}), CellValue::ofNumber(34));
    EXPECT_EQ(read->value({5, 2}), CellValue::ofNumber(52));
    EXPECT_EQ(areaName(read->usedRange()), "A1:I9");
    // Rows and cells stay in ascending order, which spreadsheet programs require.
    ZipPackage package;
    ASSERT_TRUE(package.loadBytes(bytes, error));
    const std::string xml = *package.part("xl/worksheets/sheet1.xml");
    size_t last = 0;
    for (const char* ref : {"\"A1\"", "\"A3\"", "\"C3\"", "\"D3\"", "\"I3\"", "\"D4\"", "\"B5\"",
                            "\"C5\"", "\"D5\"", "\"A9\""}) {
        const size_t at = xml.find(std::string("r=") + ref);
        ASSERT_NE(at, std::string::npos) << ref;
        EXPECT_GT(at, last) << ref;
        last = at;
    }
    EXPECT_NE(xml.find("<dimension ref=\"A1:I9\"/>"), std::string::npos);
}

TEST(XlsxWorkbookTest, RefusesWritesBeyondTheLimits) {
    auto book = XlsxWorkbook::create();
    XlsxSheet* sheet = book->sheet(0);
    std::string error;
    const std::string longest(kMaxCellTextUnits, 'x');
    std::string emoji;
    for (size_t i = 0; i < kMaxCellTextUnits / 2 + 1; ++i) {
        emoji += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    }
    struct Case {
        const char* name;
        CellPos pos;
        CellValue value;
        bool accepted;
    } cases[] = {
        {"last row", {kMaxRows, 1}, CellValue::ofNumber(1), true},
        {"last column", {1, kMaxColumns}, CellValue::ofNumber(1), true},
        {"row past the last", {kMaxRows + 1, 1}, CellValue::ofNumber(1), false},
        {"column past the last", {1, kMaxColumns + 1}, CellValue::ofNumber(1), false},
        {"row 0", {0, 1}, CellValue::ofNumber(1), false},
        {"longest text", {2, 1}, CellValue::ofText(longest), true},
        {"text one longer", {2, 2}, CellValue::ofText(longest + "y"), false},
        {"text over the limit in UTF-16", {2, 3}, CellValue::ofText(emoji), false},
        {"not UTF-8", {2, 4}, CellValue::ofText("\xC3\x28"), false},
        {"not finite", {2, 5}, CellValue::ofNumber(INFINITY), false},
        {"no error value", {2, 6}, CellValue::ofError("#OOPS"), false},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_EQ(sheet->setValue(c.pos, c.value, error), c.accepted) << c.name;
        EXPECT_EQ(error.empty(), c.accepted) << c.name << ": " << error;
        if (!c.accepted && isValidCell(c.pos.row, c.pos.column)) {
            EXPECT_TRUE(sheet->value(c.pos).isEmpty()) << c.name;
        }
    }
    EXPECT_FALSE(sheet->setNumberFormat({kMaxRows + 1, 1}, "@", error));
    auto again = reopen(*book);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sheet(0)->value({2, 1}).text.size(), kMaxCellTextUnits);
    EXPECT_EQ(areaName(again->sheet(0)->usedRange()), "A1:XFD1048576");
}

// The parts of a new workbook with one part replaced, packed again.
std::string withPart(const std::string& name, const std::string& xml) {
    auto book = XlsxWorkbook::create();
    std::string bytes;
    std::string error;
    book->toBytes(bytes, error);
    ZipPackage package;
    package.loadBytes(bytes, error);
    package.setPart(name, xml);
    package.toBytes(bytes, error);
    return bytes;
}

std::string sheetXml(const std::string& data) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           data + "</sheetData></worksheet>";
}

TEST(XlsxWorkbookTest, RefusesDamagedPackages) {
    auto book = XlsxWorkbook::create();
    std::string good;
    std::string error;
    ASSERT_TRUE(book->toBytes(good, error));
    const std::string sheet = "xl/worksheets/sheet1.xml";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text file", "name,value\n1,2\n"},
        {"binary workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')},
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupted data", [&] {
             std::string b = good;
             for (size_t i = 80; i < 90; ++i) {
                 b[i] = static_cast<char>(b[i] ^ 0x55);  // inside the first part's deflated data
             }
             return b;
         }()},
        {"no content types", [&] {
             ZipPackage p;
             p.loadBytes(good, error);
             p.removePart("[Content_Types].xml");
             std::string b;
             p.toBytes(b, error);
             return b;
         }()},
        {"malformed sheet", withPart(sheet, "<worksheet><sheetData><row>")},
        {"sheet without cells", withPart(sheet, "<worksheet><sheetPr/></worksheet>")},
        {"document type", withPart(sheet, "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" + sheetXml(""))},
        {"cell outside the sheet", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"))},
        {"row outside the sheet", withPart(sheet, sheetXml("<row r=\"1048577\"/>"))},
        {"cell of another row", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"A2\"><v>1</v></c></row>"))},
        // Rows and cells come in ascending order, each once (the writer merges by that order).
        {"row twice", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1\"><c><v>2</v></c></row>"))},
        {"two sheetData", withPart(sheet, "<worksheet><sheetData/><sheetData><row r=\"1\"/></sheetData></worksheet>")},
        {"rows out of order", withPart(sheet, sheetXml("<row r=\"3\"/><row r=\"2\"/>"))},
        {"cells out of order", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>"))},
        {"missing shared text", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"))},
        {"bad number", withPart(sheet, sheetXml("<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>"))},
        {"malformed styles", withPart("xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"x\"/>")},
        // A zip64 directory record before the end record that claims petabytes
        // (the reader would allocate them).
        {"oversized zip64 record", [&] {
             std::string b = good;
             const std::string record("PK\x06\x06\xda\x05\x60\x60\x60\x60\x60\x06", 12);
             b.insert(b.rfind("PK\x05\x06"), record);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(XlsxWorkbook::fromBytes(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The zip64 signature's bytes inside a part's name are not a record: the
// package still loads, and loads again once saved.
TEST(XlsxWorkbookTest, SignatureBytesInAPartNameAreNoRecord) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(XlsxWorkbook::create()->toBytes(bytes, error));
    ZipPackage package;
    ASSERT_TRUE(package.loadBytes(bytes, error));
    const std::string name = std::string("xl/media/PK\x06\x06", 13) + "````````.bin";
    package.setPart(name, "x");
    ASSERT_TRUE(package.toBytes(bytes, error));
    ASSERT_NE(bytes.rfind(name), std::string::npos);
    auto book = XlsxWorkbook::fromBytes(bytes, error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->sheet(0)->setValue({1, 1}, CellValue::ofNumber(5), error));
    auto again = reopen(*book);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sheet(0)->value({1, 1}), CellValue::ofNumber(5));
}

TEST(XlsxWorkbookTest, ReadsImplicitPositionsInlineTextAndFormulaResults) {
    const std::string bytes = withPart(
        "xl/worksheets/sheet1.xml",
        sheetXml("<row><c><v>1</v></c><c t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r>"
                 "<rPh><t>reading</t></rPh></is></c></row>"
                 "<row><c t=\"str\"><f>A1&amp;\"x\"</f><v>1x</v></c><c t=\"b\"><v>0</v></c>"
                 "<c t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c t=\"d\"><v>2024-03-05T06:00:00</v></c>"
                 "<c s=\"0\"><v/></c></row>"));
    std::string error;
    auto book = XlsxWorkbook::fromBytes(bytes, error);
    ASSERT_TRUE(book) << error;
    XlsxSheet* sheet = book->sheet(0);
    EXPECT_EQ(sheet->value({1, 1}), CellValue::ofNumber(1));
    EXPECT_EQ(sheet->value({1, 2}), CellValue::ofText("inline"));
    EXPECT_EQ(sheet->value({2, 1}), CellValue::ofText("1x"));
    EXPECT_EQ(sheet->value({2, 2}), CellValue::ofBoolean(false));
    EXPECT_EQ(sheet->value({2, 3}), CellValue::ofError("#DIV/0!"));
    EXPECT_EQ(sheet->value({2, 4}), CellValue::ofNumber(45356.25));
    EXPECT_TRUE(sheet->value({2, 5}).isEmpty());
    EXPECT_EQ(areaName(sheet->usedRange()), "A1:D2");
}

TEST(XlsxWorkbookTest, ReplacingAFormulaDropsTheCalculationChain) {
    auto base = XlsxWorkbook::create();
    std::string bytes;
    std::string error;
    ASSERT_TRUE(base->toBytes(bytes, error));
    ZipPackage package;
    ASSERT_TRUE(package.loadBytes(bytes, error));
    package.setPart("xl/worksheets/sheet1.xml",
                    sheetXml("<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f>"
                             "<v>2</v></c></row><row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/>"
                             "<v>4</v></c></row>"));
    package.setPart("xl/calcChain.xml",
                    "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<c r=\"A1\" i=\"1\"/><c r=\"A2\"/></calcChain>");
    std::string rels = *package.part("xl/_rels/workbook.xml.rels");
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                "2006/relationships/calcChain\" Target=\"calcChain.xml\"/>");
    package.setPart("xl/_rels/workbook.xml.rels", rels);
    std::string types = *package.part("[Content_Types].xml");
    types.insert(types.find("</Types>"),
                 "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
    package.setPart("[Content_Types].xml", types);
    ASSERT_TRUE(package.toBytes(bytes, error));

    auto book = XlsxWorkbook::fromBytes(bytes, error);
    ASSERT_TRUE(book) << error;
    XlsxSheet* sheet = book->sheet(0);
    // The first cell holds the formula the range A1:A3 shares.
    EXPECT_FALSE(sheet->setValue({1, 1}, CellValue::ofNumber(5), error));
    EXPECT_EQ(sheet->value({1, 1}), CellValue::ofNumber(2));
    ASSERT_TRUE(sheet->setValue({2, 1}, CellValue::ofNumber(5), error)) << error;
    auto again = reopen(*book);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sheet(0)->value({2, 1}), CellValue::ofNumber(5));
    ASSERT_TRUE(book->toBytes(bytes, error));
    ASSERT_TRUE(package.loadBytes(bytes, error));
    EXPECT_FALSE(package.has("xl/calcChain.xml"));
    EXPECT_EQ(package.part("xl/_rels/workbook.xml.rels")->find("calcChain"), std::string::npos);
    EXPECT_EQ(package.part("[Content_Types].xml")->find("calcChain"), std::string::npos);
    EXPECT_NE(package.part("xl/worksheets/sheet1.xml")->find("B1*2"), std::string::npos);
}

TEST(XlsxWorkbookTest, AddsSharedTextsAndStylesAWorkbookLacks) {
    ZipPackage package;
    std::string bytes;
    std::string error;
    ASSERT_TRUE(XlsxWorkbook::create()->toBytes(bytes, error));
    ASSERT_TRUE(package.loadBytes(bytes, error));
    package.removePart("xl/sharedStrings.xml");
    package.removePart("xl/styles.xml");
    std::string rels = *package.part("xl/_rels/workbook.xml.rels");
    for (const char* id : {"rId2", "rId3"}) {
        const size_t at = rels.find(std::string("<Relationship Id=\"") + id);
        rels.erase(at, rels.find("/>", at) + 2 - at);
    }
    package.setPart("xl/_rels/workbook.xml.rels", rels);
    ASSERT_TRUE(package.toBytes(bytes, error));
    auto book = XlsxWorkbook::fromBytes(bytes, error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->sheet(0)->setNumberFormat({1, 1}, "@", error));
    ASSERT_TRUE(book->sheet(0)->setValue({1, 1}, CellValue::ofText("007"), error));
    auto again = reopen(*book);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sheet(0)->value({1, 1}), CellValue::ofText("007"));
    EXPECT_EQ(again->sheet(0)->numberFormat({1, 1}), "@");
}

TEST(XlsxWorkbookTest, SavesAtomicallyAndKeepsTheFileMode) {
    orlextest::TempDir dir("office-save");
    const std::string path = dir.file("book.xlsx");
    auto book = XlsxWorkbook::create();
    std::string error;
    ASSERT_TRUE(book->save(path, error)) << error;
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(book->sheet(0)->setValue({1, 1}, CellValue::ofText("v2"), error));
    ASSERT_TRUE(book->save(path, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    auto read = XlsxWorkbook::open(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->sheet(0)->value({1, 1}), CellValue::ofText("v2"));

    // Failed saves leave what was there and no temporary file.
    EXPECT_FALSE(book->save(dir.file("missing/book.xlsx"), error));
    EXPECT_FALSE(book->save(dir.path(), error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(XlsxWorkbook::open(dir.file("none.xlsx"), error));
    EXPECT_NE(error.find("none.xlsx"), std::string::npos);
}

}  // namespace
}  // namespace office
