#include "prodtest/ResultWorkbook.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "bedrock/Logging.h"
#include "prodtest/SignalRate.h"
#include "prodtest/office/IllusionExcelFile.h"

namespace QCHELPER {

namespace {

std::mutex g_pathLock;
std::string g_ResultWorkbookPath;  // @GuardedBy g_pathLock

// Where the writers put a row: next is the row after the sheet's used range,
// last its last row.
struct RowPosition {
    long first = 0;
    long next = 0;
    long last = 0;
    bool HasLast() const { return last >= first; }
};

RowPosition PositionOf(IllusionExcelFile& sheet) {
    RowPosition p;
    p.first = sheet.UsedFirstRow();
    p.next = p.first + sheet.UsedRowCount();
    p.last = p.next - 1;
    return p;
}

// A used range that could not be read gives no row to write.
bool Usable(const RowPosition& p) {
    if (p.first < 1 || p.next < 1) {
        ORLEX_LOG_ERROR("result workbook: the sheet's used range cannot be read; nothing written");
        return false;
    }
    return true;
}

// The whole-number part of a cell's number, within long.
long WholeNumber(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    double whole = std::trunc(value);
    if (whole >= static_cast<double>(std::numeric_limits<long>::max())) {
        return std::numeric_limits<long>::max() - 1;
    }
    if (whole <= static_cast<double>(std::numeric_limits<long>::min())) {
        return std::numeric_limits<long>::min();
    }
    return static_cast<long>(whole);
}

void WriteCheckColumns(IllusionExcelFile& sheet, long row, const CheckRow& r) {
    const std::string* columns[] = {&r.mac,
                                    &r.uid,
                                    &r.cmei,
                                    &r.deviceKey,
                                    &r.ptz,
                                    &r.broadcast,
                                    &r.listen,
                                    &r.versionSoftWare,
                                    &r.versionHardWare,
                                    &r.signal,
                                    &r.sdCard,
                                    &r.versionTester};
    long column = 2;
    for (const std::string* text : columns) {
        sheet.WriteCellText(row, column++, *text);
    }
}

}  // namespace

std::string GetResultWorkbookPath() {
    std::lock_guard<std::mutex> lock(g_pathLock);
    return g_ResultWorkbookPath;
}

void SetResultWorkbookPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_ResultWorkbookPath = path;
}

bool WriteResultSheet(const std::string& path,
                      const std::function<void(IllusionExcelFile&)>& write) {
    IllusionExcelFile::AcquireExcelApp();
    bool opened = false;
    {
        IllusionExcelFile workbook;
        if (workbook.OpenWorkbook(path.c_str())) {
            opened = true;
            if (workbook.SelectSheet(1, FALSE)) {
                write(workbook);
            } else {
                ORLEX_LOG_WARNING("result workbook " << path << " has no first sheet");
            }
            workbook.CloseWorkbook(TRUE);
        }
    }
    IllusionExcelFile::ReleaseExcelApp();
    return opened;
}

void WriteBandwidthRow(IllusionExcelFile& sheet, const std::string& mac, const std::string& signal,
                       unsigned limit) {
    RowPosition p = PositionOf(sheet);
    if (!Usable(p)) {
        return;
    }
    if (p.HasLast() && sheet.ReadCellText(p.last, 1).str() == mac) {
        // The same unit measured again: only a rate that reaches the limit replaces its row.
        if (SignalRateReaches(signal, limit)) {
            sheet.WriteCellText(p.last, 1, mac);
            sheet.WriteCellText(p.last, 2, signal);
        }
        return;
    }
    sheet.WriteCellText(p.next, 1, mac);
    sheet.WriteCellText(p.next, 2, signal);
}

void WriteCheckRow(IllusionExcelFile& sheet, const CheckRow& row) {
    RowPosition p = PositionOf(sheet);
    if (!Usable(p)) {
        return;
    }
    long number = 1;
    std::string previousMac;
    if (p.HasLast()) {
        number = WholeNumber(sheet.ReadCellNumber(p.last, 1));
        previousMac = sheet.ReadCellText(p.last, 2).str();
    }
    if (p.HasLast() && previousMac == row.mac) {
        WriteCheckColumns(sheet, p.last, row);  // the same unit again: its number stays
        return;
    }
    sheet.WriteCellNumber(p.next, 1, number + 1);
    WriteCheckColumns(sheet, p.next, row);
}

}  // namespace QCHELPER
