#include "wirecore/CUDPProactorSocket.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/CUDPManager.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>

namespace ORLEX {
namespace Net {

namespace {

// Reads taken per loop callback before other sockets get their turn.
const int kReadBatch = 64;

bool isResetError(int err) {
    return err == ECONNREFUSED || err == ECONNRESET;
}

}  // namespace

CUDPProactorSocket::CUDPProactorSocket()
    : CUDPMessageQueue(QUEUE_LIMIT), m_recvBlock(new ACE_Message_Block(RECV_BLOCK_SIZE)) {
}

CUDPProactorSocket::~CUDPProactorSocket() {
    Close();
}

void CUDPProactorSocket::destroy() {
    remove_reference();
}

int CUDPProactorSocket::Open(const ACE_INET_Addr& local, int reuse) {
    if (CUDPSockBase::Open(local, reuse) != 0) {
        return -1;
    }
    ACE_HANDLE fd = GetHandle();
    CUDPManager* mgr = CUDPManager::instance();
    m_loop = mgr->completionLoop();
    if (m_loop == nullptr || ACE::set_flags(fd, ACE_NONBLOCK) != 0) {
        ORLEX_LOG_ERROR("ACE_Asynch_sockdgram OpenReadWrite error:" << errno);
        closeSocket();
        return -1;
    }
    m_loopHandle = fd;
    if (InitiateRead() != 0) {
        ORLEX_LOG_ERROR("ACE_Asynch_sockdgram OpenReadWrite error:" << errno);
        m_loopHandle = ACE_INVALID_HANDLE;
        closeSocket();
        return -1;
    }
    return 0;
}

int CUDPProactorSocket::InitiateRead() {
    if (!resetReportsOff() && m_readFailed) {
        return -1;
    }
    if (m_loop == nullptr || m_loopHandle == ACE_INVALID_HANDLE) {
        return -1;
    }
    // Registered once: the loop calls handle_input for every datagram.
    return m_loop->register_handler(m_loopHandle, this, ACE_Event_Handler::READ_MASK) == 0 ? 0 : -1;
}

ACE_HANDLE CUDPProactorSocket::get_handle() const {
    return m_loopHandle;
}

void CUDPProactorSocket::failRead(int err) {
    if (err != ECONNRESET && err != ENOTSOCK) {
        ORLEX_LOG_DEBUG("CUDPProactorSocket Initiate_read unknown error" << err);
    }
    m_readFailed = true;
    Close();
}

int CUDPProactorSocket::handle_input(ACE_HANDLE) {
    char* base = m_recvBlock->base();
    const int room = RECV_BLOCK_SIZE - m_headroom;
    for (int i = 0; i < kReadBatch; ++i) {
        sockaddr_storage from{};
        socklen_t fromLen = sizeof(from);
        ssize_t n = -1;
        int err = 0;
        {
            std::shared_lock<std::shared_mutex> lock(m_ioLock);
            ACE_HANDLE fd = m_socket != nullptr ? m_socket->get_handle() : ACE_INVALID_HANDLE;
            if (fd == ACE_INVALID_HANDLE) {
                return 0;
            }
            n = ::recvfrom(fd, base + m_headroom, static_cast<size_t>(room), 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLen);
            err = errno;
        }
        if (n >= 0) {
            countReceived(static_cast<uint64_t>(n));
            if (n > 0) {
                ACE_INET_Addr sender;
                sender.set_addr(&from, static_cast<int>(fromLen));
                deliver(base, static_cast<unsigned int>(n), sender, m_headroom);
            }
            continue;
        }
        if (err == EAGAIN || err == EWOULDBLOCK) {
            return 0;
        }
        if (err == EINTR) {
            continue;
        }
        if (isResetError(err) && resetReportsOff()) {
            // An earlier datagram was refused by its host; the socket is fine.
            continue;
        }
        if (err == ENOMEM || err == ENOBUFS) {
            return 0;  // transient: the loop calls again
        }
        failRead(err);
        return 0;
    }
    return 0;
}

ssize_t CUDPProactorSocket::sendBlock(ACE_HANDLE fd, const CUDPData& block) {
    const ACE_INET_Addr& to = block.m_destination;
    return ::sendto(fd, block.rd_ptr(), block.length(), MSG_NOSIGNAL,
                    static_cast<const sockaddr*>(to.get_addr()),
                    static_cast<socklen_t>(to.get_size()));
}

int CUDPProactorSocket::StartWrite(CUDPData* block) {
    if (block == nullptr) {
        return -1;
    }
    if (!resetReportsOff() && m_readFailed) {
        FreeBlock(block);
        return -1;
    }
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    if (!m_pendingWrites.empty()) {
        m_pendingWrites.push_back(block);  // keep the order behind queued writes
        return 0;
    }
    int err = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ssize_t n = -1;
        {
            std::shared_lock<std::shared_mutex> lock(m_ioLock);
            ACE_HANDLE fd = m_socket != nullptr ? m_socket->get_handle() : ACE_INVALID_HANDLE;
            if (fd == ACE_INVALID_HANDLE) {
                FreeBlock(block);
                return -1;
            }
            n = sendBlock(fd, *block);
            err = errno;
        }
        if (n >= 0) {
            countSent(static_cast<uint64_t>(n));
            FreeBlock(block);
            return 0;
        }
        // The failed call consumed a pending refusal report: try once more.
        if (!(isResetError(err) && resetReportsOff())) {
            break;
        }
    }
    if ((err == EAGAIN || err == EWOULDBLOCK || err == ENOBUFS) && m_loop != nullptr) {
        m_pendingWrites.push_back(block);
        if (!m_writeRegistered &&
            m_loop->register_handler(m_loopHandle, this, ACE_Event_Handler::WRITE_MASK) == 0) {
            m_writeRegistered = true;
        }
        return 0;
    }
    FreeBlock(block);
    ORLEX_LOG_DEBUG("ACE_Asynch_sockdgram send error:" << err);
    return -1;
}

int CUDPProactorSocket::queueCopy(const char* data, int len, const ACE_INET_Addr& destination,
                                  int noBlock, int tooLong) {
    CUDPData* block = AcquireBlock();
    if (block == nullptr) {
        return noBlock;
    }
    if (static_cast<size_t>(len) > block->space()) {
        FreeBlock(block);
        return tooLong;
    }
    block->copy(data, static_cast<size_t>(len));
    block->m_destination = destination;
    return StartWrite(block);
}

int CUDPProactorSocket::handle_output(ACE_HANDLE) {
    std::lock_guard<std::mutex> wlock(m_writeMutex);
    while (!m_pendingWrites.empty()) {
        CUDPData* block = m_pendingWrites.front();
        ssize_t n = -1;
        int err = 0;
        {
            std::shared_lock<std::shared_mutex> lock(m_ioLock);
            ACE_HANDLE fd = m_socket != nullptr ? m_socket->get_handle() : ACE_INVALID_HANDLE;
            if (fd == ACE_INVALID_HANDLE) {
                return 0;
            }
            n = sendBlock(fd, *block);
            err = errno;
        }
        if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK || err == ENOBUFS)) {
            return 0;  // still full: wait for the next call
        }
        m_pendingWrites.pop_front();
        if (n >= 0) {
            countSent(static_cast<uint64_t>(n));
        }
        FreeBlock(block);
    }
    if (m_writeRegistered) {
        m_loop->remove_handler(m_loopHandle,
                               ACE_Event_Handler::WRITE_MASK | ACE_Event_Handler::DONT_CALL);
        m_writeRegistered = false;
    }
    return 0;
}

