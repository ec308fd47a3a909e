#pragma once

// Cell coordinates of a worksheet: 1-based rows and columns within the sheet
// limits, A1 references ("B7", "$C$2", "A1:D9") and rectangular areas.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/office/OfficeExport.h"

namespace office {

// The sheet limits of the workbook format; a cell outside them does not exist.
constexpr uint32_t kMaxRows = 1048576;
constexpr uint32_t kMaxColumns = 16384;
// The longest text one cell may hold, in UTF-16 units.
constexpr size_t kMaxCellTextUnits = 32767;

struct CellPos {
    uint32_t row = 1;
    uint32_t column = 1;
    bool operator==(const CellPos& o) const { return row == o.row && column == o.column; }
    bool operator!=(const CellPos& o) const { return !(*this == o); }
};

// A rectangle of cells, first and last inclusive.
struct CellArea {
    CellPos first;
    CellPos last;
    uint32_t rows() const { return last.row - first.row + 1; }
    uint32_t columns() const { return last.column - first.column + 1; }
    uint64_t cells() const { return static_cast<uint64_t>(rows()) * columns(); }
    bool operator==(const CellArea& o) const { return first == o.first && last == o.last; }
};

// True when row and column lie within the sheet limits.
OFFICE_API bool isValidCell(int64_t row, int64_t column);

// Column letters of a 1-based column ("A", "Z", "AA", "XFD"); empty when out of range.
OFFICE_API std::string columnName(uint32_t column);
// "B7" for row 7, column 2.
OFFICE_API std::string cellName(const CellPos& pos);
// "A1:D9", or "B7" for a single cell.
OFFICE_API std::string areaName(const CellArea& area);

// A reference "B7" or "$B$7" (letters case-blind); nothing when malformed or
// outside the sheet limits.
OFFICE_API std::optional<CellPos> parseCellName(std::string_view text);
// A reference "B7" or an area "A1:D9" (corners in any order); nothing when
// malformed or outside the limits.
OFFICE_API std::optional<CellArea> parseAreaName(std::string_view text);

}  // namespace office
