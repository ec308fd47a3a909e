#include "platform/office/ExcelRange.h"

#include "platform/office/ExcelValues.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

ExcelRange::ExcelRange(std::shared_ptr<ExcelSession> session, SheetRange range)
    : m_session(std::move(session)), m_range(std::move(range)) {}

const com::CDispatchTable& ExcelRange::Table() {
    static const com::CDispatchTable table(
        "Range", IID_ExcelRange,
        {
            com::DispGetSet("Item", excel::kItem, &ExcelRange::GetItem, nullptr,
                            {"RowIndex", "ColumnIndex"}),
            com::DispGetSet("Offset", excel::kOffset, &ExcelRange::GetOffset, nullptr,
                            {"RowOffset", "ColumnOffset"}),
            com::DispGetSet("Value2", excel::kValue2, &ExcelRange::GetValue2, &ExcelRange::SetValue2),
            com::DispGetSet("NumberFormat", excel::kNumberFormat, &ExcelRange::GetNumberFormat,
                            &ExcelRange::SetNumberFormat),
            com::DispGetSet("Rows", excel::kRows, &ExcelRange::GetRows, nullptr),
            com::DispGetSet("Row", excel::kRow, &ExcelRange::GetRow, nullptr),
            com::DispGetSet("Count", excel::kCount, &ExcelRange::GetCount, nullptr),
        });
    return table;
}

void ExcelRange::checkOpen() const {
    m_session->checkRunning();
    if (!m_range.file()->isOpen()) {
        raise("The workbook '" + m_range.file()->name() + "' has been closed.");
    }
}

CComPtr<IDispatch> ExcelRange::rangeOf(const SheetRange& range) {
    return com::CreateObject<ExcelRange>(Module(), m_session, range);
}

CComPtr<IDispatch> ExcelRange::GetItem(const VARIANT& row, const VARIANT& column) {
    std::optional<SheetRange> item;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
        long r = 0;
        long c = 0;
        if (!integerOf(row, r)) {
            raise("Item takes a row number.");
        }
        const bool hasColumn = !com::IsMissing(column) && column.vt != VT_EMPTY;
        if (hasColumn && !integerOf(column, c)) {
            raise("Item takes a column number.");
        }
        if (!hasColumn) {
            // The r-th cell, counted row by row across the range's width.
            const long width = static_cast<long>(m_range.area().columns());
            if (r < 1) {
                raise("Item " + std::to_string(r) + " lies outside the sheet.");
            }
            c = (r - 1) % width + 1;
            r = (r - 1) / width + 1;
        }
        std::string error;
        item = m_range.item(r, c, error);
        if (!item) {
            raise(error);
        }
    }
    return rangeOf(*item);
}

CComPtr<IDispatch> ExcelRange::GetOffset(const VARIANT& rows, const VARIANT& columns) {
    std::optional<SheetRange> moved;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
        long r = 0;
        long c = 0;
        const bool rowsGiven = !com::IsMissing(rows) && rows.vt != VT_EMPTY;
        const bool columnsGiven = !com::IsMissing(columns) && columns.vt != VT_EMPTY;
        if ((rowsGiven && !integerOf(rows, r)) || (columnsGiven && !integerOf(columns, c))) {
            raise("Offset takes numbers of rows and columns.");
        }
        std::string error;
        moved = m_range.offset(r, c, error);
        if (!moved) {
            raise(error);
        }
    }
    return rangeOf(*moved);
}

COleVariant ExcelRange::GetValue2() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    std::vector<CellValue> values;
    std::string error;
    if (!m_range.values(values, error)) {
        raise(error);
    }
    const CellArea& area = m_range.area();
    if (values.size() == 1) {
        return variantOf(values[0]);
    }
    COleSafeArray array;
    const SAFEARRAYBOUND bounds[2] = {{area.rows(), 1}, {area.columns(), 1}};
    array.Create(VT_VARIANT, 2, bounds);
    size_t i = 0;
    for (long r = 1; r <= static_cast<long>(area.rows()); ++r) {
        for (long c = 1; c <= static_cast<long>(area.columns()); ++c) {
            COleVariant element = variantOf(values[i++]);
            const long indices[2] = {r, c};
            array.PutElement(indices, &element);
        }
    }
    VARIANT detached = array.Detach();
    COleVariant result;
    result.Attach(detached);
    return result;
}

void ExcelRange::SetValue2(const VARIANT& value) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    std::string error;
    if (value.vt != (VT_ARRAY | VT_VARIANT)) {
        CellValue cell;
        if (!cellValueOf(value, cell, error) || !m_range.setValue(cell, error)) {
            raise(error);
        }
        return;
    }
    // An array: one dimension fills a row, two fill rows x columns.
    SAFEARRAY* array = value.parray;
    const UINT dims = SafeArrayGetDim(array);
    if (dims < 1 || dims > 2) {
        raise("Value2 takes an array of one or two dimensions.");
    }
    LONG low[2] = {0, 0};
    LONG high[2] = {0, 0};
    for (UINT d = 0; d < dims; ++d) {
        SafeArrayGetLBound(array, d + 1, &low[d]);
        SafeArrayGetUBound(array, d + 1, &high[d]);
    }
    const uint32_t rows = dims == 2 ? static_cast<uint32_t>(high[0] - low[0] + 1) : 1;
    const uint32_t columns = static_cast<uint32_t>(high[dims - 1] - low[dims - 1] + 1);
    std::vector<CellValue> grid;
    grid.reserve(static_cast<size_t>(rows) * columns);
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            LONG indices[2] = {dims == 2 ? low[0] + static_cast<LONG>(r) : low[0] + static_cast<LONG>(c),
                               low[1] + static_cast<LONG>(c)};
            COleVariant element;
            if (FAILED(SafeArrayGetElement(array, indices, &element))) {
                raise("Value2 cannot read the array.");
            }
            CellValue cell;
            if (!cellValueOf(element, cell, error)) {
                raise(error);
            }
            grid.push_back(std::move(cell));
        }
    }
    if (!m_range.setValues(grid, rows, columns, error)) {
        raise(error);
    }
}

COleVariant ExcelRange::GetNumberFormat() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    return COleVariant(m_range.file()->book().sheet(m_range.sheetIndex())->numberFormat(m_range.area().first));
}

void ExcelRange::SetNumberFormat(const VARIANT& code) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    std::string text;
    std::string error;
    if (!textOf(code, text)) {
        raise("NumberFormat takes a format code such as \"@\".");
    }
    if (!m_range.setNumberFormat(text, error)) {
        raise(error);
    }
}

CComPtr<IDispatch> ExcelRange::GetRows() {
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
    }
    return rangeOf(m_range.rows());
}

long ExcelRange::GetRow() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    return static_cast<long>(m_range.row());
}

long ExcelRange::GetCount() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    int32_t count = 0;
    std::string error;
    if (!m_range.count(count, error)) {
        raise(error);
    }
    return count;
}

}  // namespace office
