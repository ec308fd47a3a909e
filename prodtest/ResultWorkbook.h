#pragma once

// The result workbook of the configuration page: the Excel workbook the
// operator chooses with "保存结果" (1117), whose first sheet gets one row per
// unit. Two writers: the Wi-Fi row (MAC, measured rate) after a measurement
// by hand, the check row (number, identifiers, verdicts, versions, rate) at
// the end of the automatic check. A unit tested again right after itself
// replaces its own row. Rows go after the sheet's used range.
//
// Threads: the path is set on the UI thread and read by both writers (the
// Wi-Fi writer on the UI thread, the check writer on the check's worker);
// the workbook calls run on the caller's thread (IllusionExcelFile).

#include <functional>
#include <string>

#include "prodtest/CheckState.h"

class IllusionExcelFile;

namespace QCHELPER {

// The result workbook path (g_ResultWorkbookPath): empty while none is
// chosen; the writers do nothing then. Any thread.
std::string GetResultWorkbookPath();
void SetResultWorkbookPath(const std::string& path);

// Columns 2 to 13 of a check row (texts; column 1 is the running number).
struct CheckRow {
    std::string mac;              // 2: box 1011
    std::string uid;              // 3: box 1010
    std::string cmei;             // 4: box 1040
    std::string deviceKey;        // 5: box 1043
    std::string ptz;              // 6: verdict texts (CheckStateText)
    std::string broadcast;        // 7
    std::string listen;           // 8
    std::string versionSoftWare;  // 9: the expected texts of the settings
    std::string versionHardWare;  // 10
    std::string signal;           // 11: box 1047
    std::string sdCard;           // 12: verdict text
    std::string versionTester;    // 13
};

// What the automatic check hands to the check writer: its verdicts
// (CheckState values, IGNORE for items not run) and the settings' texts.
struct CheckRowVerdicts {
    int ptz = IGNORE;
    int broadcast = IGNORE;
    int listen = IGNORE;
    int sdCard = IGNORE;
    std::string versionSoftWare;
    std::string versionHardWare;
    std::string versionTester;
};

// Opens the workbook at path (Excel held for the call), runs write on its
// selected first sheet and closes it with saving. False when the workbook
// could not be opened: nothing is written and the caller reports it. A
// workbook without a first sheet is closed (saved) with nothing written.
bool WriteResultSheet(const std::string& path,
                      const std::function<void(IllusionExcelFile&)>& write);

// The Wi-Fi row on the selected sheet: after the used range, or over the last
// row when that row holds the same MAC and the new rate ("12.5 Mbits/sec":
// the number before the first blank) is at least limit; a lower one leaves
// the row as it was.
void WriteBandwidthRow(IllusionExcelFile& sheet, const std::string& mac, const std::string& signal,
                       unsigned limit);
// The check row on the selected sheet: over the last row when that row holds
// the same MAC (its number stays), else after the used range numbered one
// above the last row's number (a heading counts as 0).
void WriteCheckRow(IllusionExcelFile& sheet, const CheckRow& row);

}  // namespace QCHELPER
