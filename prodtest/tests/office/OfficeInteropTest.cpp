// The workbook and label Parts against the judges: workbooks made by openpyxl
// (and recalculated by LibreOffice) read through IllusionExcelFile cell by
// cell; workbooks IllusionExcelFile wrote read by openpyxl and LibreOffice,
// with the formatting of the sheets it did not touch still there; a label
// printed by PrintBarTenderLabel to a private CUPS queue, its texts and
// barcodes read back from the printed job.

#include <gtest/gtest.h>

#include <cmath>

#include "CorvalaOfficeFixture.h"
#include "bedrock/CodePage.h"
#include "platform/office/tests/Judges.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "prodtest/office/PrintBarTenderLabel.h"
#include "testing/CupsQueue.h"
#include "testing/Files.h"
#include "testing/PdfPages.h"

namespace {

using officetest::Cell;
using officetest::Cells;

// The text ReadCellText gives for what openpyxl read.
std::string partText(const Cell& cell) {
    if (cell.kind == "text") {
        std::string text;
        for (size_t i = 0; i < cell.value.size(); ++i) {
            const char c = cell.value[i];
            if (c == '\\' && i + 1 < cell.value.size()) {
                const char next = cell.value[++i];
                text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            } else {
                text += c;
            }
        }
        return text;
    }
    if (cell.kind == "number") {
        char text[64];
        std::snprintf(text, sizeof text, "%0.0f", std::stod(cell.value));
        return text;
    }
    if (cell.kind == "date") {
        return cell.value.substr(0, 10);
    }
    return "";  // booleans
}

// Row and column of "B7".
std::pair<long, long> position(const std::string& ref) {
    long column = 0;
    size_t i = 0;
    for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i) {
        column = column * 26 + (ref[i] - 'A' + 1);
    }
    return {std::stol(ref.substr(i)), column};
}

class CorvalaOfficeInteropTest : public corvalatest::CorvalaOfficeTest {
protected:
    void SetUp() override {
        CorvalaOfficeTest::SetUp();
        ASSERT_EQ(IllusionExcelFile::AcquireExcelApp(), 1);
        sample = dir.file("sample.xlsx");
        const auto made = officetest::python({"sample", sample});
        ASSERT_TRUE(made.ok()) << made.errors;
    }
    void TearDown() override {
        IllusionExcelFile::ReleaseExcelApp();
        CorvalaOfficeTest::TearDown();
    }

    // Reads every cell openpyxl sees on the sheets named through
    // IllusionExcelFile, without and with preload.
    void expectSameTexts(const std::string& path) {
        const Cells cells = officetest::openpyxlCells(path);
        ASSERT_FALSE(cells.empty());
        const char* sheets[] = {"Data", "Styled", "Offset"};
        for (long index = 1; index <= 3; ++index) {
            for (BOOL preload : {FALSE, TRUE}) {
                IllusionExcelFile file;
                ASSERT_EQ(file.OpenWorkbook(path.c_str()), 1);
                ASSERT_EQ(file.SelectSheet(index, preload), 1);
                const long first = file.UsedFirstRow();
                for (const auto& [key, cell] : cells) {
                    if (key.rfind(std::string(sheets[index - 1]) + "!", 0) != 0) {
                        continue;
                    }
                    auto [row, column] = position(key.substr(key.find('!') + 1));
                    if (preload) {
                        row -= first - 1;
                        column -= index == 3 ? 1 : 0;  // Offset's used range starts in column B
                    }
                    EXPECT_EQ(std::string(file.ReadCellText(row, column).GetString()), partText(cell))
                        << key << (preload ? " preloaded" : "");
                }
                file.CloseWorkbook(FALSE);
            }
        }
    }

    orlextest::TempDir dir{"corvala-office"};
    std::string sample;
};

TEST_F(CorvalaOfficeInteropTest, ReadsWorkbooksOfOpenpyxlAndLibreOfficeCellByCell) {
    expectSameTexts(sample);
    // LibreOffice's copy has the formulas' cached results.
    const std::string copy = officetest::libreOffice(dir, sample, "xlsx") + "/sample.xlsx";
    expectSameTexts(copy);
    IllusionExcelFile file;
    ASSERT_EQ(file.OpenWorkbook(copy.c_str()), 1);
    ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
    EXPECT_EQ(file.ReadCellText(3, 3), CString("25"));  // =B2*2 with B2 = 12.4
    EXPECT_EQ(file.ReadCellNumber(3, 3), 24.8);
    EXPECT_EQ(file.ReadCellText(4, 4), CString("UUID-000123"));
}

