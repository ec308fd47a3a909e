#pragma once

// A workbook file (.xlsx) in memory: its package, worksheets, shared texts
// and cell styles. Opening reads and checks every worksheet; saving rewrites
// only the sheets that were written, the shared texts and the styles when
// they grew, and keeps every other part of the package byte for byte.
// Not thread-safe: one caller at a time.

#include <memory>
#include <string>
#include <vector>

#include "platform/office/OfficeExport.h"
#include "platform/office/XlsxSharedStrings.h"
#include "platform/office/XlsxSheet.h"
#include "platform/office/XlsxStyles.h"
#include "platform/office/ZipPackage.h"

namespace office {

class OFFICE_API XlsxWorkbook {
public:
    // Reads the workbook file at path; null with error when it cannot be
    // read or is no Open XML workbook (a binary .xls, an encrypted or a
    // damaged file, a package beyond the limits).
    static std::unique_ptr<XlsxWorkbook> open(const std::string& path, std::string& error,
                                              const ZipPackage::Limits& limits = {});
    // The same from the file's bytes.
    static std::unique_ptr<XlsxWorkbook> fromBytes(const std::string& bytes, std::string& error,
                                                   const ZipPackage::Limits& limits = {});
    // A new workbook with one empty worksheet "Sheet1".
    static std::unique_ptr<XlsxWorkbook> create();

    // Worksheets in the workbook's order (chart and dialog sheets are not
    // worksheets and are not listed).
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    // The sheet at a 0-based index, null when there is none.
    XlsxSheet* sheet(int index);
    // Index of the sheet with this name (case-blind), -1 when none.
    int findSheet(const std::string& name) const;

    // True when dates count from 1904.
    bool date1904() const { return m_date1904; }
    // True when something was written since the workbook was read or saved.
    bool modified() const;

    // Writes the workbook to path (through a temporary file and a rename, so
    // an existing file is replaced only by a complete new one). Afterwards
    // the workbook counts as unmodified. False with error when it cannot.
    bool save(const std::string& path, std::string& error);
    // The package as it would be saved.
    bool toBytes(std::string& out, std::string& error);

private:
    struct SheetEntry {
        std::string part;  // package part name ("xl/worksheets/sheet1.xml")
        std::unique_ptr<XlsxSheet> sheet;
    };

    XlsxWorkbook() = default;
    bool load(std::string& error);
    bool buildPackage(ZipPackage& out, std::string& error) const;
    void markSaved(ZipPackage& saved);

    ZipPackage m_package;
    std::string m_workbookPart;   // "xl/workbook.xml"
    std::string m_stylesPart;     // empty when the workbook has none yet
    std::string m_stringsPart;    // the same for the shared texts
    std::string m_calcChainPart;  // empty when none
    bool m_date1904 = false;
    XlsxSharedStrings m_strings;
    XlsxStyles m_styles;
    std::vector<SheetEntry> m_sheets;
};

}  // namespace office
