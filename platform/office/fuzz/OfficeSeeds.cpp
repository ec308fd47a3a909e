// Writes the seed corpus of one office fuzz target into the folder argv[1];
// OFFICE_SEEDS_FOR ("package", "parts" or "label") names the target.

#include <string>

#include "platform/office/XlsxWorkbook.h"
#include "testing/SeedWriter.h"

namespace {

std::string sampleWorkbook(bool styled) {
    auto book = office::XlsxWorkbook::create();
    std::string error;
    office::XlsxSheet* sheet = book->sheet(0);
    sheet->setValue({1, 1}, office::CellValue::ofText("UUID"), error);
    sheet->setValue({2, 1}, office::CellValue::ofNumber(12.5), error);
    sheet->setValue({2, 2}, office::CellValue::ofBoolean(true), error);
    sheet->setValue({3, 3}, office::CellValue::ofDate(45356), error);
    if (styled) {
        sheet->setNumberFormat({4, 1}, "@", error);
        sheet->setValue({4, 1}, office::CellValue::ofText("000123"), error);
    }
    std::string bytes;
    book->toBytes(bytes, error);
    return bytes;
}

const char kSheet[] =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<dimension ref=\"A1:C3\"/><sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
    "<c r=\"B1\" s=\"1\"><v>45356</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>in</t></is></c></row>"
    "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" ref=\"A3:A4\" si=\"0\">B1*2</f><v>2</v></c>"
    "<c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row></sheetData>"
    "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";

const char kStrings[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\" "
    "uniqueCount=\"2\"><si><t>plain</t></si><si><r><rPr><b/></rPr><t>rich</t></r>"
    "<rPh><t>ph</t></rPh></si></sst>";

const char kStyles[] =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\">"
    "<alignment horizontal=\"center\"/></xf></cellXfs></styleSheet>";

}  // namespace

int main(int argc, char** argv) {
    const std::string target = OFFICE_SEEDS_FOR;
    return orlextest::seedMain(argc, argv, [&](orlextest::SeedWriter& seeds) {
        if (target == "package") {
            seeds.write("plain.xlsx", sampleWorkbook(false));
            seeds.write("styled.xlsx", sampleWorkbook(true));
        } else if (target == "parts") {
            seeds.write("parts", std::string(kStrings) + std::string("\0\0", 2) + kStyles +
                                     std::string("\0\0", 2) + kSheet);
            seeds.write("sheet-only", std::string("\0\0\0\0", 4) + kSheet);
        } else {
            seeds.write("sample.btw",
                        "# label\nlabel width=62 height=40 printer=\"P\"\n"
                        "text x=3 y=3 size=3.5 bold=1 \"UID: {uid}\"\n"
                        "code128 x=3 y=9 width=56 height=12 text=1 \"{mac}\"\n"
                        "qr x=44 y=22 size=16 \"{sn}/{{x}} \\\"q\\\"\"\n");
        }
    });
}
