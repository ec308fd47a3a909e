#include "wirecore/CUDPReactorSocket.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CUDPManager.h"

#include <cerrno>

namespace ORLEX {
namespace Net {

CUDPReactorSocket::CUDPReactorSocket() : m_recvBuffer(new char[RECV_BUFFER_SIZE]) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CUDPReactorSocket");
}

void CUDPReactorSocket::destroy() {
    remove_reference();
}

CUDPReactorSocket::~CUDPReactorSocket() {
    Close();
    ORLEX::CClassInstanceStat::instance()->classDestruct("CUDPReactorSocket");
}

int CUDPReactorSocket::sendDgram(const char*, int, const ACE_INET_Addr&) {
    return 0;
}

int CUDPReactorSocket::recvDgram(char*, int, ACE_INET_Addr&) {
    return 0;
}

ACE_HANDLE CUDPReactorSocket::get_handle() const {
    return m_loopHandle;
}

int CUDPReactorSocket::Open(const ACE_INET_Addr& local, int reuse) {
    if (CUDPSockBase::Open(local, reuse) != 0) {
        return -1;
    }
    ACE_HANDLE fd = GetHandle();
    ACE::set_flags(fd, ACE_NONBLOCK);
    m_loop = CUDPManager::instance()->GetReactor();
    m_loopHandle = fd;
    if (m_loop != nullptr) {
        reactor(m_loop);
        m_loop->register_handler(fd, this, ACE_Event_Handler::READ_MASK);
    }
    return 0;
}

int CUDPReactorSocket::handle_input(ACE_HANDLE) {
    ACE_INET_Addr from;
    int n = 0;
    {
        std::shared_lock<std::shared_mutex> lock(m_ioLock);
        if (m_socket == nullptr || m_socket->get_handle() == ACE_INVALID_HANDLE) {
            return 0;
        }
        n = recvDgram(m_recvBuffer.get() + m_headroom, RECV_BUFFER_SIZE - m_headroom, from);
    }
    if (n > 0) {
        countReceived(static_cast<uint64_t>(n));
        deliver(m_recvBuffer.get(), static_cast<unsigned int>(n), from, m_headroom);
    }
    return 0;
}

int CUDPReactorSocket::handle_close(ACE_HANDLE, ACE_Reactor_Mask) {
    if (m_loop != nullptr && m_loopHandle != ACE_INVALID_HANDLE) {
        m_loop->remove_handler(m_loopHandle,
                               ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
    }
    return 0;
}

int CUDPReactorSocket::SendTo(const char* data, int len, const ACE_INET_Addr& destination) {
    if (data == nullptr || len < 0) {
        return -1;
    }
    int n = -1;
    {
        std::shared_lock<std::shared_mutex> lock(m_ioLock);
        if (m_socket == nullptr || m_socket->get_handle() == ACE_INVALID_HANDLE) {
            return -1;
        }
        n = sendDgram(data, len, destination);
    }
    if (n >= 1) {
        countSent(static_cast<uint64_t>(n));
        return 0;
    }
    return -1;
}

int CUDPReactorSocket::Close() {
    ACE_HANDLE registered = m_loopHandle;
    m_loopHandle = ACE_INVALID_HANDLE;
    if (registered != ACE_INVALID_HANDLE && m_loop != nullptr) {
        m_loop->remove_handler(registered,
                               ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
    }
    return closeSocket() < 0 ? -1 : 0;
}

CUDPReSock::CUDPReSock() = default;

CUDPReSock::~CUDPReSock() {
    Close();
    dropSocket();
}

ACE_SOCK* CUDPReSock::CreateDgram(const ACE_INET_Addr& local, int reuse) {
    std::unique_ptr<ACE_SOCK_Dgram> dgram(new ACE_SOCK_Dgram());
    if (dgram->open(local, local.get_type(), 0, reuse) != 0) {
        ORLEX_LOG_ERROR("open sockdgram error:" << errno);
        return nullptr;
    }
    m_dgram = std::move(dgram);
    return m_dgram.get();
}

int CUDPReSock::sendDgram(const char* data, int len, const ACE_INET_Addr& to) {
    return static_cast<int>(m_dgram->send(data, static_cast<size_t>(len), to, 0));
}

int CUDPReSock::recvDgram(char* buffer, int len, ACE_INET_Addr& from) {
    return static_cast<int>(m_dgram->recv(buffer, static_cast<size_t>(len), from, 0));
}

}  // namespace Net
}  // namespace ORLEX
