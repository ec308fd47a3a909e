#include "wirecore/CTCPClientConnection.h"

#include "bedrock/Logging.h"
#include "bedrock/OSQueries.h"
#include "wirecore/CConnectionUtil.h"
#include "wirecore/CConnector.h"
#include "wirecore/CMTProactor.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CSTReactor.h"
#include "wirecore/CTCPServiceHandler.h"

#include "wirecore/TCPLoops.h"

namespace ORLEX {
namespace Net {

CTCPClientConnection::CTCPClientConnection() {
    m_isClient = 1;
}

CTCPClientConnection::~CTCPClientConnection() {
    m_connector.reset();
    if (m_ownReactor) {
        m_ownReactor->stop();
    }
}

int CTCPClientConnection::createConnector(CTCPOption* option) {
    if (CTCPOption::useProactor()) {
        ACE_Reactor* r = getDefaultProactor();
        if (r == nullptr) {
            ORLEX_LOG_ERROR("CProactorConnector open failed:" << ORLEX_OS::lastError());
            return -1;
        }
        m_connector.reset(new CProactorConnector(this, r));
        return 0;
    }
    ACE_Reactor* r = nullptr;
    if (option != nullptr && option->getBoolOption(CData("useSpecialThread"))) {
        if (!m_ownReactor) {
            m_ownReactor.reset(new CSTReactor());
            m_ownReactor->start();
        }
        r = m_ownReactor->reactor();
    } else {
        r = nextTcpLoop();
    }
    if (r == nullptr) {
        return -1;
    }
    m_connector.reset(new CReactorConnector(this, r));
    return 0;
}

int CTCPClientConnection::connect(const CNetAddr& server, CITCPHandler* callback,
                                  CIMessageAnalyzer* analyzer, CTCPOption* option) {
    if (!m_connector) {
        createConnector(option);
    }
    m_serverAddr = server;
    setHandler(callback);
    setOption(option);
    m_analyzer.store(analyzer);
    setState(TCP_STATE_CONNECTING);
    if (!m_connector) {
        ORLEX_LOG_ERROR("m_pConnector is NULL");
    } else if (m_connector->connect(server) == 0) {
        return 0;
    }
    reportConnectFail(server, CNetAddr());
    return -1;
}

void CTCPClientConnection::reportConnectFail(const CNetAddr& remote, const CNetAddr& local) {
    setState(TCP_STATE_CONNECT_FAIL);
    CITCPHandler* cb = m_callback.load();
    if (cb != nullptr) {
        _SockInfo info;
        info.tcpHandle = m_tcpHandle;
        info.remoteAddr = remote;
        info.localAddr = local;
        cb->OnError(TCP_CONNECT_FAIL_ERROR, info);
    }
}

int CTCPClientConnection::connectAgain() {
    if (m_connector && m_connector->connect() != 0) {
        // Not even started: report it now, or the connection would wait in
        // "connecting" for ever.
        reportConnectFail(m_serverAddr, CNetAddr());
    }
    return 0;
}

int CTCPClientConnection::close() {
    int s = m_state.load();
    if (s == TCP_STATE_CONNECTING) {
        if (m_connector) {
            m_connector->cancel();
        }
    } else if (s == TCP_STATE_CONNECT_FAIL) {
        setState(TCP_STATE_CLOSED);
    } else {
        CTCPServiceHandler* h = m_handler.load();
        if (h != nullptr) {
            h->closeSocket();
        }
    }
    return 0;
}

void CTCPClientConnection::onTimer(const ACE_Time_Value& t) {
    CTCPConnection::onTimer(t);
    CConnectionUtil::checkReconnect(this, static_cast<int64_t>(t.sec()));
}

void CTCPClientConnection::onEstablish() {
    CTCPConnection::onEstablish();
    CITCPHandler* cb = m_callback.load();
    CTCPServiceHandler* h = m_handler.load();
    if (cb != nullptr && h != nullptr) {
        cb->OnConnect(h->sockInfo());
    }
}

}  // namespace Net
}  // namespace ORLEX
