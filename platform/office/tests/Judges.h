#pragma once

// The judges of the workbook tests: openpyxl (through workbooks.py beside
// this file) and LibreOffice in headless mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/Process.h"
#include "testing/TempDir.h"

namespace officetest {

inline const std::string kScript = std::string(ORLEX_SOURCE_DIR) + "/platform/office/tests/workbooks.py";

inline orlextest::RunResult python(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/python3", kScript};
    argv.insert(argv.end(), args.begin(), args.end());
    orlextest::RunOptions options;
    options.mergeStderr = false;
    return orlextest::run(argv, options);
}

struct Cell {
    std::string kind;
    std::string value;
    std::string format;
    bool operator==(const Cell& o) const {
        if (kind != o.kind || format != o.format) {
            return false;
        }
        // Numbers compare as doubles: the two programs spell them differently.
        return kind == "number" ? std::stod(value) == std::stod(o.value) : value == o.value;
    }
};
using Cells = std::map<std::string, Cell>;  // "Sheet!A1"

inline std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << c.kind << " [" << c.value << "] " << c.format;
}

// What openpyxl reads (cached results for formulas).
inline Cells openpyxlCells(const std::string& path) {
    const auto result = python({"dump", path});
    EXPECT_TRUE(result.ok()) << result.errors;
    Cells cells;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) {
            f.push_back(field);
        }
        if (f.size() == 5) {
            cells[f[0] + "!" + f[1]] = {f[2], f[3], f[4]};
        }
    }
    return cells;
}

// Converts the workbook with LibreOffice: every sheet to CSV (one file per
// sheet, "<name>-<sheet>.csv"), or to another workbook. Returns the output folder.
inline std::string libreOffice(const orlextest::TempDir& dir, const std::string& path,
                        const std::string& to) {
    const std::string out = dir.file("lo-out");
    const std::string filter =
        to == "csv" ? "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
                    : to;
    orlextest::RunOptions options;
    options.timeoutMs = 120000;
    const auto result = orlextest::run(
        {"soffice", "-env:UserInstallation=file://" + dir.file("lo-profile"), "--headless",
         "--norestore", "--convert-to", filter, "--outdir", out, path},
        options);
    EXPECT_TRUE(result.ok()) << result.output;
    return out;
}

inline std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace officetest
