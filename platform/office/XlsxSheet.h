#pragma once

// One worksheet of a workbook: its cells in memory, read from the sheet part
// when the workbook opens. Saving copies the part as it was and replaces only
// the cells that were written (and the sheet's dimension), so formulas,
// formatting, merged cells, drawings and everything else in the part stay.
// Not thread-safe: one caller at a time (the workbook server's).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/office/CellRef.h"
#include "platform/office/CellValue.h"
#include "platform/office/OfficeExport.h"

namespace office {

class XlsxSharedStrings;
class XlsxStyles;

class OFFICE_API XlsxSheet {
public:
    // The sheet named `name` whose texts and styles are those of the
    // workbook (both outlive the sheet).
    XlsxSheet(std::string name, XlsxSharedStrings& strings, XlsxStyles& styles, bool date1904);

    const std::string& name() const { return m_name; }

    // Reads the cells of the sheet part. False with error when the part is
    // malformed or names cells outside the sheet or texts the workbook lacks.
    bool load(const std::string& xml, std::string& error);
    // The part of a new, empty sheet.
    static std::string emptyPart();

    // The cell's value: a number whose style has a date format is a Date
    // (as an automation date); an empty or missing cell is Empty.
    CellValue value(const CellPos& pos) const;
    // Stores a value. A text put into a cell whose format is not text ("@")
    // and that reads as a plain decimal number becomes that number, as typed
    // entries do; a Date becomes its serial number, with a date format when
    // the cell has none. False with error (nothing changed) for a cell
    // outside the sheet, a text over 32,767 characters or not UTF-8, a number
    // that is not finite, or a cell inside a formula that spans other cells.
    bool setValue(const CellPos& pos, const CellValue& value, std::string& error);

    // The number format code of the cell's style ("General", "@", ...).
    std::string numberFormat(const CellPos& pos) const;
    // Gives the cell a style with this number format (the rest of its style
    // kept). False with error for a cell outside the sheet or an empty code.
    bool setNumberFormat(const CellPos& pos, const std::string& code, std::string& error);

    // The bounding box of the cells that hold a value; A1 for an empty sheet.
    CellArea usedRange() const;

    // True when cells were written since the last load or save.
    bool modified() const { return !m_changed.empty(); }
    // True when a write replaced a formula (the workbook's calculation chain
    // then names a cell that no longer has one).
    bool replacedFormula() const { return m_replacedFormula; }
    // The part to store: `original` (the text load read) with the written cells.
    std::string save(const std::string& original) const;
    // Forgets what was written: the saved part is the new original.
    void markSaved();

private:
    friend class SheetReader;
    friend class SheetWriter;

    struct Cell {
        enum Type : uint8_t { Blank, Number, Shared, Text, Boolean, Error };
        Type type = Blank;
        bool formula = false;           // the stored value is a formula's result
        bool spanningFormula = false;   // the formula's range covers other cells
        uint32_t style = 0;
        uint32_t shared = 0;            // Shared: index into the workbook's texts
        double number = 0.0;            // Number, Boolean
        std::string text;               // Text, Error
    };

    static uint64_t keyOf(const CellPos& pos) {
        return (static_cast<uint64_t>(pos.row) << 16) | pos.column;
    }
    static CellPos posOf(uint64_t key) {
        return {static_cast<uint32_t>(key >> 16), static_cast<uint32_t>(key & 0xFFFF)};
    }
    const Cell* find(const CellPos& pos) const;
    bool checkPos(const CellPos& pos, std::string& error) const;

    std::string m_name;
    XlsxSharedStrings& m_strings;
    XlsxStyles& m_styles;
    bool m_date1904 = false;
    std::map<uint64_t, Cell> m_cells;  // by (row, column)
    std::set<uint64_t> m_changed;      // cells whose element save rewrites
    std::set<uint64_t> m_restyled;     // of those, cells whose value is unchanged
    bool m_replacedFormula = false;
    mutable std::optional<CellArea> m_usedRange;  // cache, reset by every write
};

}  // namespace office
