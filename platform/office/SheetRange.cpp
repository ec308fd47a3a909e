#include "platform/office/SheetRange.h"

#include <limits>

namespace office {

SheetRange::SheetRange(std::shared_ptr<WorkbookFile> file, int sheet, const CellArea& area,
                       Counting counting)
    : m_file(std::move(file)), m_sheet(sheet), m_area(area), m_counting(counting) {}

XlsxSheet* SheetRange::sheet(std::string& error) const {
    if (!m_file || !m_file->isOpen()) {
        error = "The workbook of this range has been closed.";
        return nullptr;
    }
    XlsxSheet* s = m_file->book().sheet(m_sheet);
    if (s == nullptr) {
        error = "The sheet of this range does not exist.";
    }
    return s;
}

bool SheetRange::checkSize(std::string& error) const {
    if (m_area.cells() > kMaxCellsAtOnce) {
        error = "The range " + areaName(m_area) + " has more cells than one call may touch (" +
                std::to_string(kMaxCellsAtOnce) + ").";
        return false;
    }
    return true;
}

std::optional<SheetRange> SheetRange::item(int64_t row, int64_t column, std::string& error) const {
    if (sheet(error) == nullptr) {
        return std::nullopt;
    }
    const int64_t r = static_cast<int64_t>(m_area.first.row) + row - 1;
    const int64_t c = static_cast<int64_t>(m_area.first.column) + column - 1;
    if (!isValidCell(r, c)) {
        error = "Item (" + std::to_string(row) + ", " + std::to_string(column) +
                ") lies outside the sheet.";
        return std::nullopt;
    }
    const CellPos pos{static_cast<uint32_t>(r), static_cast<uint32_t>(c)};
    return SheetRange(m_file, m_sheet, {pos, pos});
}

std::optional<SheetRange> SheetRange::offset(int64_t rows, int64_t columns,
                                             std::string& error) const {
    if (sheet(error) == nullptr) {
        return std::nullopt;
    }
    const int64_t r1 = m_area.first.row + rows;
    const int64_t c1 = m_area.first.column + columns;
    const int64_t r2 = m_area.last.row + rows;
    const int64_t c2 = m_area.last.column + columns;
    if (!isValidCell(r1, c1) || !isValidCell(r2, c2)) {
        error = "Offset (" + std::to_string(rows) + ", " + std::to_string(columns) + ") of " +
                areaName(m_area) + " leaves the sheet.";
        return std::nullopt;
    }
    return SheetRange(m_file, m_sheet,
                      {{static_cast<uint32_t>(r1), static_cast<uint32_t>(c1)},
                       {static_cast<uint32_t>(r2), static_cast<uint32_t>(c2)}});
}

bool SheetRange::count(int32_t& out, std::string& error) const {
    if (sheet(error) == nullptr) {
        return false;
    }
    const uint64_t n = m_counting == Counting::Rows ? m_area.rows() : m_area.cells();
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        error = "The range " + areaName(m_area) + " has too many cells to count in Count.";
        return false;
    }
    out = static_cast<int32_t>(n);
    return true;
}

bool SheetRange::values(std::vector<CellValue>& out, std::string& error) const {
    XlsxSheet* s = sheet(error);
    if (s == nullptr || !checkSize(error)) {
        return false;
    }
    out.clear();
    out.reserve(static_cast<size_t>(m_area.cells()));
    for (uint32_t r = m_area.first.row; r <= m_area.last.row; ++r) {
        for (uint32_t c = m_area.first.column; c <= m_area.last.column; ++c) {
            out.push_back(s->value({r, c}));
        }
    }
    return true;
}

bool SheetRange::setValue(const CellValue& value, std::string& error) const {
    XlsxSheet* s = sheet(error);
    if (s == nullptr || !checkSize(error)) {
        return false;
    }
    for (uint32_t r = m_area.first.row; r <= m_area.last.row; ++r) {
        for (uint32_t c = m_area.first.column; c <= m_area.last.column; ++c) {
            if (!s->setValue({r, c}, value, error)) {
                return false;
            }
        }
    }
    return true;
}

bool SheetRange::setValues(const std::vector<CellValue>& grid, uint32_t rows, uint32_t columns,
                           std::string& error) const {
    XlsxSheet* s = sheet(error);
    if (s == nullptr || !checkSize(error)) {
        return false;
    }
    if (grid.size() != static_cast<size_t>(rows) * columns) {
        error = "The array does not hold rows x columns values.";
        return false;
    }
    const CellValue missing = CellValue::ofError("#N/A");
    for (uint32_t r = 0; r < m_area.rows(); ++r) {
        for (uint32_t c = 0; c < m_area.columns(); ++c) {
            const CellValue& v =
                (r < rows && c < columns) ? grid[static_cast<size_t>(r) * columns + c] : missing;
            if (!s->setValue({m_area.first.row + r, m_area.first.column + c}, v, error)) {
                return false;
            }
        }
    }
    return true;
}

bool SheetRange::setNumberFormat(const std::string& code, std::string& error) const {
    XlsxSheet* s = sheet(error);
    if (s == nullptr || !checkSize(error)) {
        return false;
    }
    for (uint32_t r = m_area.first.row; r <= m_area.last.row; ++r) {
        for (uint32_t c = m_area.first.column; c <= m_area.last.column; ++c) {
            if (!s->setNumberFormat({r, c}, code, error)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace office
