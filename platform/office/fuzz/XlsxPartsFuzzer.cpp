// libFuzzer target: the XML parts of a workbook directly (shared texts,
// styles and a sheet, split at "\0\0"), so the mutations reach the part
// readers and the sheet writer without a zip layer in between.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/office/XlsxSharedStrings.h"
#include "platform/office/XlsxSheet.h"
#include "platform/office/XlsxStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? input.find(std::string("\0\0", 2), start) : std::string::npos;
        parts[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() : end + 2;
    }
    std::string error;
    office::XlsxSharedStrings strings;
    if (!strings.load(parts[0], error)) {
        strings.load("<sst/>", error);
    }
    office::XlsxStyles styles;
    if (!styles.load(parts[1], error)) {
        parts[1] = office::XlsxStyles::defaultPart();
        styles.load(parts[1], error);
    }
    office::XlsxSheet sheet("fuzz", strings, styles, false);
    if (!sheet.load(parts[2], error)) {
        return 0;
    }
    const office::CellArea used = sheet.usedRange();
    sheet.value(used.first);
    sheet.numberFormat(used.last);
    const office::CellPos cells[] = {{1, 1}, {used.last.row, used.last.column + 1 > office::kMaxColumns
                                                                   ? 1u
                                                                   : used.last.column + 1},
                                     {used.last.row % office::kMaxRows + 1, 3}};
    for (const auto& pos : cells) {
        sheet.setNumberFormat(pos, "0.00", error);
        sheet.setValue(pos, office::CellValue::ofNumber(pos.row + 0.5), error);
    }
    const std::string saved = sheet.save(parts[2]);
    const std::string savedStyles = styles.save(parts[1]);
    office::XlsxStyles stylesAgain;
    if (!stylesAgain.load(savedStyles, error) || stylesAgain.count() != styles.count()) {
        __builtin_trap();  // added styles that do not read back
    }
    office::XlsxSheet again("again", strings, styles, false);
    if (!again.load(saved, error)) {
        __builtin_trap();  // the writer made a part its own reader refuses
    }
    for (const auto& pos : cells) {
        if (!(sheet.value(pos) == again.value(pos))) {
            __builtin_trap();  // a written cell that does not read back
        }
    }
    return 0;
}
