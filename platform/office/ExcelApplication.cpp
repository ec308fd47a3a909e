#include "platform/office/ExcelApplication.h"

#include "platform/office/ExcelWorkbooks.h"
#include "platform/office/OfficeServerIds.h"

namespace office {

ExcelApplication::ExcelApplication() : m_session(std::make_shared<ExcelSession>()) {}

ExcelApplication::~ExcelApplication() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    m_session->closeAll();
    m_session->quit = true;
}

const com::CDispatchTable& ExcelApplication::Table() {
    static const com::CDispatchTable table(
        "_Application", IID_ExcelApplication,
        {
            com::DispGetSet("Workbooks", excel::kWorkbooks, &ExcelApplication::GetWorkbooks, nullptr),
            com::DispGetSet("DisplayAlerts", excel::kDisplayAlerts, &ExcelApplication::GetDisplayAlerts,
                            &ExcelApplication::SetDisplayAlerts),
            com::DispMethod("Quit", excel::kQuit, &ExcelApplication::Quit),
        });
    return table;
}

CComPtr<IDispatch> ExcelApplication::GetWorkbooks() {
    {
        std::lock_guard<std::mutex> lock(m_session->lock);
        m_session->checkRunning();
    }
    return com::CreateObject<ExcelWorkbooks>(Module(), m_session);
}

bool ExcelApplication::GetDisplayAlerts() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    m_session->checkRunning();
    return m_session->displayAlerts;
}

void ExcelApplication::SetDisplayAlerts(bool value) {
    std::lock_guard<std::mutex> lock(m_session->lock);
    m_session->checkRunning();
    m_session->displayAlerts = value;
}

void ExcelApplication::Quit() {
    std::lock_guard<std::mutex> lock(m_session->lock);
    m_session->closeAll();
    m_session->quit = true;
}

}  // namespace office
