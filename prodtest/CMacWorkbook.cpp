#include "prodtest/CMacWorkbook.h"

#include "bedrock/Logging.h"
#include "prodtest/office/IllusionExcelFile.h"

std::string g_MacWorkbookPath;
IllusionExcelFile g_MacWorkbook;

namespace QCHELPER {

MacRowResult AppendMacWorkbookRow(const std::string& path, const std::string& mac,
                                  const std::string& uuid) {
    if (!g_MacWorkbook.OpenWorkbook(path.c_str())) {
        return MacRowResult::OpenFailed;
    }
    MacRowResult result = MacRowResult::SheetUnreadable;
    if (g_MacWorkbook.SelectSheet(1, FALSE)) {
        // An empty sheet's used range is A1 alone, so its first row is 2.
        const long row = g_MacWorkbook.UsedRowCount() + g_MacWorkbook.UsedFirstRow();
        g_MacWorkbook.WriteCellText(row, 1, mac.c_str());
        g_MacWorkbook.WriteCellText(row, 2, uuid.c_str());
        result = MacRowResult::Written;
    } else {
        ORLEX_LOG_WARNING("MAC workbook " << path << ": sheet 1 cannot be read, no row written");
    }
    g_MacWorkbook.CloseWorkbook(TRUE);
    return result;
}

}  // namespace QCHELPER
