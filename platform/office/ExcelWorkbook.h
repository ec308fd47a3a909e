#pragma once

// One open workbook of the workbook server: its sheets, Save, SaveAs and
// Close. Every call raises an error once the workbook is closed.

#include <memory>
#include <string>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"

namespace office {

class ExcelWorkbook : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    ExcelWorkbook(std::shared_ptr<ExcelSession> session, std::shared_ptr<WorkbookFile> file);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    CComPtr<IDispatch> GetWorksheets();
    // Writes the workbook to its file (a new workbook has none: an error).
    void Save();
    // Writes the workbook to Filename in the Open XML format (FileFormat
    // missing or 51), which becomes its file; an existing file there is
    // replaced only by the complete new one. Passwords are refused; the
    // other arguments have no effect here.
    void SaveAs(const VARIANT& filename, const VARIANT& fileFormat, const VARIANT& password,
                const VARIANT& writeResPassword, const VARIANT& readOnlyRecommended,
                const VARIANT& createBackup, long accessMode, const VARIANT& conflictResolution,
                const VARIANT& addToMru, const VARIANT& textCodepage,
                const VARIANT& textVisualLayout, const VARIANT& local);
    // Closes the workbook; with SaveChanges true its changes are saved first
    // (to Filename when given, else to its file). Without SaveChanges the
    // changes are dropped: the server asks nothing.
    void Close(const VARIANT& saveChanges, const VARIANT& filename, const VARIANT& routeWorkbook);

private:
    // Raises an error unless the application runs and the workbook is open
    // (with the session's lock held).
    void checkOpen() const;

    std::shared_ptr<ExcelSession> m_session;
    std::shared_ptr<WorkbookFile> m_file;
};

}  // namespace office
