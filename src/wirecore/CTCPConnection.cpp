#include "wirecore/CTCPConnection.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "bedrock/TimeUtil.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CConnectionUtil.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CTCPProactorHandler.h"
#include "wirecore/CTCPReactorHandler.h"

namespace ORLEX {
namespace Net {

namespace {
std::mutex& handleMutex() {
    static std::mutex m;
    return m;
}
uint64_t g_nextHandle = 2;
}  // namespace

uint64_t nextTcpHandle() {
    std::lock_guard<std::mutex> lock(handleMutex());
    return g_nextHandle++ & 0xffffffffu;
}

CTCPConnection::CTCPConnection() : m_tcpHandle(nextTcpHandle()), m_createTime(ORLEX::nowTimet()) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CTCPConnection");
}

CTCPConnection::~CTCPConnection() {
    m_handler.store(nullptr);
    m_handlers.clear();
    ORLEX::CClassInstanceStat::instance()->classDestruct("CTCPConnection");
}

void CTCPConnection::setState(int state) {
    if (state == m_state.load()) {
        return;
    }
    if (state == TCP_STATE_ESTABLISH) {
        m_establishTime.store(ORLEX::nowTimet());
    }
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.store(state);
}

bool CTCPConnection::isFinished() const {
    if (!m_closedLocally.load() && m_option.autoReconnect()) {
        return false;
    }
    int s = m_state.load();
    return s == TCP_STATE_CLOSED || s == TCP_STATE_CONNECT_FAIL;
}

void CTCPConnection::setHandler(CITCPHandler* callback) {
    m_callback.store(callback);
    CTCPServiceHandler* h = m_handler.load();
    if (h != nullptr) {
        h->setHandler(callback);
    }
}

void CTCPConnection::setAnalyzer(CIMessageAnalyzer* analyzer) {
    m_analyzer.store(analyzer);
    CTCPServiceHandler* h = m_handler.load();
    if (h != nullptr) {
        h->setAnalyzer(analyzer);
    }
}

int CTCPConnection::setOption(const CTCPOption* option) {
    if (option == nullptr) {
        return -1;
    }
    m_option = *option;
    return 0;
}

void CTCPConnection::installHandler(CTCPServiceHandler* handler) {
    {
        std::lock_guard<std::mutex> lock(m_handlersMutex);
        m_handlers.emplace_back(handler);
    }
    handler->bindConnection(this);
    m_handler.store(handler);
}

CTCPProactorHandler* CTCPConnection::createProactorHandler() {
    CTCPProactorHandler* h = new CTCPProactorHandler();
    installHandler(h);
    return h;
}

CTCPReactorHandler* CTCPConnection::createReactorHandler() {
    CTCPReactorHandler* h = new CTCPReactorHandler();
    installHandler(h);
    return h;
}

int CTCPConnection::close() {
    ORLEX_LOG_DEBUG("local close tcp connection proactively,tcphandle:"
                    << m_tcpHandle << ", clientip:" << peerAddress().ToString());
    m_closedLocally.store(true);
    m_closeRequestTime.store(CSimpleTimer::nowt());
    CTCPServiceHandler* h = m_handler.load();
    if (h == nullptr) {
        return -1;
    }
    m_state.store(TCP_STATE_CLOSING);
    h->closeSocket();
    return 0;
}

int CTCPConnection::sendv(T_IOBuf* bufs, int count, int flag) {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? -1 : h->sendv(bufs, count, flag);
}

int CTCPConnection::send(const char* data, int len, int flag) {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? -1 : h->send(data, len, flag);
}

unsigned CTCPConnection::sendQueueSpace() {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? 0 : h->sendQueueSpace();
}

unsigned CTCPConnection::sendQueueCapacity() {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? 0 : h->sendQueueCapacity();
}

unsigned CTCPConnection::cacheBlockSize() {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? 0 : h->cacheBlockSize();
}

int CTCPConnection::setCacheBlockSize(int n) {
    CTCPServiceHandler* h = m_handler.load();
    return h == nullptr ? -1 : h->setCacheBlockSize(n);
}

int CTCPConnection::setSendQueueSize(unsigned size) {
    CTCPServiceHandler* h = m_handler.load();
    if (h == nullptr) {
        return -1;
    }
    h->setSendQueueSize(size);
    return 0;
}

int CTCPConnection::getSockAddr(_SockAddr* addr) {
    CTCPServiceHandler* h = m_handler.load();
    if (h == nullptr || addr == nullptr) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_stateMutex);
    addr->clientAddr = h->sockInfo().remoteAddr;
    addr->serverAddr = h->sockInfo().localAddr;
    return 0;
}

CNetAddr CTCPConnection::peerAddress() {
    _SockAddr addr;
    getSockAddr(&addr);
    return addr.clientAddr;
}

int CTCPConnection::setUserData(void* data) {
    m_userData.store(data);
    return 0;
}

int CTCPConnection::setSendMode(int mode) {
    CTCPServiceHandler* h = m_handler.load();
    if (h == nullptr) {
        return -1;
    }
    h->setSendMode(mode);
    return 0;
}

void CTCPConnection::onTimer(const ACE_Time_Value& t) {
    baseTimer(static_cast<int64_t>(t.sec()));
}

void CTCPConnection::baseTimer(int64_t t) {
    int s = m_state.load();
    if (s != TCP_STATE_ESTABLISH && s != TCP_STATE_CLOSING) {
        CConnectionUtil::checkHeartBeat(this, t);
        return;
    }
    CTCPServiceHandler* h = m_handler.load();
    // A partly filled cache block waits at most one tick.
    if (h != nullptr) {
        h->flushCache();
    }
    int64_t req = m_closeRequestTime.load();
    if (req != 0 && t - req > CLOSE_TIMEOUT) {
        ORLEX_LOG_WARNING("close on timeout closet=" << req << " current_time=" << t
                                                     << " this=" << this);
        if (h != nullptr) {
            ORLEX_LOG_INFO(h->info());
        }
    }
    bool closed = h != nullptr && h->isClosed();
    if (!closed) {
        if (req == 0 || t - req <= CLOSE_TIMEOUT) {
            CConnectionUtil::checkHeartBeat(this, t);
            return;
        }
    }
    m_closedTime.store(t);
    m_state.store(TCP_STATE_CLOSED);
}

void CTCPConnection::onEstablish() {
    setState(TCP_STATE_ESTABLISH);
    m_times.establishedAt = CSimpleTimer::nowt();
    m_times.reconnectInterval = 0;
    m_times.nextReconnectTime = 0;
    CConnectionManager::instance()->add(this);
}

}  // namespace Net
}  // namespace ORLEX
