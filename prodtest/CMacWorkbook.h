#pragma once

// The MAC list workbook: one row (MAC address, UUID) per unit, appended
// after the used range of sheet 1. The page remembers the chosen workbook
// in g_MacWorkbookPath across its openings and holds the Excel application
// while a path is remembered. UI thread.

#include <string>

class IllusionExcelFile;

namespace QCHELPER {

enum class MacRowResult {
    Written,          // the row is in the saved workbook
    SheetUnreadable,  // sheet 1 could not be read: nothing written, the workbook saved
    OpenFailed,       // the workbook could neither be opened nor created
};

// Appends the row to the workbook at path (a new workbook when no file is
// there) and saves it. The Excel application must be held.
MacRowResult AppendMacWorkbookRow(const std::string& path, const std::string& mac,
                                  const std::string& uuid);

}  // namespace QCHELPER

// The MAC list workbook chosen with "自动保存MAC" (1120); empty: none.
extern std::string g_MacWorkbookPath;
// The workbook object of the appends.
extern IllusionExcelFile g_MacWorkbook;
