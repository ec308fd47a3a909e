#pragma once

#include "wirecore/CNetAddr.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/INET_Addr.h>

#include <mutex>

namespace ORLEX {
namespace Net {

class CTCPClientConnection;

// Opens the outgoing socket of a client connection: a non-blocking connect
// whose completion (success or failure) arrives as writability on the
// connector's event loop. One attempt at a time; the connection owns it.
class WIRECORE_API CConnector : public ACE_Event_Handler {
public:
    CConnector(CTCPClientConnection* connection, ACE_Reactor* reactor);
    // Abandons an attempt still pending.
    ~CConnector() override;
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
    mutable std::mutex m_mutex;
    int m_fd = -1;
    int m_pendingError = 0;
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
