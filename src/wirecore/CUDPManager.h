#pragma once

// CUDPManager: the process-wide UDP socket factory.
//
// Threads: the creates run on any thread; the sockets' callbacks on the
// "UDPManager" pool ("udp.threacount" threads, default 4); OnTimer (the
// sweep) on the module timer thread; GetTotals on the measuring thread. The
// manager's mutex guards the live list; the pending list belongs to the
// module timer thread. Proactor or reactor mode is fixed when the manager is
// made (from CTCPOption::useProactor).

#include "wirecore/CIUDPSocket.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Reactor.h>
#include <ace/Thread_Mutex.h>

#include <cstdint>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>

namespace ORLEX {

template <typename T>
class Singleton;

namespace Net {

class CMTProactor;
class CMTReactor;
class CUDPSockBase;

class WIRECORE_API CUDPManager : public CIUDPSocketFactory {
public:
    // Seconds a stamped closed socket waits before deletion (as the TCP table).
    static const int DELETE_DELAY = 30;
    // Real (monotonic) time a swept socket also waits after it left its event
    // loop: ACE's epoll reactor looks a handler up and only then takes its
    // dispatch reference, so a socket deleted in that gap would be reached
    // freed. The module tick's own 5 s spacing covers it in a host; the grace
    // covers sweeps driven faster (tests, direct calls).
    static constexpr std::chrono::milliseconds LOOP_GRACE{1000};

    // The singleton, made with its pool on the first call (thread-safe).
    static CUDPManager* instance();
    // The singleton when it exists, else null.
    static CUDPManager* existingInstance();
    // wirecore_cleanup: closes every live socket, stops the pool, deletes
    // the manager (and every socket it still holds).
    static void cleanup();

    CIUDPSocket* CreateUDPSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& local, int reuse,
                                 int headroom) override;
    CIUDPSocket* CreateCOSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& remote,
                                const ACE_INET_Addr& local, int reuse, int headroom) override;
    CIUDPSocket* CreateMulticastSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& group,
                                       ACE_INET_Addr& local, int reuse, int headroom) override;
    virtual ~CUDPManager();

    // Module tick (now in clock seconds): deletes swept sockets whose time
    // has come, moves closed sockets out of the live list (OnClose to an
    // owner still set, byte counts to the traffic statistics).
    void OnTimer(int64_t now);
    // Byte totals of the live sockets.
    void GetTotals(uint64_t& received, uint64_t& sent);
    // The completion pool's event loop; null in reactor mode.
    ACE_Reactor* GetProactor();
    // The next reactor of the reactor pool in turn; null in proactor mode.
    ACE_Reactor* GetReactor();
    // The loop a completion-style socket runs on: the completion pool, or
    // the next reactor in reactor mode.
    ACE_Reactor* completionLoop();
    bool proactorMode() const { return m_proactor != nullptr; }

    // Sizes of the two lists (tests, console).
    size_t liveCount();
    size_t pendingCount();
    // Replaces LOOP_GRACE (tests).
    void setLoopGrace(std::chrono::milliseconds grace);

private:
    friend class ORLEX::Singleton<CUDPManager>;
    explicit CUDPManager(bool useProactor);
    CIUDPSocket* addSocket(CUDPSockBase* sock, CIUDPSocketOwner* owner, const ACE_INET_Addr& local,
                           int reuse, int headroom);

    ACE_Thread_Mutex m_mutex;
    // Serialises sweeps (the module tick and direct calls).
    std::mutex m_sweepMutex;
    std::list<CUDPSockBase*> m_live;
    // A swept socket and when it joined the list (after it left its loop).
    struct Pending {
        CUDPSockBase* sock;
        std::chrono::steady_clock::time_point since;
    };
    std::list<Pending> m_pending;  // @GuardedBy m_sweepMutex
    std::chrono::milliseconds m_loopGrace = LOOP_GRACE;  // @GuardedBy m_sweepMutex
    std::unique_ptr<CMTProactor> m_proactor;
    std::unique_ptr<CMTReactor> m_reactor;
};

}  // namespace Net
}  // namespace ORLEX
