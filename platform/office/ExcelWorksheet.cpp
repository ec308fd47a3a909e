#include "platform/office/ExcelWorksheet.h"

#include <algorithm>

#include "platform/office/ExcelRange.h"
#include "platform/office/ExcelValues.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

ExcelWorksheet::ExcelWorksheet(std::shared_ptr<ExcelSession> session,
                               std::shared_ptr<WorkbookFile> file, int sheet)
    : m_session(std::move(session)), m_file(std::move(file)), m_sheet(sheet) {}

const com::CDispatchTable& ExcelWorksheet::Table() {
    static const com::CDispatchTable table(
        "_Worksheet", IID_ExcelWorksheet,
        {
            com::DispGetSet("Cells", excel::kCells, &ExcelWorksheet::GetCells, nullptr),
            com::DispGetSet("UsedRange", excel::kUsedRange, &ExcelWorksheet::GetUsedRange, nullptr),
            com::DispGetSet("Range", excel::kRange, &ExcelWorksheet::GetRange, nullptr,
                            {"Cell1", "Cell2"}),
        });
    return table;
}

void ExcelWorksheet::checkOpen() const {
    m_session->checkRunning();
    if (!m_file->isOpen()) {
        raise("The workbook '" + m_file->name() + "' has been closed.");
    }
}

CComPtr<IDispatch> ExcelWorksheet::rangeOf(const CellArea& area) {
    return com::CreateObject<ExcelRange>(Module(), m_session, SheetRange(m_file, m_sheet, area));
}

CComPtr<IDispatch> ExcelWorksheet::GetCells() {
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
    }
    return rangeOf({{1, 1}, {kMaxRows, kMaxColumns}});
}

CComPtr<IDispatch> ExcelWorksheet::GetUsedRange() {
    CellArea used;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
        used = m_file->book().sheet(m_sheet)->usedRange();
    }
    return rangeOf(used);
}

CellArea ExcelWorksheet::areaOf(const VARIANT& cell) const {
    std::string text;
    if (cell.vt == VT_DISPATCH) {
        const ExcelRange* range = com::ObjectOf<ExcelRange>(cell.pdispVal);
        if (range == nullptr || range->sheetRange().file() != m_file ||
            range->sheetRange().sheetIndex() != m_sheet) {
            raise("Range takes ranges of the same sheet.");
        }
        return range->sheetRange().area();
    }
    if (!textOf(cell, text)) {
        raise("Range takes a reference such as \"A1\" or \"A1:C9\".");
    }
    const auto area = parseAreaName(text);
    if (!area) {
        raise("'" + text + "' is no cell reference of this sheet.");
    }
    return *area;
}

CComPtr<IDispatch> ExcelWorksheet::GetRange(const VARIANT& cell1, const VARIANT& cell2) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    CellArea area = areaOf(cell1);
    if (!com::IsMissing(cell2) && cell2.vt != VT_EMPTY) {
        const CellArea other = areaOf(cell2);
        area = {{std::min(area.first.row, other.first.row),
                 std::min(area.first.column, other.first.column)},
                {std::max(area.last.row, other.last.row), std::max(area.last.column, other.last.column)}};
    }
    if (!m_lastRange || !(m_lastArea == area)) {
        m_lastRange = rangeOf(area);
        m_lastArea = area;
    }
    return m_lastRange;
}

}  // namespace office
