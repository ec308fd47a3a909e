#include "prodtest/office/IllusionExcelFile.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "platform/com/ComApi.h"
#include "platform/mfc/CPrompter.h"
#include "platform/office/OfficeServerIds.h"

namespace {

using namespace office::excel;  // the DISPIDs of the workbook server's members

// The process-wide application driver.
struct ExcelAppDriver {
    std::atomic<int> references{0};
    bool comWasInitialised = false;  // CoInitializeEx said S_FALSE (or failed)
    COleDispatchDriver application;
};

ExcelAppDriver& AppDriver() {
    return *ORLEX::Singleton<ExcelAppDriver>::instance();
}

// The missing-argument value of every optional argument.
const VARIANT& Missing() {
    static const VARIANT missing = com::MissingArgument();
    return missing;
}

CString ErrorText(const CException& e) {
    CString text = e.ErrorText();
    return text.GetLength() > 1024 ? text.Left(1024) : text;
}

bool FileExists(const CString& path, bool* isFolder = nullptr) {
    struct stat st {};
    if (::stat(path.GetString(), &st) != 0) {
        return false;
    }
    if (isFolder != nullptr) {
        *isFolder = S_ISDIR(st.st_mode);
    }
    return true;
}

}  // namespace

IllusionExcelFile::IllusionExcelFile() = default;

IllusionExcelFile::~IllusionExcelFile() {
    CloseWorkbook(FALSE);
    m_cache.Clear();
    ReleaseDrivers();
}

int IllusionExcelFile::AcquireExcelApp() {
    ExcelAppDriver& driver = AppDriver();
    if (driver.references > 0) {
        ++driver.references;
        return 1;
    }
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    driver.comWasInitialised = hr != S_OK;
    COleException error;
    if (!driver.application.CreateDispatch("Excel.Application", &error)) {
        ORLEX_LOG_ERROR("Excel.Application: " << com::ErrorText(error.m_sc));
        AfxMessageBox("创建Excel服务失败,你可能没有安装EXCEL，请检查!");
        return 0;
    }
    try {
        driver.application.SetProperty(kDisplayAlerts, VT_BOOL, false);
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel DisplayAlerts: " << ErrorText(e).GetString());
    }
    ++driver.references;
    return 1;
}

int IllusionExcelFile::ReleaseExcelApp() {
    ExcelAppDriver& driver = AppDriver();
    if (driver.references == 0) {
        return 0;
    }
    const int left = --driver.references;
    if (left > 0) {
        return left;
    }
    try {
        driver.application.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel Quit: " << ErrorText(e).GetString());
    }
    driver.application.ReleaseDispatch();
    if (!driver.comWasInitialised) {
        CoUninitialize();
    }
    return 0;
}

int IllusionExcelFile::OpenWorkbook(const CString& path) {
    CloseWorkbook(FALSE);
    try {
        LPDISPATCH workbooks = nullptr;
        AppDriver().application.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH,
                                              &workbooks, nullptr);
        m_workbooks.AttachDispatch(workbooks);
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("Excel Workbooks: " << ErrorText(e).GetString());
        return 0;
    }
    LPDISPATCH workbook = nullptr;
    try {
        static const BYTE parms[] = VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
            VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
                VTS_VARIANT VTS_VARIANT VTS_VARIANT;
        const COleVariant readOnly(static_cast<short>(0));
        m_workbooks.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &workbook, parms, path,
                                 &Missing(), &readOnly, &Missing(), &Missing(), &Missing(),
                                 &Missing(), &Missing(), &Missing(), &Missing(), &Missing(),
                                 &Missing(), &Missing(), &Missing(), &Missing());
    } catch (const CException& e) {
        ORLEX_LOG_DEBUG("Excel Open " << path.GetString() << ": " << ErrorText(e).GetString());
        // A file that is there but cannot be opened stays as it is: a new
        // workbook saved over it would destroy it.
        if (FileExists(path)) {
            ORLEX_LOG_ERROR("cannot open the workbook " << path.GetString() << ": "
                                                        << ErrorText(e).GetString());
            m_workbooks.ReleaseDispatch();
            return 0;
        }
        try {
            static const BYTE parms[] = VTS_VARIANT;
            m_workbooks.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &workbook, parms,
                                     &Missing());
        } catch (const CException& added) {
            ORLEX_LOG_ERROR("Excel Add: " << ErrorText(added).GetString());
            workbook = nullptr;
        }
    }
    if (workbook == nullptr) {
        m_workbooks.ReleaseDispatch();
        return 0;
    }
    m_workbook.AttachDispatch(workbook);
    try {
        LPDISPATCH worksheets = nullptr;
        m_workbook.InvokeHelper(kWorksheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &worksheets,
                                nullptr);
        m_worksheets.AttachDispatch(worksheets);
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("Excel Worksheets: " << ErrorText(e).GetString());
    }
    m_path = path;
    return 1;
}