int CUDPProactorSocket::handle_close(ACE_HANDLE, ACE_Reactor_Mask) {
    ACE_HANDLE registered = ACE_INVALID_HANDLE;
    bool writes = false;
    {
        std::lock_guard<std::mutex> wlock(m_writeMutex);
        registered = m_loopHandle;
        writes = !m_pendingWrites.empty();
        m_writeRegistered = false;
    }
    if (registered == ACE_INVALID_HANDLE || m_loop == nullptr) {
        return 0;  // closed by us
    }
    int err = 0;
    {
        std::shared_lock<std::shared_mutex> lock(m_ioLock);
        socklen_t len = sizeof(err);
        if (m_socket == nullptr || m_socket->get_handle() == ACE_INVALID_HANDLE ||
            ::getsockopt(registered, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
            return 0;
        }
    }
    if (err == 0 || (isResetError(err) && resetReportsOff())) {
        ACE_Reactor_Mask mask = ACE_Event_Handler::READ_MASK;
        if (writes) {
            mask |= ACE_Event_Handler::WRITE_MASK;
        }
        if (m_loop->register_handler(registered, this, mask) == 0) {
            std::lock_guard<std::mutex> wlock(m_writeMutex);
            m_writeRegistered = writes;
            return 0;
        }
    }
    failRead(err);
    return 0;
}

int CUDPProactorSocket::Close() {
    // Unregister before taking the I/O lock: a loop thread inside a read
    // holds it shared, and the removal may wait for the loop.
    ACE_HANDLE registered = ACE_INVALID_HANDLE;
    {
        std::lock_guard<std::mutex> wlock(m_writeMutex);
        registered = m_loopHandle;
        m_loopHandle = ACE_INVALID_HANDLE;
        for (CUDPData* block : m_pendingWrites) {
            FreeBlock(block);
        }
        m_pendingWrites.clear();
        m_writeRegistered = false;
    }
    if (registered != ACE_INVALID_HANDLE && m_loop != nullptr) {
        m_loop->remove_handler(registered,
                               ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_ioLock);
        if (m_socket != nullptr && m_socket->get_handle() != ACE_INVALID_HANDLE) {
            beforeClose();
            m_socket->close();
        }
    }
    return 0;
}

int CUDPProactorSocket::SetSendQueueSize(int bytes) {
    setLimit(bytes);
    return 0;
}

int CUDPProactorSocket::SetMaxPacketSize(int size) {
    if (size < 1 || size > MAX_PACKET_LIMIT) {
        return -1;
    }
    setBlockSize(size);
    return 0;
}

// ---- CUDPSock ----

CUDPSock::CUDPSock() {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CUDPSock");
}

CUDPSock::~CUDPSock() {
    Close();
    dropSocket();
    ORLEX::CClassInstanceStat::instance()->classDestruct("CUDPSock");
}

ACE_SOCK* CUDPSock::CreateDgram(const ACE_INET_Addr& local, int reuse) {
    std::unique_ptr<ACE_SOCK_Dgram> dgram(new ACE_SOCK_Dgram());
    if (dgram->open(local, local.get_type(), 0, reuse) != 0) {
        ORLEX_LOG_ERROR("open sockdgram error:" << errno);
        return nullptr;
    }
    m_dgram = std::move(dgram);
    return m_dgram.get();
}

int CUDPSock::SendTo(const char* data, int len, const ACE_INET_Addr& destination) {
    if (destination.get_port_number() == 0) {
        ORLEX_LOG_ERROR("Invalid destination address:"
                        << " ip:" << CNetAddr::INetAddrToString(destination)
                        << " port:" << destination.get_port_number());
        return -1;
    }
    if (data == nullptr || len < 0) {
        return -1;
    }
    return queueCopy(data, len, destination, -1, -1);
}

// ---- CUDPCOSock ----

CUDPCOSock::CUDPCOSock(const ACE_INET_Addr& remote) : m_remote(remote) {}

CUDPCOSock::~CUDPCOSock() {
    Close();
    dropSocket();
}

ACE_SOCK* CUDPCOSock::CreateDgram(const ACE_INET_Addr& local, int reuse) {
    std::unique_ptr<ACE_SOCK_CODgram> dgram(new ACE_SOCK_CODgram());
    if (dgram->open(m_remote, local, m_remote.get_type(), 0, reuse) != 0) {
        ORLEX_LOG_ERROR("open sockdgram error:" << errno);
        return nullptr;
    }
    m_dgram = std::move(dgram);
    return m_dgram.get();
}

ssize_t CUDPCOSock::sendBlock(ACE_HANDLE fd, const CUDPData& block) {
    return ::send(fd, block.rd_ptr(), block.length(), MSG_NOSIGNAL);
}

int CUDPCOSock::Send(const char* data, int len) {
    if (data == nullptr || len < 0) {
        return -1;
    }
    return queueCopy(data, len, m_remote, -2, -1);
}

// ---- CUDPMulticastSock ----

CUDPMulticastSock::CUDPMulticastSock(const ACE_INET_Addr& group) : m_group(group) {}

CUDPMulticastSock::~CUDPMulticastSock() {
    Close();
    dropSocket();
}

ACE_SOCK* CUDPMulticastSock::CreateDgram(const ACE_INET_Addr& localIn, int reuse) {
    m_local = localIn;
    if (m_local.get_port_number() == 0) {
        m_local.set_port_number(m_group.get_port_number());
    }
    const std::string groupText = CNetAddr::INetAddrToString(m_group);
    char groupHost[64] = {0};
    m_group.get_host_addr(groupHost, sizeof(groupHost));
    if (std::strchr(groupHost, ':') == nullptr) {
        m_local.set(m_local.get_port_number(), "0.0.0.0");
    }
    std::unique_ptr<ACE_SOCK_Dgram_Mcast> dgram(
        new ACE_SOCK_Dgram_Mcast(static_cast<ACE_SOCK_Dgram_Mcast::options>(
            ACE_SOCK_Dgram_Mcast::OPT_BINDADDR_NO | ACE_SOCK_Dgram_Mcast::OPT_NULLIFACE_ALL)));
    const std::string localText = CNetAddr::INetAddrToString(m_local);
    if (dgram->open(m_local, nullptr, reuse) != 0) {
        ORLEX_LOG_ERROR("open multicast socket error:" << errno << "\n"
                                                       << "multicast address(" << groupText << ")\n"
                                                       << "reuse_addr(" << reuse << ")");
        dgram->close();
        return nullptr;
    }
    ORLEX_LOG_DEBUG("open Multicast local: " << localText << "reuse_addr:" << reuse);
    char localHost[64] = {0};
    m_local.get_host_addr(localHost, sizeof(localHost));
    bool joined = dgram->join(m_group, reuse, localHost) == 0;
    if (!joined) {
        ORLEX_LOG_ERROR("join multicast group error:" << errno << "\n"
                                                      << "multicast address(" << groupText << ")"
                                                      << "  local:" << localText);
    }
    ORLEX_LOG_DEBUG("join multicast address(" << groupText << ")"
                                              << "  " << localText);
    if (!joined) {
        dgram->close();
        return nullptr;
    }
    m_dgram = std::move(dgram);
    return m_dgram.get();
}

void CUDPMulticastSock::beforeClose() {
    if (m_dgram) {
        char localHost[64] = {0};
        m_local.get_host_addr(localHost, sizeof(localHost));
        m_dgram->leave(m_group, localHost);
    }
}

int CUDPMulticastSock::SendTo(const char* data, int len, const ACE_INET_Addr& destination) {
    if (data == nullptr || len < 0) {
        return -1;
    }
    return queueCopy(data, len, destination, -2, -3);
}

}  // namespace Net
}  // namespace ORLEX
