// office macro benchmark: append 1,000 rows of 13 text columns (text format
// "@", as the result workbooks are written) to a workbook of 200 rows and
// save it: through IllusionExcelFile and the workbook server (the program's
// way: four automation calls a cell), and through the engine alone, against
// openpyxl doing the same in the same run. Best of seven runs each; ratio =
// openpyxl's time / ours.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/com/Com.h"
#include "platform/office/XlsxWorkbook.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

namespace {

constexpr uint32_t kRows = 1000;
constexpr uint32_t kColumns = 13;
constexpr int kRuns = 7;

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

double partAppend(const std::string& base, const std::string& out) {
    const auto start = Clock::now();
    std::string error;
    auto copy = office::XlsxWorkbook::open(base, error);  // the Part saves in place: work on a copy
    if (!copy || !copy->save(out, error)) {
        std::printf("copy failed: %s\n", error.c_str());
        return -1;
    }
    const auto copied = Clock::now() - start;
    const auto begin = Clock::now();
    IllusionExcelFile file;
    if (file.OpenWorkbook(out.c_str()) != 1 || file.SelectSheet(1, FALSE) != 1) {
        std::printf("IllusionExcelFile cannot open %s\n", out.c_str());
        return -1;
    }
    const long first = file.UsedRowCount() + file.UsedFirstRow();
    for (long r = first; r < first + static_cast<long>(kRows); ++r) {
        for (long c = 1; c <= static_cast<long>(kColumns); ++c) {
            file.WriteCellText(r, c, CString("R" + std::to_string(r) + "C" + std::to_string(c)));
        }
    }
    file.CloseWorkbook(TRUE);
    (void)copied;
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Registers the office servers in a registry folder of the run's own.
bool registerServers(const std::string& folder) {
    com::CRegistry::Instance().SetFolder(folder);
    void* handle = dlopen(OFFICE_SERVERS_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::printf("%s\n", dlerror());
        return false;
    }
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllRegisterServer"));
    const bool ok = fn != nullptr && fn() == S_OK;
    dlclose(handle);
    return ok;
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
    if (!registerServers(dir.path()) || IllusionExcelFile::AcquireExcelApp() != 1) {
        std::printf("cannot start the workbook server\n");
        return 1;
    }
    double part = 1e9;
    double engine = 1e9;
    double theirs = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const double a = partAppend(base, dir.file("part.xlsx"));
        const double b = engineAppend(base, dir.file("engine.xlsx"));
        const double c = openpyxlAppend(base, dir.file("openpyxl.xlsx"));
        if (a < 0 || b < 0 || c < 0) {
            return 1;
        }
        part = std::min(part, a);
        engine = std::min(engine, b);
        theirs = std::min(theirs, c);
    }
    IllusionExcelFile::ReleaseExcelApp();
    std::printf("append_1000x13_IllusionExcelFile %9.1f ms   openpyxl %9.1f ms   ratio %.2f (goal >= 3)\n",
                part * 1000, theirs * 1000, theirs / part);
    std::printf("append_1000x13_engine            %9.1f ms   openpyxl %9.1f ms   ratio %.2f\n",
                engine * 1000, theirs * 1000, theirs / engine);
    return 0;
}