void IllusionExcelFile::CloseWorkbook(BOOL save) {
    if (!m_path.IsEmpty()) {
        try {
            bool isFolder = false;
            static const BYTE closeParms[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT;
            const COleVariant path(m_path);
            if (save && (!FileExists(m_path, &isFolder) || isFolder)) {
                SaveAs(m_path);
                m_workbooks.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
            } else if (save) {
                m_workbook.InvokeHelper(kSave, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
                const COleVariant saveChanges(static_cast<short>(1));
                m_workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, closeParms,
                                        &saveChanges, &path, &Missing());
                m_workbooks.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
            } else {
                const COleVariant saveChanges(static_cast<short>(0));
                m_workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, closeParms,
                                        &saveChanges, &path, &Missing());
                m_workbooks.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
            }
        } catch (const CException& e) {
            ORLEX_LOG_ERROR("closing the workbook " << m_path.GetString() << ": "
                                                    << ErrorText(e).GetString());
        }
        m_path.Empty();
    }
    ReleaseDrivers();
}

void IllusionExcelFile::ReleaseDrivers() {
    m_worksheets.ReleaseDispatch();
    m_sheet.ReleaseDispatch();
    m_cells.ReleaseDispatch();
    m_workbook.ReleaseDispatch();
    m_workbooks.ReleaseDispatch();
}

void IllusionExcelFile::SaveAs(const CString& path) {
    try {
        static const BYTE parms[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
            VTS_VARIANT VTS_I4 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
        const COleVariant filename(path);
        m_workbook.InvokeHelper(kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, &filename,
                                &Missing(), &Missing(), &Missing(), &Missing(), &Missing(), 0L,
                                &Missing(), &Missing(), &Missing(), &Missing(), &Missing());
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("saving the workbook as " << path.GetString() << ": "
                                                  << ErrorText(e).GetString());
    }
}

int IllusionExcelFile::SelectSheet(long index, BOOL preload) {
    m_cells.ReleaseDispatch();
    m_sheet.ReleaseDispatch();
    m_preloaded = FALSE;
    m_cache.Clear();  // never values of the sheet selected before
    try {
        static const BYTE parms[] = VTS_I4;
        LPDISPATCH sheet = nullptr;
        m_worksheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &sheet, parms, index);
        if (sheet == nullptr) {
            return 0;
        }
        m_sheet.AttachDispatch(sheet);
        LPDISPATCH cells = nullptr;
        m_sheet.InvokeHelper(kCells, DISPATCH_PROPERTYGET, VT_DISPATCH, &cells, nullptr);
        m_cells.AttachDispatch(cells);
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel sheet " << index << ": " << ErrorText(e).GetString());
        m_sheet.ReleaseDispatch();
        return 0;
    }
    if (preload) {
        PreloadSheet();
        m_preloaded = TRUE;
    }
    return 1;
}

LPDISPATCH IllusionExcelFile::UsedRange() {
    LPDISPATCH used = nullptr;
    m_sheet.InvokeHelper(kUsedRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &used, nullptr);
    return used;
}

void IllusionExcelFile::PreloadSheet() {
    m_cache.Clear();
    try {
        COleDispatchDriver range(UsedRange());
        COleVariant values;
        range.GetProperty(kValue2, VT_VARIANT, &values);
        if (values.vt == (VT_ARRAY | VT_VARIANT)) {
            m_cache.Attach(values);
        } else {
            // A used range of one cell gives a value, not an array: cache it
            // as the array of that one cell.
            SAFEARRAYBOUND bounds[2] = {{1, 1}, {1, 1}};
            m_cache.Create(VT_VARIANT, 2, bounds);
            const long at[2] = {1, 1};
            m_cache.PutElement(at, &values);
        }
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel used range: " << ErrorText(e).GetString());
        m_cache.Clear();
    }
}

