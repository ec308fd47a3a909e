#include "platform/office/ExcelWorkbook.h"

#include "platform/office/ExcelValues.h"
#include "platform/office/ExcelWorksheets.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

namespace {

bool given(const VARIANT& v) {
    return !com::IsMissing(v) && v.vt != VT_EMPTY;
}

}  // namespace

ExcelWorkbook::ExcelWorkbook(std::shared_ptr<ExcelSession> session,
                             std::shared_ptr<WorkbookFile> file)
    : m_session(std::move(session)), m_file(std::move(file)) {}

const com::CDispatchTable& ExcelWorkbook::Table() {
    static const com::CDispatchTable table(
        "_Workbook", IID_ExcelWorkbook,
        {
            com::DispGetSet("Worksheets", excel::kWorksheets, &ExcelWorkbook::GetWorksheets, nullptr),
            com::DispMethod("Save", excel::kSave, &ExcelWorkbook::Save),
            com::DispMethod("SaveAs", excel::kSaveAs, &ExcelWorkbook::SaveAs,
                            {"Filename", "FileFormat", "Password", "WriteResPassword",
                             "ReadOnlyRecommended", "CreateBackup", "AccessMode",
                             "ConflictResolution", "AddToMru", "TextCodepage", "TextVisualLayout",
                             "Local"}),
            com::DispMethod("Close", excel::kClose, &ExcelWorkbook::Close,
                            {"SaveChanges", "Filename", "RouteWorkbook"}),
        });
    return table;
}

void ExcelWorkbook::checkOpen() const {
    m_session->checkRunning();
    if (!m_file->isOpen()) {
        raise("The workbook '" + m_file->name() + "' has been closed.");
    }
}

CComPtr<IDispatch> ExcelWorkbook::GetWorksheets() {
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        checkOpen();
    }
    return com::CreateObject<ExcelWorksheets>(Module(), m_session, m_file);
}

void ExcelWorkbook::Save() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    std::string error;
    if (!m_file->save(error)) {
        raise(error);
    }
}

void ExcelWorkbook::SaveAs(const VARIANT& filename, const VARIANT& fileFormat,
                           const VARIANT& password, const VARIANT& writeResPassword,
                           const VARIANT&, const VARIANT&, long, const VARIANT&, const VARIANT&,
                           const VARIANT&, const VARIANT&, const VARIANT&) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    std::string path;
    if (!textOf(filename, path) || path.empty()) {
        raise("SaveAs needs a file name.");
    }
    long format = excel::kOpenXmlWorkbook;
    if (given(fileFormat) && (!integerOf(fileFormat, format) || format != excel::kOpenXmlWorkbook)) {
        raise("Only the Open XML workbook format (51) can be written.");
    }
    std::string secret;
    if ((given(password) && textOf(password, secret) && !secret.empty()) ||
        (given(writeResPassword) && textOf(writeResPassword, secret) && !secret.empty())) {
        raise("Workbooks with passwords cannot be written.");
    }
    std::string error;
    if (!m_file->saveAs(path, error)) {
        raise(error);
    }
}

void ExcelWorkbook::Close(const VARIANT& saveChanges, const VARIANT& filename, const VARIANT&) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    checkOpen();
    long save = 0;
    if (given(saveChanges) && !integerOf(saveChanges, save)) {
        raise("SaveChanges must be true or false.");
    }
    if (save != 0 && (m_file->modified() || m_file->path().empty())) {
        std::string path;
        std::string error;
        const bool saved = given(filename) && textOf(filename, path) && !path.empty()
                               ? m_file->saveAs(path, error)
                               : m_file->save(error);
        if (!saved) {
            raise(error);  // the workbook stays open, as it was
        }
    }
    m_session->close(m_file);
}

}  // namespace office
