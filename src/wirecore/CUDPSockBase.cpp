#include "wirecore/CUDPSockBase.h"

#include "bedrock/CClassInstanceStat.h"

#include <cerrno>

namespace ORLEX {
namespace Net {

CUDPSockBase::CUDPSockBase() {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CUDPSockBase");
}

CUDPSockBase::~CUDPSockBase() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CUDPSockBase");
}

int CUDPSockBase::Send(const char*, int) {
    return -1;
}

int CUDPSockBase::SendTo(const char*, int, const ACE_INET_Addr&) {
    return -1;
}

int CUDPSockBase::SetSendQueueSize(int) {
    return -1;
}

int CUDPSockBase::SetRecvBufSize(int bytes) {
    return SetOption(SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

int CUDPSockBase::SetSendBufSize(int bytes) {
    return SetOption(SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes));
}

int CUDPSockBase::DisableConnReset() {
    // Linux has no control for this: the flag itself makes the reads and
    // sends pass over ECONNREFUSED / ECONNRESET.
    m_resetReportsOff = true;
    return 0;
}

int CUDPSockBase::SetOption(int level, int name, void* value, int length) {
    std::shared_lock<std::shared_mutex> lock(m_ioLock);
    if (m_socket == nullptr || m_socket->get_handle() == ACE_INVALID_HANDLE) {
        return -1;
    }
    return m_socket->set_option(level, name, value, length);
}

int CUDPSockBase::GetOption(int level, int name, void* value, int* length) {
    std::shared_lock<std::shared_mutex> lock(m_ioLock);
    if (m_socket == nullptr || m_socket->get_handle() == ACE_INVALID_HANDLE || length == nullptr) {
        return -1;
    }
    return m_socket->get_option(level, name, value, length);
}

int CUDPSockBase::GetLocalAddr(ACE_Addr& address) {
    std::shared_lock<std::shared_mutex> lock(m_ioLock);
    if (m_socket == nullptr) {
        return -1;
    }
    return m_socket->get_local_addr(address);
}

int CUDPSockBase::GetRemoteAddr(ACE_Addr& address) {
    std::shared_lock<std::shared_mutex> lock(m_ioLock);
    if (m_socket == nullptr) {
        return -1;
    }
    return m_socket->get_remote_addr(address);
}

ACE_HANDLE CUDPSockBase::GetHandle() {
    std::shared_lock<std::shared_mutex> lock(m_ioLock);
    return m_socket != nullptr ? m_socket->get_handle() : ACE_INVALID_HANDLE;
}

int CUDPSockBase::GetPort() {
    return m_localPort;
}

int CUDPSockBase::boundPort(CIUDPSocket* socket) {
    ACE_INET_Addr local;
    if (socket == nullptr || socket->GetLocalAddr(local) != 0) {
        return 0;
    }
    return local.get_port_number();
}

int CUDPSockBase::Close() {
    return closeSocket();
}

int CUDPSockBase::closeSocket() {
    std::unique_lock<std::shared_mutex> lock(m_ioLock);
    if (m_socket == nullptr) {
        return -1;
    }
    if (m_socket->get_handle() == ACE_INVALID_HANDLE) {
        return 0;
    }
    return m_socket->close();
}

void CUDPSockBase::dropSocket() {
    std::unique_lock<std::shared_mutex> lock(m_ioLock);
    m_socket = nullptr;
}

int CUDPSockBase::SetOwner(CIUDPSocketOwner* owner) {
    std::lock_guard<std::recursive_mutex> lock(m_ownerLock);
    m_owner = owner;
    return 0;
}

int CUDPSockBase::SetMaxPacketSize(int size) {
    if (size < 1 || size > MAX_PACKET_LIMIT) {
        return -1;
    }
    m_maxPacketSize = size;
    return 0;
}

void CUDPSockBase::Release() {
    destroy();
}

void CUDPSockBase::destroy() {
    delete this;
}

int CUDPSockBase::Open(const ACE_INET_Addr& local, int reuse) {
    ACE_SOCK* sock = CreateDgram(local, reuse);
    if (sock == nullptr) {
        return -1;
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_ioLock);
        m_socket = sock;
    }
    m_localPort = local.get_port_number();
    return 0;
}

int CUDPSockBase::SetHeadroom(int h) {
    if (h <= 0 || h >= m_maxPacketSize) {
        return -1;
    }
    m_headroom = h;
    return 0;
}

void CUDPSockBase::deliver(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                           int offset) {
    // Held across the call: SetOwner(nullptr) from another thread waits for
    // it, so an owner that detached itself is never called afterwards.
    std::lock_guard<std::recursive_mutex> lock(m_ownerLock);
    if (m_owner != nullptr) {
        m_owner->OnReceive(buffer, length, from, offset);
    }
}

void CUDPSockBase::addRef() {
    std::lock_guard<std::mutex> lock(m_refMutex);
    ++m_refs;
}

void CUDPSockBase::releaseRef() {
    bool doomed = false;
    {
        std::lock_guard<std::mutex> lock(m_refMutex);
        doomed = --m_refs == 0 && m_orphaned;
    }
    if (doomed) {
        destroy();
    }
}

bool CUDPSockBase::referenced() {
    std::lock_guard<std::mutex> lock(m_refMutex);
    return m_refs > 0;
}

bool CUDPSockBase::orphanIfReferenced() {
    std::lock_guard<std::mutex> lock(m_refMutex);
    m_orphaned = m_refs > 0;
    return m_orphaned;
}

void CUDPSockBase::notifyClosed() {
    std::lock_guard<std::recursive_mutex> lock(m_ownerLock);
    if (m_owner != nullptr) {
        m_owner->OnClose(0);
        m_owner = nullptr;
    }
}

bool CUDPSockBase::hasOwner() {
    std::lock_guard<std::recursive_mutex> lock(m_ownerLock);
    return m_owner != nullptr;
}

int CUDPSockBase::lastError() {
    return errno;
}

}  // namespace Net
}  // namespace ORLEX
