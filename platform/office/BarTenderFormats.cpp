#include "platform/office/BarTenderFormats.h"

#include "bedrock/Logging.h"
#include "platform/office/BarTenderFormat.h"
#include "platform/office/LabelSession.h"
#include "platform/office/OfficeServerIds.h"
#include "platform/office/ServerError.h"

namespace office {

BarTenderFormats::BarTenderFormats(std::shared_ptr<LabelSession> session)
    : m_session(std::move(session)) {}

const com::CDispatchTable& BarTenderFormats::Table() {
    static const com::CDispatchTable table(
        "Formats", IID_BarTenderFormats,
        {
            com::DispMethod("Open", bartender::kOpen, &BarTenderFormats::Open,
                            {"FileName", "CloseOthers", "Printer"}),
        });
    return table;
}

CComPtr<IDispatch> BarTenderFormats::Open(const std::string& fileName, bool closeOthers,
                                          const std::string& printer) {
    m_session->checkRunning();
    std::string error;
    auto label = LabelTemplate::load(fileName, error);
    if (!label) {
        ORLEX_LOG_ERROR("label server: " << error);
        raise(error);
    }
    if (closeOthers) {
        for (const auto& format : m_session->formats) {
            format->open = false;
        }
        m_session->formats.clear();
    }
    auto format = std::make_shared<OpenFormat>();
    format->path = fileName;
    format->label = std::move(*label);
    format->printer = printer;
    m_session->formats.push_back(format);
    return com::CreateObject<BarTenderFormat>(Module(), m_session, format);
}

}  // namespace office