long IllusionExcelFile::UsedRowCount() {
    try {
        COleDispatchDriver range(UsedRange());
        LPDISPATCH rows = nullptr;
        range.InvokeHelper(kRows, DISPATCH_PROPERTYGET, VT_DISPATCH, &rows, nullptr);
        COleDispatchDriver rowRange(rows);
        long count = 0;
        rowRange.GetProperty(kCount, VT_I4, &count);
        return count;
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel used rows: " << ErrorText(e).GetString());
        return 0;
    }
}

long IllusionExcelFile::UsedFirstRow() {
    try {
        COleDispatchDriver range(UsedRange());
        long row = 0;
        range.GetProperty(kRow, VT_I4, &row);
        return row;
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel used range row: " << ErrorText(e).GetString());
        return 0;
    }
}

COleVariant IllusionExcelFile::CellValue(long row, long column) {
    COleVariant value;
    if (m_preloaded) {
        if (!m_cache.IsArray()) {
            return value;
        }
        long rows = 0;
        long columns = 0;
        m_cache.GetUBound(1, &rows);
        m_cache.GetUBound(2, &columns);
        if (row < 1 || column < 1 || row > rows || column > columns) {
            return value;
        }
        const long at[2] = {row, column};
        VARIANT element;
        VariantInit(&element);
        m_cache.GetElement(at, &element);
        value.Attach(element);
        return value;
    }
    try {
        static const BYTE parms[] = VTS_I4 VTS_I4;
        LPDISPATCH cell = nullptr;
        m_cells.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &cell, parms, row, column);
        COleDispatchDriver item(cell);
        item.GetProperty(kValue2, VT_VARIANT, &value);
    } catch (const CException& e) {
        ORLEX_LOG_WARNING("Excel cell (" << row << ", " << column << "): "
                                         << ErrorText(e).GetString());
        value.Clear();
    }
    return value;
}

CString IllusionExcelFile::ReadCellText(long row, long column) {
    const COleVariant value = CellValue(row, column);
    CString text;
    switch (value.vt) {
        case VT_BSTR:
            text = com::StringFromBstr(value.bstrVal);
            break;
        case VT_INT:
            text.Format("%d", value.intVal);
            break;
        case VT_R8:
            text.Format("%0.0f", value.dblVal);
            break;
        case VT_DATE: {
            com::DateParts parts;
            // Dates outside the years 100 to 9999 have no calendar text here.
            if (com::PartsFromDate(value.date, parts)) {
                text.Format("%04d-%02d-%02d", parts.year, parts.month, parts.day);
            }
            break;
        }
        default:  // empty, booleans, errors, 4-byte integers, currency
            break;
    }
    return text;
}

double IllusionExcelFile::ReadCellNumber(long row, long column) {
    const COleVariant value = CellValue(row, column);
    switch (value.vt) {
        case VT_R8:
        case VT_DATE:
            return value.dblVal;
        case VT_I4:
            return value.lVal;
        case VT_INT:
            return value.intVal;
        case VT_I2:
            return value.iVal;
        case VT_R4:
            return value.fltVal;
        default:
            return 0.0;  // not a number
    }
}

LPDISPATCH IllusionExcelFile::CellToWrite(long row, long column) {
    static const BYTE rangeParms[] = VTS_VARIANT VTS_VARIANT;
    const COleVariant a1("A1");
    LPDISPATCH first = nullptr;
    m_sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &first, rangeParms, &a1,
                         &Missing());
    COleDispatchDriver range(first);
    const COleVariant rows(row - 1);
    const COleVariant columns(column - 1);
    LPDISPATCH cell = nullptr;
    range.InvokeHelper(kOffset, DISPATCH_PROPERTYGET, VT_DISPATCH, &cell, rangeParms, &rows,
                       &columns);
    return cell;
}

void IllusionExcelFile::WriteCellText(long row, long column, const CString& text) {
    try {
        COleDispatchDriver cell(CellToWrite(row, column));
        cell.SetProperty(kNumberFormat, VT_VARIANT, COleVariant("@"));
        cell.SetProperty(kValue2, VT_VARIANT, COleVariant(text));
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("Excel cell (" << row << ", " << column << ") text not written: "
                                       << ErrorText(e).GetString());
    }
}

void IllusionExcelFile::WriteCellNumber(long row, long column, long value) {
    try {
        COleDispatchDriver cell(CellToWrite(row, column));
        cell.SetProperty(kValue2, VT_VARIANT, COleVariant(value));
    } catch (const CException& e) {
        ORLEX_LOG_ERROR("Excel cell (" << row << ", " << column << ") number not written: "
                                       << ErrorText(e).GetString());
    }
}
