#include "WorkbookSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/com/Com.h"
#include "platform/office/tests/OfficeServerFixture.h"
#include "testing/Process.h"

namespace corvalatest {

OfficeRegistration::OfficeRegistration() {
    com::CRegistry::Instance().SetFolder(m_registry.path());
    ::setenv("ORLEX_OFFICE_CONFIG", m_registry.file("office.ini").c_str(), 1);
    m_ok = SUCCEEDED(CoInitialize(nullptr)) &&
           officetest::CallServerExport("DllRegisterServer") == S_OK;
}

OfficeRegistration::~OfficeRegistration() {
    CoUninitialize();
    com::CRegistry::Instance().SetFolder("");
}

void MakeWorkbook(const std::string& path, const std::vector<std::string>& heading) {
    const std::string script =
        "import openpyxl, sys\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Results'\n"
        "for i, t in enumerate(sys.argv[2:]):\n"
        "    ws.cell(row=1, column=i + 1, value=t)\n"
        "wb.save(sys.argv[1])\n";
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", script, path};
    argv.insert(argv.end(), heading.begin(), heading.end());
    orlextest::RunResult made = orlextest::run(argv);
    EXPECT_TRUE(made.ok()) << made.output;
}

std::vector<std::string> RowTexts(const officetest::Cells& cells, int row, int columns) {
    std::vector<std::string> out;
    for (int c = 0; c < columns; ++c) {
        std::string ref =
            "Results!" + std::string(1, static_cast<char>('A' + c)) + std::to_string(row);
        auto found = cells.find(ref);
        out.push_back(found == cells.end() ? "" : found->second.value);
    }
    return out;
}

}  // namespace corvalatest
