// office macro benchmark: append 1,000 rows of 13 text columns (text format
// "@", as the result workbooks are written) to a workbook of 200 rows and
// save it; the workbook engine against openpyxl doing the same in the same
// run. Best of three runs each; ratio = openpyxl's time / ours.

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/office/XlsxWorkbook.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace {

constexpr uint32_t kRows = 1000;
constexpr uint32_t kColumns = 13;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

bool makeBase(const std::string& path) {
    auto book = office::XlsxWorkbook::create();
    office::XlsxSheet* sheet = book->sheet(0);
    std::string error;
    for (uint32_t r = 1; r <= 200; ++r) {
        for (uint32_t c = 1; c <= kColumns; ++c) {
            sheet->setValue({r, c}, office::CellValue::ofText("base " + std::to_string(r * 100 + c)),
                            error);
        }
    }
    return book->save(path, error);
}

double engineAppend(const std::string& base, const std::string& out) {
    const auto start = Clock::now();
    std::string error;
    auto book = office::XlsxWorkbook::open(base, error);
    if (!book) {
        std::printf("open failed: %s\n", error.c_str());
        return -1;
    }
    office::XlsxSheet* sheet = book->sheet(0);
    const uint32_t first = sheet->usedRange().last.row + 1;
    for (uint32_t r = first; r < first + kRows; ++r) {
        for (uint32_t c = 1; c <= kColumns; ++c) {
            sheet->setNumberFormat({r, c}, "@", error);
            sheet->setValue({r, c},
                            office::CellValue::ofText("R" + std::to_string(r) + "C" + std::to_string(c)),
                            error);
        }
    }
    if (!book->save(out, error)) {
        std::printf("save failed: %s\n", error.c_str());
        return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double openpyxlAppend(const std::string& base, const std::string& out) {
    const auto r = orlextest::run({"/usr/bin/python3",
                                   std::string(ORLEX_SOURCE_DIR) + "/platform/office/tests/workbooks.py",
                                   "append", base, std::to_string(kRows), std::to_string(kColumns), out});
    if (!r.ok()) {
        std::printf("openpyxl failed: %s\n", r.output.c_str());
        return -1;
    }
    return std::stod(r.output);
}

}  // namespace

int main() {
    orlextest::TempDir dir("bench-office");
    const std::string base = dir.file("base.xlsx");
    if (!makeBase(base)) {
        std::printf("cannot write the base workbook\n");
        return 1;
    }
    double ours = 1e9;
    double theirs = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const double a = engineAppend(base, dir.file("ours.xlsx"));
        const double b = openpyxlAppend(base, dir.file("openpyxl.xlsx"));
        if (a < 0 || b < 0) {
            return 1;
        }
        ours = std::min(ours, a);
        theirs = std::min(theirs, b);
    }
    std::printf("append_1000x13_engine       %9.1f ms   openpyxl %9.1f ms   ratio %.2f (goal >= 3)\n",
                ours * 1000, theirs * 1000, theirs / ours);
    return 0;
}
