#include "platform/office/ExcelWorksheets.h"

#include "platform/office/ExcelValues.h"
#include "platform/office/ExcelWorksheet.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

ExcelWorksheets::ExcelWorksheets(std::shared_ptr<ExcelSession> session,
                                 std::shared_ptr<WorkbookFile> file)
    : m_session(std::move(session)), m_file(std::move(file)) {}

const com::CDispatchTable& ExcelWorksheets::Table() {
    static const com::CDispatchTable table(
        "Sheets", IID_ExcelWorksheets,
        {
            com::DispGetSet("Item", excel::kItem, &ExcelWorksheets::GetItem, nullptr, {"Index"}),
        });
    return table;
}

CComPtr<IDispatch> ExcelWorksheets::GetItem(const VARIANT& index) {
    int sheet = -1;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        m_session->checkRunning();
        if (!m_file->isOpen()) {
            raise("The workbook '" + m_file->name() + "' has been closed.");
        }
        long number = 0;
        std::string name;
        if (index.vt == VT_BSTR && textOf(index, name)) {
            sheet = m_file->book().findSheet(name);
        } else if (integerOf(index, number) && number >= 1 && number <= m_file->book().sheetCount()) {
            sheet = static_cast<int>(number - 1);
        }
        if (sheet < 0) {
            raise("Subscript out of range: the workbook has no such sheet.");
        }
    }
    return com::CreateObject<ExcelWorksheet>(Module(), m_session, m_file, sheet);
}

}  // namespace office
