// libFuzzer target: whole workbook files. Whatever opens must survive a
// write and a save, and read back with the written cell.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/office/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    office::ZipPackage::Limits limits;
    limits.maxParts = 200;
    limits.maxPackageBytes = 1 << 20;
    limits.maxTotalBytes = 16 << 20;
    std::string error;
    auto book = office::XlsxWorkbook::fromBytes(
        std::string(reinterpret_cast<const char*>(data), size), error, limits);
    if (!book) {
        return 0;
    }
    for (int i = 0; i < book->sheetCount(); ++i) {
        office::XlsxSheet* sheet = book->sheet(i);
        const office::CellArea used = sheet->usedRange();
        sheet->value(used.first);
        sheet->value(used.last);
        sheet->numberFormat(used.first);
    }
    office::XlsxSheet* first = book->sheet(0);
    const office::CellPos target{first->usedRange().last.row % office::kMaxRows + 1, 2};
    if (!first->setNumberFormat(target, "@", error) ||
        !first->setValue(target, office::CellValue::ofText("0042"), error)) {
        return 0;  // a cell the workbook's formulas own
    }
    std::string saved;
    if (!book->toBytes(saved, error)) {
        return 0;
    }
    auto again = office::XlsxWorkbook::fromBytes(saved, error, limits);
    if (!again || !(again->sheet(0)->value(target) == office::CellValue::ofText("0042"))) {
        __builtin_trap();  // a save that does not read back
    }
    return 0;
}
