#pragma once

// The worksheets of an open workbook, by 1-based number or by name.

#include <memory>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"

namespace office {

class ExcelWorksheets : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    ExcelWorksheets(std::shared_ptr<ExcelSession> session, std::shared_ptr<WorkbookFile> file);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    // The sheet with this number (from 1) or name; an error ("Subscript out
    // of range") for one the workbook does not have.
    CComPtr<IDispatch> GetItem(const VARIANT& index);

private:
    std::shared_ptr<ExcelSession> m_session;
    std::shared_ptr<WorkbookFile> m_file;
};

}  // namespace office
