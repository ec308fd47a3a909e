#include "wirecore/CTCPServerConnection.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CTCPServiceHandler.h"

namespace ORLEX {
namespace Net {

CTCPServerConnection::CTCPServerConnection() {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CTCPServerConnection");
}

CTCPServerConnection::~CTCPServerConnection() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CTCPServerConnection");
}

void CTCPServerConnection::onTimer(const ACE_Time_Value& t) {
    CTCPConnection::onTimer(t);
}

void CTCPServerConnection::onEstablish() {
    CTCPConnection::onEstablish();
    CTCPServiceHandler* h = m_handler.load();
    CITCPHandler* cb = m_callback.load();
    if (cb != nullptr && h != nullptr) {
        CITCPHandler* replaced = cb->OnAccept(h->sockInfo());
        if (replaced != nullptr) {
            m_callback.store(replaced);
        }
        h->setHandler(m_callback.load());
    }
    if (h != nullptr) {
        ORLEX_LOG_DEBUG("connnection accepted:"
                        << m_tcpHandle << ", local:" << h->sockInfo().localAddr.ToString()
                        << ", remote:" << h->sockInfo().remoteAddr.ToString());
    }
}

}  // namespace Net
}  // namespace ORLEX
