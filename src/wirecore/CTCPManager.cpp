#include "wirecore/CTCPManager.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/CCmdController.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CMTProactor.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CTCPClientConnection.h"
#include "wirecore/CTCPServer.h"
#include "wirecore/CTCPServiceHandler.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/TCPLoops.h"

#include <mutex>

namespace ORLEX {
namespace Net {

namespace {

void tcpModuleStart() {
    CTCPOption::setUserProactor(true);
}

// The tick never makes the table: without one there is nothing to sweep, and
// a tick during exit must not build what exit is taking down.
void tcpModuleTick(int64_t now) {
    if (CConnectionManager* table = CConnectionManager::existing()) {
        table->onTimer(now);
    }
}

void tcpModuleCleanup() {
    CConnectionManager::cleanup();
}

// Joins the module tick at library load, in the TCP table's slot.
struct TcpModuleRegistration {
    TcpModuleRegistration() {
        ModuleParticipant p;
        p.onModuleStart = &tcpModuleStart;
        p.onTimer = &tcpModuleTick;
        p.cleanup = &tcpModuleCleanup;
        registerModuleParticipant(MODULE_TCP_TABLE, p);
    }
};
TcpModuleRegistration g_registration;

}  // namespace

CITCPManager* GetTCPManager() {
    CWirecoreManager::instance();
    return CTCPManager::instance();
}

CTCPManager* CTCPManager::instance() {
    // Never deleted: callers may hold the pointer until the process ends.
    static CTCPManager* manager = new CTCPManager();
    return manager;
}

CTCPManager::CTCPManager() {
    ORLEX::CClassInstanceStat::instance();
    ORLEX::CCmdController::Instance().addTarget(&m_cmdTarget);
}

CTCPManager::~CTCPManager() = default;

CTCPConnection* CTCPManager::find(uint64_t handle) {
    return CConnectionManager::instance()->find(handle);
}

uint64_t CTCPManager::Connect(const CNetAddr& server, CITCPHandler* handler,
                              CIMessageAnalyzer* analyzer, CTCPOption* option) {
    CTCPClientConnection* c = new CTCPClientConnection();
    uint64_t handle = c->tcpHandle();
    CConnectionManager::instance()->add(c);
    c->connect(server, handler, analyzer, option);
    return handle;
}

uint64_t CTCPManager::Connect(const CNetAddr& server, CITCPHandler* handler, CTCPOption* option) {
    return Connect(server, handler, nullptr, option);
}

CTCPServer* CTCPManager::findServer(const CNetAddr& local) {
    for (CTCPServer* s : m_servers) {
        if (s->listenAddr() == local) {
            return s;
        }
    }
    return nullptr;
}

int CTCPManager::Listen(const CNetAddr& local, CITCPHandler* handler, CIMessageAnalyzer* analyzer,
                        CTCPOption* option) {
    CTCPServer* server = findServer(local);
    if (server != nullptr && server->isListening()) {
        return -1;
    }
    if (server == nullptr) {
        if (CTCPOption::useProactor()) {
            server = new CAsynchTCPServer(getDefaultProactor());
        } else {
            server = new CReactorTCPServer(nextTcpLoop());
        }
        m_servers.push_back(server);
    } else {
        // A retry: the loop it was made for may have been replaced since.
        server->reactor(dynamic_cast<CAsynchTCPServer*>(server) != nullptr ? getDefaultProactor()
                                                                           : nextTcpLoop());
    }
    server->setCallback(handler);
    server->setAnalyzer(analyzer);
    server->setOption(option);
    return server->listen(local);
}

bool CTCPManager::IsConnected(uint64_t handle) {
    return CConnectionManager::instance()->isConnected(handle);
}

int CTCPManager::Close(uint64_t handle) {
    CTCPConnection* c = find(handle);
    if (c == nullptr) {
        return -1;
    }
    c->close();
    return 0;
}

int CTCPManager::SendV(uint64_t handle, T_IOBuf* bufs, int count, int flag) {
    CTCPConnection* c = find(handle);
    return c == nullptr ? -1 : c->sendv(bufs, count, flag);
}

int CTCPManager::Send(uint64_t handle, const char* data, int len, int flag) {
    CTCPConnection* c = find(handle);
    return c == nullptr ? -1 : c->send(data, len, flag);
}

int CTCPManager::SetSendQueueSize(uint64_t handle, unsigned size) {
    CTCPConnection* c = find(handle);
    return c == nullptr ? -1 : c->setSendQueueSize(size);
}

CITCPHandler* CTCPManager::GetHandler(uint64_t handle) {
    CTCPConnection* c = find(handle);
    return c == nullptr ? nullptr : c->callback();
}

int CTCPManager::SetHandler(uint64_t handle, CITCPHandler* handler) {
    CTCPConnection* c = find(handle);
    if (c == nullptr) {
        return -1;
    }
    c->setHandler(handler);
    return 0;
}

CTCPOption* CTCPManager::GetOption(uint64_t handle) {
    CTCPConnection* c = find(handle);
    return c == nullptr ? nullptr : c->option();
}

int CTCPManager::GetSockAddr(uint64_t handle, _SockAddr& addr) {
    CTCPConnection* c = find(handle);
    if (c == nullptr || c->handler() == nullptr) {
        return -1;
    }
    return c->getSockAddr(&addr);
}

CIConnection* CTCPManager::GetConnection(uint64_t handle) {
    return find(handle);
}

}  // namespace Net
}  // namespace ORLEX
