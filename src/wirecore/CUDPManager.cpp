#include "wirecore/CUDPManager.h"

#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CMTProactor.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CTrafficStat.h"
#include "wirecore/CUDPProactorSocket.h"
#include "wirecore/CUDPReactorSocket.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/CWirecoreManager.h"

#include <ace/Guard_T.h>

#include <mutex>
#include <new>

namespace ORLEX {
namespace Net {

namespace {

using Instance = ORLEX::Singleton<CUDPManager>;

// The factory's place in the module tick and in wirecore_cleanup.
struct Registration {
    Registration() {
        ModuleParticipant p;
        p.onTimer = [](int64_t now) {
            // Never made by the tick (nothing to sweep without it; not during exit).
            if (CUDPManager* factory = Instance::existing()) {
                factory->OnTimer(now);
            }
            // The traffic measurement of the tick, once both transports swept.
            CTrafficStat::instance()->measure();
        };
        p.cleanup = &CUDPManager::cleanup;
        registerModuleParticipant(MODULE_UDP_FACTORY, p);
    }
} g_registration;

}  // namespace

CIUDPSocketFactory* GetUDPSocketFactory() {
    CWirecoreManager::instance();
    return CUDPManager::instance();
}

CUDPManager* CUDPManager::instance() {
    if (CUDPManager* existing = Instance::existing()) {
        return existing;
    }
    CWirecoreManager::armExitCleanup();  // the pool's threads stop before exit
    return Instance::instance(CTCPOption::useProactor());
}

CUDPManager* CUDPManager::existingInstance() {
    return Instance::existing();
}

CUDPManager::CUDPManager(bool useProactor) {
    const int n = ORLEX::Config::getInt("udp.threacount", 4);
    if (useProactor) {
        m_proactor = std::make_unique<CMTProactor>("UDPManager");
        m_proactor->setThreadCount(n);
        m_proactor->start();
    } else {
        m_reactor = std::make_unique<CMTReactor>("UDPManager");
        m_reactor->setThreadCount(n);
        m_reactor->start();
    }
}

CUDPManager::~CUDPManager() {
    // Stop the loops first: no callback may run on a socket being deleted.
    if (m_proactor != nullptr) {
        m_proactor->stop();
    }
    if (m_reactor != nullptr) {
        m_reactor->stop();
    }
    // A socket a deferred reply still holds goes when that reply lets go.
    for (CUDPSockBase* s : m_live) {
        s->Close();
        if (!s->orphanIfReferenced()) {
            s->destroy();
        }
    }
    for (const Pending& p : m_pending) {
        if (!p.sock->orphanIfReferenced()) {
            p.sock->destroy();
        }
    }
}

void CUDPManager::cleanup() {
    CUDPManager* doomed = Instance::existing();
    if (doomed == nullptr) {
        return;
    }
    {
        ACE_Guard<ACE_Thread_Mutex> guard(doomed->m_mutex);
        for (CUDPSockBase* s : doomed->m_live) {
            s->Close();
        }
    }
    Instance::close();
}

ACE_Reactor* CUDPManager::GetProactor() {
    return m_proactor != nullptr ? m_proactor->reactor() : nullptr;
}

ACE_Reactor* CUDPManager::GetReactor() {
    if (m_reactor == nullptr) {
        return nullptr;
    }
    ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
    return m_reactor->nextReactor();
}

ACE_Reactor* CUDPManager::completionLoop() {
    return m_proactor != nullptr ? GetProactor() : GetReactor();
}

CIUDPSocket* CUDPManager::addSocket(CUDPSockBase* sock, CIUDPSocketOwner* owner,
                                    const ACE_INET_Addr& local, int reuse, int headroom) {
    if (sock == nullptr) {
        ORLEX_LOG_ERROR("CUDPManager open Dgram sock out of memory or unsupported");
        return nullptr;
    }
    sock->SetOwner(owner);
    sock->SetHeadroom(headroom);  // a bad headroom leaves 0
    if (sock->Open(local, reuse) == -1) {
        sock->destroy();
        return nullptr;
    }
    ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
    m_live.push_back(sock);
    return sock;
}

CIUDPSocket* CUDPManager::CreateUDPSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& local,
                                          int reuse, int headroom) {
    CUDPSockBase* sock = nullptr;
    if (m_proactor != nullptr) {
        sock = new (std::nothrow) CUDPSock();
    } else {
        sock = new (std::nothrow) CUDPReSock();
    }
    return addSocket(sock, owner, local, reuse, headroom);
}

CIUDPSocket* CUDPManager::CreateCOSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& remote,
                                         const ACE_INET_Addr& local, int reuse, int headroom) {
    return addSocket(new (std::nothrow) CUDPCOSock(remote), owner, local, reuse, headroom);
}

