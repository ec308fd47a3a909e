#pragma once

// The readiness-driven UDP socket of reactor mode: registered for reads with
// one reactor of the factory's reactor pool, it reads each datagram in its
// read callback (on that reactor's thread) and sends synchronously on the
// caller's thread, without a send queue.

#include "wirecore/CRefCountedHandler.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/Reactor.h>
#include <ace/SOCK_Dgram.h>

#include <memory>

namespace ORLEX {
namespace Net {

class WIRECORE_API CUDPReactorSocket : public CRefCountedHandler, public CUDPSockBase {
public:
    static const int RECV_BUFFER_SIZE = 10240;

    // Reference counted like CUDPProactorSocket.
    CUDPReactorSocket();
    ~CUDPReactorSocket() override;
    // Drops the factory's reference: the object goes with the last one, which
    // may be that of a loop thread still dispatching a read to it.
    void destroy() override;

    // Datagram send and receive of the socket kind; 0 here.
    virtual int sendDgram(const char* data, int len, const ACE_INET_Addr& to);
    virtual int recvDgram(char* buffer, int len, ACE_INET_Addr& from);

    ACE_HANDLE get_handle() const override;
    // One read: delivers a datagram of more than 0 bytes; always 0.
    int handle_input(ACE_HANDLE fd) override;
    // Unregisters for all events without a further callback; 0.
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

    // Opens, switches to non-blocking and registers with the next reactor: 0, -1.
    int Open(const ACE_INET_Addr& local, int reuse) override;
    // Sends at once: 0 when bytes went out, else -1.
    int SendTo(const char* data, int len, const ACE_INET_Addr& destination) override;
    // Unregisters, then closes the socket.
    int Close() override;

protected:
    std::unique_ptr<char[]> m_recvBuffer;
    ACE_Reactor* m_loop = nullptr;
    ACE_HANDLE m_loopHandle = ACE_INVALID_HANDLE;
};

class WIRECORE_API CUDPReSock : public CUDPReactorSocket {
public:
    CUDPReSock();
    ~CUDPReSock() override;
    int sendDgram(const char* data, int len, const ACE_INET_Addr& to) override;
    int recvDgram(char* buffer, int len, ACE_INET_Addr& from) override;
    ACE_SOCK* CreateDgram(const ACE_INET_Addr& local, int reuse) override;

private:
    std::unique_ptr<ACE_SOCK_Dgram> m_dgram;
};

}  // namespace Net
}  // namespace ORLEX
