#include "platform/office/BarTenderApplication.h"

#include "platform/office/BarTenderFormats.h"
#include "platform/office/LabelSession.h"
#include "platform/office/OfficeServerIds.h"
#include "platform/office/ServerError.h"

namespace office {

void LabelSession::checkRunning() const {
    if (quit) {
        raise("The label application has quit.");
    }
}

void checkOpen(const LabelSession& session, const OpenFormat& format) {
    session.checkRunning();
    if (!format.open) {
        raise("The format '" + format.path + "' has been closed.");
    }
}

BarTenderApplication::BarTenderApplication() : m_session(std::make_shared<LabelSession>()) {}

BarTenderApplication::~BarTenderApplication() {
    Quit(0);
}

const com::CDispatchTable& BarTenderApplication::Table() {
    static const com::CDispatchTable table(
        "Application", IID_BarTenderApplication,
        {
            com::DispGetSet("Formats", bartender::kFormats, &BarTenderApplication::GetFormats, nullptr),
            com::DispMethod("Quit", bartender::kQuit, &BarTenderApplication::Quit, {"SaveOptions"}),
        });
    return table;
}

CComPtr<IDispatch> BarTenderApplication::GetFormats() {
    m_session->checkRunning();
    return com::CreateObject<BarTenderFormats>(Module(), m_session);
}

void BarTenderApplication::Quit(long) {
    for (const auto& format : m_session->formats) {
        format->open = false;
    }
    m_session->formats.clear();
    m_session->quit = true;
}

}  // namespace office
