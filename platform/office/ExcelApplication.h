#pragma once

// The workbook server's application object ("Excel.Application"): its
// workbook collection, the alerts switch and Quit. Alerts change nothing
// here: the server never asks questions; saving over an existing file always
// replaces it (only by a complete new file).

#include <memory>

#include "platform/com/Com.h"
#include "platform/office/ExcelSession.h"

namespace office {

class ExcelApplication : public com::CDispatchObject {
public:
    static constexpr com::ThreadingModel kThreadingModel = com::ThreadingModel::Both;

    ExcelApplication();
    // Closes what is still open, without saving.
    ~ExcelApplication() override;

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    CComPtr<IDispatch> GetWorkbooks();
    bool GetDisplayAlerts();
    void SetDisplayAlerts(bool value);
    // Closes every workbook without saving; the application's objects refuse
    // further calls.
    void Quit();

private:
    std::shared_ptr<ExcelSession> m_session;
};

}  // namespace office
