#pragma once

#include "wirecore/CNetAddr.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/INET_Addr.h>

#include <atomic>
#include <memory>

namespace ORLEX {
namespace Net {

class CITCPHandler;
class CIMessageAnalyzer;
class CTCPOption;
class CTCPServerConnection;

// A listening socket on an event loop; every accepted socket becomes a
// server connection with the server's callback, a copy of its option and
// an analyzer instance of its own. Fields are set by Listen before the
// server listens and only read afterwards; accepts run on the loop thread.
class WIRECORE_API CTCPServer : public ACE_Event_Handler {
public:
    explicit CTCPServer(ACE_Reactor* reactor);
    // Stops listening.
    ~CTCPServer() override;
    CTCPServer(const CTCPServer&) = delete;
    CTCPServer& operator=(const CTCPServer&) = delete;

    // 0 at once when listening; else opens the address: 0, or -1 (logged with
    // the port and the errno; the server stays, not listening).
    virtual int listen(const CNetAddr& address);
    // Binds and listens; 0 or -1.
    virtual int open(const ACE_INET_Addr& address);

    void setCallback(CITCPHandler* callback) { m_callback = callback; }
    void setAnalyzer(CIMessageAnalyzer* analyzer) { m_analyzer = analyzer; }
    // Copies the option into the server's own (nothing for null).
    void setOption(const CTCPOption* option);
    // Callback, option copy and analyzer instance for a new connection; 0, or -1 for null.
    int prepareConnection(CTCPServerConnection* connection);
    bool isListening() const { return m_listening.load(); }
    const CNetAddr& listenAddr() const { return m_listenAddr; }
    // The port the system bound (the chosen one for port 0); 0 before listen.
    int boundPort() const { return m_boundPort.load(); }

    ACE_HANDLE get_handle() const override { return m_fd; }
    // Accepts what is waiting (loop thread).
    int handle_input(ACE_HANDLE fd) override;
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

protected:
    // One accepted, non-blocking socket and its peer (listener's loop thread).
    virtual void onAccepted(ACE_HANDLE fd, const ACE_INET_Addr& remote) = 0;
    // An accept failed with errno err (not EAGAIN, not a descriptor shortage).
    virtual void onAcceptError(int err);
    // Out of descriptors: the spare one makes room to take the waiting
    // connection and close it, so the listener does not fire again at once.
    // True when one was shed (loop thread).
    bool shedOnShortage(int err);

    CITCPHandler* m_callback = nullptr;
    CIMessageAnalyzer* m_analyzer = nullptr;
    std::unique_ptr<CTCPOption> m_option;
    CNetAddr m_listenAddr;
    std::atomic<bool> m_listening{false};
    int m_fd = -1;
    std::atomic<int> m_boundPort{0};
    // Kept open while listening, given up for a moment on a shortage.
    int m_spareFd = -1;
    // A shortage was logged and no accept has succeeded since (loop thread).
    bool m_shortageLogged = false;
};

// Completion mode: accepts on the "default" pool. Each accepted socket is
// handed, round robin, to a loop of the TCP layer, which makes its connection
// and opens it (OnAccept, then the first read) on its own thread: the
// listener only accepts, so a burst of connects is opened by all the loops
// at once.
class WIRECORE_API CAsynchTCPServer : public CTCPServer {
public:
    explicit CAsynchTCPServer(ACE_Reactor* reactor);

protected:
    void onAccepted(ACE_HANDLE fd, const ACE_INET_Addr& remote) override;

private:
    // Makes and opens the connection of an accepted socket (loop thread).
    void openAccepted(ACE_Reactor* loop, ACE_HANDLE fd, const ACE_INET_Addr& remote);
};

// Reactor mode: accepts on its reactor; each connection runs on the next
// reactor of the "default" group.
class WIRECORE_API CReactorTCPServer : public CTCPServer {
public:
    explicit CReactorTCPServer(ACE_Reactor* reactor);

protected:
    void onAccepted(ACE_HANDLE fd, const ACE_INET_Addr& remote) override;
    void onAcceptError(int err) override;
};

}  // namespace Net
}  // namespace ORLEX
