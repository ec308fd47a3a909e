#pragma once

// The application's workbook collection: opening files, adding new
// workbooks, closing them all.

#include <memory>
#include <string>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"

namespace office {

class ExcelWorkbooks : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    explicit ExcelWorkbooks(std::shared_ptr<ExcelSession> session);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    // Opens the workbook file (the one already open when it is). Raises an
    // error for a file that does not exist or cannot be read; ReadOnly
    // (true) makes Save refuse. The other arguments are accepted and have no
    // effect here.
    CComPtr<IDispatch> Open(const std::string& filename, const VARIANT& updateLinks,
                            const VARIANT& readOnly, const VARIANT& format, const VARIANT& password,
                            const VARIANT& writeResPassword, const VARIANT& ignoreReadOnlyRecommended,
                            const VARIANT& origin, const VARIANT& delimiter, const VARIANT& editable,
                            const VARIANT& notify, const VARIANT& converter, const VARIANT& addToMru,
                            const VARIANT& local, const VARIANT& corruptLoad);
    // A new workbook ("BookN"), a copy of the template file when one is named.
    CComPtr<IDispatch> Add(const VARIANT& templateFile);
    // Closes every workbook without saving.
    void Close();

private:
    std::shared_ptr<ExcelSession> m_session;
};

}  // namespace office