TEST_F(CorvalaOfficeInteropTest, OpenpyxlAndLibreOfficeReadWhatThePartWrote) {
    const auto styledBefore = officetest::python({"styled", sample});
    ASSERT_TRUE(styledBefore.ok()) << styledBefore.errors;
    IllusionExcelFile file;
    ASSERT_EQ(file.OpenWorkbook(sample.c_str()), 1);
    ASSERT_EQ(file.SelectSheet(1, FALSE), 1);
    const long next = file.UsedRowCount() + file.UsedFirstRow();
    ASSERT_EQ(next, 5);
    file.WriteCellText(next, 1, "000123");
    file.WriteCellText(next, 2, "AA-BB-CC-00-11-22");
    file.WriteCellNumber(next, 3, 98);
    file.CloseWorkbook(TRUE);

    const Cells after = officetest::openpyxlCells(sample);
    EXPECT_EQ(after.at("Data!A5").value, "000123");
    EXPECT_EQ(after.at("Data!A5").format, "@");
    EXPECT_EQ(after.at("Data!B5").value, "AA-BB-CC-00-11-22");
    EXPECT_EQ(after.at("Data!C5").kind, "number");
    EXPECT_EQ(after.at("Data!C5").format, "General");
    EXPECT_EQ(after.at("Data!B2").value, "12.4");  // what was there stays
    const auto dims = officetest::python({"dims", sample});
    EXPECT_NE(dims.output.find("Data\tA1:F5\n"), std::string::npos) << dims.output;
    const auto styledAfter = officetest::python({"styled", sample});
    EXPECT_EQ(styledAfter.output, styledBefore.output);

    const std::string csv = orlextest::readText(officetest::libreOffice(dir, sample, "csv") +
                                                "/sample-Data.csv");
    EXPECT_NE(csv.find("000123,AA-BB-CC-00-11-22,98"), std::string::npos) << csv;
}

TEST_F(CorvalaOfficeInteropTest, PrintsALabelToACupsQueue) {
    orlextest::CupsQueue cups("labels");
    if (!cups.ok()) {
        GTEST_SKIP() << "no private CUPS queue here (" << cups.error() << ")";
    }
    ::setenv("CUPS_SERVER", cups.server().c_str(), 1);
    orlextest::writeFile(dir.file("office.ini"), std::string_view("[label]\nprinter=labels\n"));
    ::setenv("ORLEX_OFFICE_CONFIG", dir.file("office.ini").c_str(), 1);
    const std::string format = dir.file("unit.btw");
    orlextest::writeFile(format, std::string_view("label width=70 height=45\n"
                                                  "text x=3 y=2 size=3.5 \"UID: {uid}\"\n"
                                                  "text x=3 y=7 size=3 \"CMEI {cmei}\"\n"
                                                  "code128 x=3 y=12 width=64 height=14 text=1 \"{mac}\"\n"
                                                  "qr x=3 y=28 size=16 \"{sn}\"\n"));
    const LabelFields fields = {{"uid", "QEL0123456789"}, {"mac", "AA-BB-CC-00-11-22"},
                                {"cmei", "111122223333444"}, {"sn", "SN-2024-0042"}};
    ASSERT_TRUE(PrintBarTenderLabel(format.c_str(), &fields, 1, false))
        << ORLEX::fromAnsi(GetLabelErrorText());
    const auto jobs = cups.waitForJobs(1);
    ::unsetenv("CUPS_SERVER");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(cups.copiesOf(jobs[0]), 1);
    const std::string text = orlextest::pdfText(jobs[0]);
    EXPECT_NE(text.find("UID: QEL0123456789"), std::string::npos) << text;
    EXPECT_NE(text.find("CMEI 111122223333444"), std::string::npos) << text;
    const std::string codes = orlextest::pdfBarcodes(jobs[0], "corvala-label.png");
    EXPECT_NE(codes.find("CODE-128:AA-BB-CC-00-11-22"), std::string::npos) << codes;
    EXPECT_NE(codes.find("QR-Code:SN-2024-0042"), std::string::npos) << codes;
}

}  // namespace
