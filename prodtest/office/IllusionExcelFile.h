#pragma once

// Corvala's access to Excel workbooks: the automation server "Excel.Application"
// driven by DISPID through COleDispatchDriver. One Excel instance serves
// every IllusionExcelFile of the process; AcquireExcelApp and
// ReleaseExcelApp count its users (atomically: the configuration page's UI
// thread and the automatic-check worker both use it, never at the same
// moment). Each object has at most one workbook open.
//
// Calling order: AcquireExcelApp; OpenWorkbook; SelectSheet; reads and
// writes; CloseWorkbook (with save when something was written);
// ReleaseExcelApp. Rows and columns are 1-based sheet coordinates.

#include "platform/com/COleDispatchDriver.h"
#include "platform/com/COleSafeArray.h"
#include "platform/mfc/CString.h"

class IllusionExcelFile {
public:
    // Empty path, empty drivers, not preloaded, empty cache.
    IllusionExcelFile();
    // CloseWorkbook without saving, then frees the cache and the drivers.
    virtual ~IllusionExcelFile();
    IllusionExcelFile(const IllusionExcelFile&) = delete;
    IllusionExcelFile& operator=(const IllusionExcelFile&) = delete;

    // 1 when Excel is available (started now or already running for another
    // user); 0 when it cannot be started (after the message box
    // "创建Excel服务失败,你可能没有安装EXCEL，请检查!").
    static int AcquireExcelApp();
    // Drops one reference; the last one quits Excel. Returns the references
    // left (0 when none were held or after the last).
    static int ReleaseExcelApp();

    // Opens the workbook file, closing this object's previous one without
    // saving. A path that names no file gives a new workbook, saved there by
    // CloseWorkbook(TRUE). An existing file that cannot be opened (damaged,
    // binary .xls, unreadable) is an error and is never replaced. 1 when a
    // workbook is open afterwards, else 0.
    int OpenWorkbook(const CString& path);
    // Closes the workbook, saving it first when save is set.
    void CloseWorkbook(BOOL save);
    // Saves the workbook under path (an existing file is replaced).
    void SaveAs(const CString& path);
    // Selects the sheet with the 1-based index, caching its used range's
    // values when preload is set. 1 on success, 0 when the sheet does not exist.
    int SelectSheet(long index, BOOL preload);
    // Rows of the selected sheet's used range, and the sheet row of its
    // first row (0 when they cannot be read). The next free row is their sum.
    long UsedRowCount();
    long UsedFirstRow();
    // The cell's value as text: a text as it is, a number rounded to a whole
    // number ("%0.0f"), a date as "YYYY-MM-DD", anything else empty. With
    // preload, (row, column) count from the used range's first cell.
    CString ReadCellText(long row, long column);
    // The cell's number; 0.0 for a cell that holds none.
    double ReadCellNumber(long row, long column);
    // Stores text as text (number format "@", so leading zeros stay).
    void WriteCellText(long row, long column, const CString& text);
    // Stores the number, the number format untouched.
    void WriteCellNumber(long row, long column, long value);
    // Caches the selected sheet's used-range values (called by SelectSheet).
    void PreloadSheet();

private:
    // The value of a cell from the cache or from the sheet.
    COleVariant CellValue(long row, long column);
    // Sheet.UsedRange (the caller owns the reference).
    LPDISPATCH UsedRange();
    // Sheet.Range("A1").Offset(row - 1, column - 1): the cell to write.
    LPDISPATCH CellToWrite(long row, long column);
    void ReleaseDrivers();

    CString m_path;
    COleDispatchDriver m_workbooks;
    COleDispatchDriver m_workbook;
    COleDispatchDriver m_worksheets;
    COleDispatchDriver m_sheet;
    COleDispatchDriver m_cells;
    BOOL m_preloaded = FALSE;
    COleSafeArray m_cache;
};
