#include "platform/office/BarTenderFormat.h"

#include <algorithm>

#include "bedrock/Logging.h"
#include "platform/office/LabelPrintJob.h"
#include "platform/office/LabelSession.h"
#include "platform/office/OfficeServerIds.h"
#include "platform/office/ServerError.h"

namespace office {

BarTenderFormat::BarTenderFormat(std::shared_ptr<LabelSession> session,
                                 std::shared_ptr<OpenFormat> format)
    : m_session(std::move(session)), m_format(std::move(format)) {}

const com::CDispatchTable& BarTenderFormat::Table() {
    static const com::CDispatchTable table(
        "Format", IID_BarTenderFormat,
        {
            com::DispGetSet("PrintSetup", bartender::kPrintSetup, &BarTenderFormat::GetPrintSetup,
                            nullptr),
            com::DispMethod("SetNamedSubStringValue", bartender::kSetNamedSubStringValue,
                            &BarTenderFormat::SetNamedSubStringValue, {"SubStringName", "Value"}),
            com::DispGetSet("Flag2", bartender::kFlag2, &BarTenderFormat::GetFlag2,
                            &BarTenderFormat::SetFlag2),
            com::DispGetSet("Flag1E", bartender::kFlag1E, &BarTenderFormat::GetFlag1E,
                            &BarTenderFormat::SetFlag1E),
            com::DispMethod("PrintOut", bartender::kPrintOut, &BarTenderFormat::PrintOut,
                            {"ShowStatusWindow", "ShowPrintDialog"}),
            com::DispMethod("Close", bartender::kClose, &BarTenderFormat::Close, {"SaveOptions"}),
        });
    return table;
}

CComPtr<IDispatch> BarTenderFormat::GetPrintSetup() {
    checkOpen(*m_session, *m_format);
    return com::CreateObject<BarTenderPrintSetup>(Module(), m_session, m_format);
}

void BarTenderFormat::SetNamedSubStringValue(const std::string& name, const std::string& value) {
    checkOpen(*m_session, *m_format);
    m_format->subStrings[name] = value;
}

bool BarTenderFormat::GetFlag2() {
    checkOpen(*m_session, *m_format);
    return m_format->flag2;
}

void BarTenderFormat::SetFlag2(bool value) {
    checkOpen(*m_session, *m_format);
    m_format->flag2 = value;
}

bool BarTenderFormat::GetFlag1E() {
    checkOpen(*m_session, *m_format);
    return m_format->flag1E;
}

void BarTenderFormat::SetFlag1E(bool value) {
    checkOpen(*m_session, *m_format);
    m_format->flag1E = value;
}

long BarTenderFormat::PrintOut(bool, bool showDialog) {
    checkOpen(*m_session, *m_format);
    if (showDialog) {
        ORLEX_LOG_NOTICE("label server: no print dialog here; " << m_format->path
                                                                 << " is printed as it is");
    }
    LabelPrintJob job{m_format->path, m_format->subStrings, m_format->copies, m_format->printer};
    std::string error;
    if (!job.print(error)) {
        ORLEX_LOG_ERROR("label server: " << m_format->path << ": " << error);
        raise(error);
    }
    return 0;
}

void BarTenderFormat::Close(long) {
    checkOpen(*m_session, *m_format);
    m_format->open = false;
    auto& formats = m_session->formats;
    formats.erase(std::remove(formats.begin(), formats.end(), m_format), formats.end());
}

BarTenderPrintSetup::BarTenderPrintSetup(std::shared_ptr<LabelSession> session,
                                         std::shared_ptr<OpenFormat> format)
    : m_session(std::move(session)), m_format(std::move(format)) {}

const com::CDispatchTable& BarTenderPrintSetup::Table() {
    static const com::CDispatchTable table(
        "PrintSetup", IID_BarTenderPrintSetup,
        {
            com::DispGetSet("IdenticalCopies", bartender::kIdenticalCopies,
                            &BarTenderPrintSetup::GetIdenticalCopies,
                            &BarTenderPrintSetup::SetIdenticalCopies),
        });
    return table;
}

long BarTenderPrintSetup::GetIdenticalCopies() {
    checkOpen(*m_session, *m_format);
    return m_format->copies;
}

void BarTenderPrintSetup::SetIdenticalCopies(long copies) {
    checkOpen(*m_session, *m_format);
    if (copies < 1 || copies > 1000) {
        raise("The number of copies must be from 1 to 1000.");
    }
    m_format->copies = static_cast<int>(copies);
}

}  // namespace office
