#pragma once

// A range of cells on a worksheet: Item, Offset, Rows, Row, Count, Value2
// (a value for one cell, a rows x columns array from (1, 1) for more) and
// NumberFormat. Addresses never leave the sheet (an error instead).

#include <memory>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"
#include "platform/office/SheetRange.h"

namespace office {

class ExcelRange : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    ExcelRange(std::shared_ptr<ExcelSession> session, SheetRange range);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    // The cell (row, column) counted from the range's first cell; with the
    // column left out, the row-th cell of the range, row by row.
    CComPtr<IDispatch> GetItem(const VARIANT& row, const VARIANT& column);
    // The range moved by (rows, columns); a left-out argument moves by 0.
    CComPtr<IDispatch> GetOffset(const VARIANT& rows, const VARIANT& columns);
    COleVariant GetValue2();
    void SetValue2(const VARIANT& value);
    COleVariant GetNumberFormat();
    void SetNumberFormat(const VARIANT& code);
    CComPtr<IDispatch> GetRows();
    long GetRow();
    long GetCount();

    // The cells this object stands for.
    const SheetRange& sheetRange() const { return m_range; }

private:
    // Raises an error unless the application runs and the workbook is open.
    void checkOpen() const;
    CComPtr<IDispatch> rangeOf(const SheetRange& range);

    std::shared_ptr<ExcelSession> m_session;
    SheetRange m_range;
};

}  // namespace office
