#pragma once

// The verification workbook: one row per unit of an order with its UUID,
// CMEI and device key. Loaded into g_Ver3in1Records, it lets the scanner
// chain fill the CMEI and key boxes from a scanned UUID. The sheet and the
// three columns are settings ([configuration] verifyExcelSheet,
// verifyExcelColUUID, verifyExcelColCMEI, verifyExcelColKey). UI thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

class IllusionExcelFile;

namespace QCHELPER {
namespace VERIFYSYSTEM {

// One unit's identifiers in the ANSI code page, zero-filled; each field
// keeps a terminating zero (at most 39, 39 and 79 bytes of text).
struct Ver3in1 {
    char uuid[40];
    char cmei[40];
    char key[80];
};
static_assert(sizeof(Ver3in1) == 160, "three fields of 40, 40 and 80 bytes");

}  // namespace VERIFYSYSTEM

using Ver3in1Ptr = std::shared_ptr<const VERIFYSYSTEM::Ver3in1>;

// The sheet and columns of a load (1-based, as the settings give them).
struct VerifyWorkbookLayout {
    long sheet = 0;
    long columnUuid = 0;
    long columnCmei = 0;
    long columnKey = 0;
    // The settings' values (0 when missing or no number).
    static VerifyWorkbookLayout FromSettings();
};

struct VerifyWorkbookLoad {
    // The sheet or a column number is 0 or outside the workbook: nothing was loaded.
    bool badLayout = false;
    // UUIDs met again after their first row, in row order (the first row wins).
    std::vector<std::string> duplicates;
};

// Clears g_Ver3in1Records and fills it from the workbook at path: every
// row of the sheet's used range whose UUID has more than 8 characters.
// Acquires and releases the Excel application; the workbook is closed
// unsaved. A workbook that cannot be opened leaves the map empty.
VerifyWorkbookLoad LoadVer3in1Records(const std::string& path, const VerifyWorkbookLayout& layout);

// The record of the UUID (exact text); empty when the text is empty or unknown.
Ver3in1Ptr FindVer3in1Record(const std::string& uuid);

}  // namespace QCHELPER

// The records of the last loaded verification workbook, by UUID (UI text).
extern std::map<std::string, QCHELPER::Ver3in1Ptr> g_Ver3in1Records;
// The workbook object of the loads.
extern IllusionExcelFile g_VerifyWorkbook;
