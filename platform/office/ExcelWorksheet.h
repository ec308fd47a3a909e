#pragma once

// One worksheet of an open workbook: all its cells, its used range (the
// cells that hold values; A1 when none do) and ranges by reference.

#include <memory>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"

namespace office {

class ExcelWorksheet : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    ExcelWorksheet(std::shared_ptr<ExcelSession> session, std::shared_ptr<WorkbookFile> file,
                   int sheet);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    CComPtr<IDispatch> GetCells();
    CComPtr<IDispatch> GetUsedRange();
    // The range Cell1 names ("B3", "A1:C9", or a range object), or the box
    // from Cell1 to Cell2 when Cell2 is given.
    CComPtr<IDispatch> GetRange(const VARIANT& cell1, const VARIANT& cell2);

private:
    // The sheet's bounding area of a reference argument (with the lock held).
    CellArea areaOf(const VARIANT& cell) const;
    CComPtr<IDispatch> rangeOf(const CellArea& area);
    void checkOpen() const;

    std::shared_ptr<ExcelSession> m_session;
    std::shared_ptr<WorkbookFile> m_file;
    int m_sheet;
    // The range Range() gave last: clients that write cell after cell ask
    // for the same one ("A1") each time, and a range object has no state of
    // its own, so it is handed out again instead of made anew.
    CellArea m_lastArea;
    CComPtr<IDispatch> m_lastRange;  // @GuardedBy m_session->lock
};

}  // namespace office
