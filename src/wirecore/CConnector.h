#pragma once

#include "wirecore/CNetAddr.h"
#include "wirecore/CRefCountedHandler.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/INET_Addr.h>

#include <condition_variable>
#include <mutex>

namespace ORLEX {
namespace Net {

class CTCPClientConnection;

// Opens the outgoing socket of a client connection: a non-blocking connect
// whose completion (success or failure) arrives as writability on the
// connector's event loop. One attempt at a time; the connection owns it.
// Reference counted: the owning connection holds one reference and the loop
// one for each callback it dispatches, so a callback never runs on a freed
// connector; release() detaches it from its connection first.
class WIRECORE_API CConnector : public CRefCountedHandler {
public:
    CConnector(CTCPClientConnection* connection, ACE_Reactor* reactor);
    // Abandons an attempt still pending.
    ~CConnector() override;
    // The owner lets go (its destructor): no callback reaches the connection
    // any more (waits for one that is running), the pending attempt is
    // abandoned without a report, and the owner's reference is dropped.
    // Never from one of the connector's own callbacks.
    void release();
    CConnector(const CConnector&) = delete;
    CConnector& operator=(const CConnector&) = delete;

    // Stores the server (host name or IP text, any family) and starts an
    // attempt; 0, or -1 when it cannot start.
    virtual int connect(const CNetAddr& server);
    // A new attempt to the stored address; 0, or -1 when it cannot start.
    virtual int connect();
    // Abandons the pending attempt, which then reports as failed
    // (connectFail, OnError 20201) on the calling thread; 0.
    virtual int cancel();

    ACE_HANDLE get_handle() const override;
    // The attempt completed (loop thread).
    int handle_output(ACE_HANDLE fd) override;
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

protected:
    // The socket is connected: make or reuse the socket handler and open it.
    virtual void onConnected(ACE_HANDLE fd, const ACE_INET_Addr& local) = 0;
    // Address reuse on the outgoing socket.
    virtual bool reuseAddress() const = 0;
    // connectFail and OnError 20201, with the failure logged.
    void onConnectFailed(int error);
    // Takes the attempt's socket away from the loop; -1 when none is pending.
    int takePending();

    ACE_INET_Addr m_remote;
    CTCPClientConnection* m_connection;

private:
    // A loop callback's stay: entered() is false when the connector is
    // detached (the callback must return at once); release() waits for the
    // scopes that entered.
    class CallbackScope {
    public:
        explicit CallbackScope(CConnector& connector);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
        bool entered() const { return m_entered; }

    private:
        CConnector& m_connector;
        bool m_entered;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_fd = -1;            // @GuardedBy m_mutex
    int m_pendingError = 0;   // @GuardedBy m_mutex
    bool m_detached = false;  // @GuardedBy m_mutex
    int m_busy = 0;           // callbacks running, @GuardedBy m_mutex
};

// Deleter of the owner's connector pointer.
struct CConnectorRelease {
    void operator()(CConnector* connector) const { connector->release(); }
};

// The connector of completion mode: the "default" pool; each successful
// attempt makes a new socket handler.
class WIRECORE_API CProactorConnector : public CConnector {
public:
    CProactorConnector(CTCPClientConnection* connection, ACE_Reactor* reactor);
    ~CProactorConnector() override;

protected:
    void onConnected(ACE_HANDLE fd, const ACE_INET_Addr& local) override;
    bool reuseAddress() const override { return true; }
};

// The connector of reactor mode: the connection's chosen reactor; every
// attempt reuses the connection's reactor socket handler.
class WIRECORE_API CReactorConnector : public CConnector {
public:
    CReactorConnector(CTCPClientConnection* connection, ACE_Reactor* reactor);
    ~CReactorConnector() override;

    // -1 when the connection already has a socket handler; else makes it.
    int connect(const CNetAddr& server) override;
    using CConnector::connect;

protected:
    void onConnected(ACE_HANDLE fd, const ACE_INET_Addr& local) override;
    bool reuseAddress() const override { return false; }
};

}  // namespace Net
}  // namespace ORLEX
