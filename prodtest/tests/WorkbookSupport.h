#pragma once

// Result workbooks in Corvala's tests: the office servers registered for the
// test in a private COM registry (as the program's installation does), and
// workbooks made and read with openpyxl.

#include <string>
#include <vector>

#include "platform/office/tests/Judges.h"
#include "testing/TempDir.h"

namespace corvalatest {

// For its lifetime: "Excel.Application" and "BarTender.Application"
// registered in a private registry, COM initialised on this thread.
class OfficeRegistration {
public:
    OfficeRegistration();
    ~OfficeRegistration();
    OfficeRegistration(const OfficeRegistration&) = delete;
    OfficeRegistration& operator=(const OfficeRegistration&) = delete;
    bool ok() const { return m_ok; }

private:
    orlextest::TempDir m_registry{"corvala-com"};
    bool m_ok = false;
};

// Makes a workbook at path with openpyxl: sheet "Results", heading in row 1.
void MakeWorkbook(const std::string& path, const std::vector<std::string>& heading);
// The first columns of a row of sheet "Results" as openpyxl read them ("" when empty).
std::vector<std::string> RowTexts(const officetest::Cells& cells, int row, int columns);

}  // namespace corvalatest