CIUDPSocket* CUDPManager::CreateMulticastSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& group,
                                                ACE_INET_Addr& local, int reuse, int headroom) {
    CUDPMulticastSock* sock = new (std::nothrow) CUDPMulticastSock(group);
    CIUDPSocket* made = addSocket(sock, owner, local, reuse, headroom);
    if (made != nullptr) {
        local = sock->local();
    }
    return made;
}

void CUDPManager::OnTimer(int64_t now) {
    std::lock_guard<std::mutex> sweep(m_sweepMutex);
    // 1. Deletion of swept sockets (module timer thread only).
    const auto realNow = std::chrono::steady_clock::now();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        CUDPSockBase* s = it->sock;
        // A socket still held by a deferred reply waits for a later tick; one
        // a loop thread is still dispatching to outlives destroy() (ACE's
        // handler reference), and none goes before the loop grace has passed.
        if (s->GetHandle() != ACE_INVALID_HANDLE || now - s->closeTime() <= DELETE_DELAY ||
            s->referenced() || realNow - it->since < m_loopGrace) {
            ++it;
            continue;
        }
        it = m_pending.erase(it);
        ORLEX_LOG_DEBUG("udp sock(port=" << s->GetPort() << ") deleted");
        s->destroy();
    }
    // 2. Closed sockets leave the live list.
    std::list<CUDPSockBase*> closed;
    {
        ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
        for (auto it = m_live.begin(); it != m_live.end();) {
            if ((*it)->GetHandle() == ACE_INVALID_HANDLE) {
                closed.push_back(*it);
                it = m_live.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The owner is called outside the manager's mutex.
    for (CUDPSockBase* s : closed) {
        s->notifyClosed();
        CTrafficStat::instance()->addClosedUDP(s->receivedBytes(), s->sentBytes());
        m_pending.push_back({s, std::chrono::steady_clock::now()});
        ORLEX_LOG_DEBUG("udp sock(port=" << s->GetPort() << ") removed");
    }
    // 3. Stamp sockets closed since step 2.
    ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
    for (CUDPSockBase* s : m_live) {
        if (s->GetHandle() == ACE_INVALID_HANDLE) {
            s->setCloseTime(now);
        }
    }
}

void CUDPManager::GetTotals(uint64_t& received, uint64_t& sent) {
    received = 0;
    sent = 0;
    ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
    for (CUDPSockBase* s : m_live) {
        received += s->receivedBytes();
        sent += s->sentBytes();
    }
}

void CUDPManager::setLoopGrace(std::chrono::milliseconds grace) {
    std::lock_guard<std::mutex> sweep(m_sweepMutex);
    m_loopGrace = grace;
}

size_t CUDPManager::pendingCount() {
    std::lock_guard<std::mutex> sweep(m_sweepMutex);
    return m_pending.size();
}

size_t CUDPManager::liveCount() {
    ACE_Guard<ACE_Thread_Mutex> guard(m_mutex);
    return m_live.size();
}

}  // namespace Net
}  // namespace ORLEX
