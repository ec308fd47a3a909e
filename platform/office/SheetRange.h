#pragma once

// A rectangle of cells on one sheet of an open workbook: what the workbook
// server's Range objects stand for. Addresses follow the spreadsheet rules:
// Item counts from the range's first cell (1, 1), Offset moves the whole
// range, and nothing may leave the sheet. Every operation fails (false or
// nothing, with error) once the workbook is closed. Not thread-safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/CellRef.h"
#include "platform/office/CellValue.h"
#include "platform/office/OfficeExport.h"
#include "platform/office/WorkbookFile.h"

namespace office {

class OFFICE_API SheetRange {
public:
    // What Count counts: the cells, or the rows (a range's Rows).
    enum class Counting { Cells, Rows };

    // The most cells one read or write of a whole range may touch.
    static constexpr uint64_t kMaxCellsAtOnce = 4u << 20;

    SheetRange(std::shared_ptr<WorkbookFile> file, int sheet, const CellArea& area,
               Counting counting = Counting::Cells);

    const CellArea& area() const { return m_area; }
    int sheetIndex() const { return m_sheet; }
    const std::shared_ptr<WorkbookFile>& file() const { return m_file; }

    // The cell at (row, column) counted from the first cell; nothing when it
    // lies outside the sheet.
    std::optional<SheetRange> item(int64_t row, int64_t column, std::string& error) const;
    // The range moved by (rows, columns); nothing when it would leave the sheet.
    std::optional<SheetRange> offset(int64_t rows, int64_t columns, std::string& error) const;
    // The same cells, counted by rows.
    SheetRange rows() const { return SheetRange(m_file, m_sheet, m_area, Counting::Rows); }
    // The sheet row of the first cell.
    uint32_t row() const { return m_area.first.row; }
    // The number of cells (or rows); false when it does not fit a 4-byte integer.
    bool count(int32_t& out, std::string& error) const;

    // The values of the range row by row (one for a single cell).
    bool values(std::vector<CellValue>& out, std::string& error) const;
    // Stores one value in every cell of the range.
    bool setValue(const CellValue& value, std::string& error) const;
    // Stores a grid of values (rows x columns, row by row) from the first
    // cell; cells of the range beyond the grid get #N/A.
    bool setValues(const std::vector<CellValue>& grid, uint32_t rows, uint32_t columns,
                   std::string& error) const;
    // Gives every cell of the range the number format code.
    bool setNumberFormat(const std::string& code, std::string& error) const;

private:
    XlsxSheet* sheet(std::string& error) const;
    bool checkSize(std::string& error) const;

    std::shared_ptr<WorkbookFile> m_file;
    int m_sheet = 0;
    CellArea m_area;
    Counting m_counting = Counting::Cells;
};

}  // namespace office
