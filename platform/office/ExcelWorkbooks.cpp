#include "platform/office/ExcelWorkbooks.h"

#include "platform/office/ExcelValues.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

ExcelWorkbooks::ExcelWorkbooks(std::shared_ptr<ExcelSession> session)
    : m_session(std::move(session)) {}

const com::CDispatchTable& ExcelWorkbooks::Table() {
    static const com::CDispatchTable table(
        "Workbooks", IID_ExcelWorkbooks,
        {
            com::DispMethod("Open", excel::kOpen, &ExcelWorkbooks::Open,
                            {"Filename", "UpdateLinks", "ReadOnly", "Format", "Password",
                             "WriteResPassword", "IgnoreReadOnlyRecommended", "Origin", "Delimiter",
                             "Editable", "Notify", "Converter", "AddToMru", "Local", "CorruptLoad"}),
            com::DispMethod("Add", excel::kAdd, &ExcelWorkbooks::Add, {"Template"}),
            com::DispMethod("Close", excel::kClose, &ExcelWorkbooks::Close),
        });
    return table;
}

CComPtr<IDispatch> ExcelWorkbooks::Open(const std::string& filename, const VARIANT&,
                                        const VARIANT& readOnly, const VARIANT&, const VARIANT&,
                                        const VARIANT&, const VARIANT&, const VARIANT&,
                                        const VARIANT&, const VARIANT&, const VARIANT&,
                                        const VARIANT&, const VARIANT&, const VARIANT&,
                                        const VARIANT&) {
    std::shared_ptr<WorkbookFile> file;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        m_session->checkRunning();
        file = m_session->findOpen(WorkbookFile::absolutePath(filename));
        if (!file) {
            long flag = 0;
            const bool asReadOnly = integerOf(readOnly, flag) && flag != 0;
            std::string error;
            file = WorkbookFile::open(filename, asReadOnly, error);
            if (!file) {
                raise(error);
            }
            m_session->workbooks.push_back(file);
        }
    }
    return com::CreateObject<ExcelWorkbook>(Module(), m_session, file);
}

CComPtr<IDispatch> ExcelWorkbooks::Add(const VARIANT& templateFile) {
    std::shared_ptr<WorkbookFile> file;
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        m_session->checkRunning();
        std::string path;
        if (!com::IsMissing(templateFile) && templateFile.vt != VT_EMPTY &&
            !textOf(templateFile, path)) {
            raise("Add takes the path of a template workbook.");
        }
        std::string error;
        file = WorkbookFile::create("Book" + std::to_string(m_session->nextBookNumber++), path,
                                    error);
        if (!file) {
            raise(error);
        }
        m_session->workbooks.push_back(file);
    }
    return com::CreateObject<ExcelWorkbook>(Module(), m_session, file);
}

void ExcelWorkbooks::Close() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    m_session->checkRunning();
    m_session->closeAll();
}

}  // namespace office
