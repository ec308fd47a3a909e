// Search-channel transports, exchanges and the three search generations.

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "bedrock/Logging.h"
#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"

using namespace QELSDK;

namespace {

constexpr const char* kGroup = "230.1.1.1";
constexpr int kRecvBufSize = 1024;
constexpr int kResendSpacingMs = 2000;
constexpr int kSenderPollMs = 100;
constexpr int kMulticastRecvTimeoutMs = 100;
constexpr int kTextPauseMs = 50;

struct ModePorts {
    uint16_t recvPort;
    uint16_t sendPort;
    bool multicast;
};
// Index = search mode.
constexpr ModePorts kModes[5] = {{0, 0, false},
                                 {6001, 6000, false},
                                 {40001, 40002, true},
                                 {50001, 50002, true},
                                 {50008, 50009, false}};

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Closes a descriptor on every path out of a transport.
struct FdGuard {
    int fd;
    explicit FdGuard(int f) : fd(f) {}
    ~FdGuard() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

void printError(const char* what) {
    std::fprintf(stderr, "%s %s\n", what, std::strerror(errno));
}

// Parses a local interface address; false for null, empty or "0.0.0.0" (any).
bool parseLocal(const char* localAddr, in_addr* out) {
    out->s_addr = htonl(INADDR_ANY);
    if (localAddr == nullptr || *localAddr == '\0') {
        return false;
    }
    if (inet_pton(AF_INET, localAddr, out) != 1) {
        out->s_addr = htonl(INADDR_ANY);
        return false;
    }
    return out->s_addr != htonl(INADDR_ANY);
}

// Index of the interface that owns addr, 0 when none does.
unsigned interfaceOf(in_addr addr) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return 0;
    }
    unsigned index = 0;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == addr.s_addr) {
            index = if_nametoindex(i->ifa_name);
            break;
        }
    }
    freeifaddrs(list);
    return index;
}

// Sends one datagram; with ifindex set, pinned to that interface (a limited
// broadcast otherwise leaves by the route, not by the chosen adapter).
ssize_t sendPinned(int sock, const void* data, size_t len, const sockaddr_in& dest,
                   unsigned ifindex) {
    iovec iov{const_cast<void*>(data), len};
    msghdr msg{};
    msg.msg_name = const_cast<sockaddr_in*>(&dest);
    msg.msg_namelen = sizeof dest;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    if (ifindex) {
        std::memset(control, 0, sizeof control);
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = static_cast<int>(ifindex);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    return sendmsg(sock, &msg, MSG_NOSIGNAL);
}

// Calls the handler, keeping the loop alive when it throws.
bool callHandler(CQELSdkManger::RecvHandler& handler, const char* data, int len) {
    if (!handler) {
        return true;
    }
    try {
        return handler(data, len);
    } catch (...) {
        ORLEX_LOG_ERROR("search-channel handler threw; receiving goes on");
        return true;
    }
}

// Receive loop shared by both receivers: waits with poll on the remaining time
// (and the stop signal), hands every datagram to the handler, gives the end
// signal when the time is up or stop was raised (not when the handler stopped).
void receiveLoop(int sock, unsigned timeoutMs, CQELSdkManger::RecvHandler& handler, int stopFd) {
    const int64_t deadline = nowMs() + timeoutMs;
    char buf[kRecvBufSize];
    for (;;) {
        int64_t left = deadline - nowMs();
        if (left <= 0) {
            break;
        }
        pollfd fds[2] = {{sock, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int r = poll(fds, stopFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (r == 0) {
            continue;
        }
        if (stopFd >= 0 && (fds[1].revents & POLLIN)) {
            break;
        }
        if (fds[0].revents & POLLIN) {
            ssize_t n = recv(sock, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                    continue;
                }
                if (!callHandler(handler, buf, -1)) {
                    return;
                }
                continue;
            }
            if (!callHandler(handler, buf, static_cast<int>(n))) {
                return;
            }
        } else if (fds[0].revents & (POLLERR | POLLNVAL)) {
            break;
        }
    }
    callHandler(handler, nullptr, 0);
}

// Makes sure the caller's callback cannot end the receiver thread.
template <typename Fn>
void guardedCallback(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        ORLEX_LOG_ERROR("search callback threw; ignored");
    }
}

// Signals once the receiver is ready (bound or failed), so the request never
// leaves before anyone listens for its replies.
class Latch {
public:
    void open() {
        std::lock_guard<std::mutex> l(m_m);
        m_open = true;
        m_c.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> l(m_m);
        m_c.wait(l, [this] { return m_open; });
    }

private:
    std::mutex m_m;
    std::condition_variable m_c;
    bool m_open = false;
};

}  // namespace

bool CQELSdkManger::_sendBroadcastMessage(uint16_t port, const char* localAddr, unsigned timeoutMs,
                                          const char* data1, int len1, const char* data2,
                                          int len2) {
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return false;
    }
    FdGuard guard(sock);
    int one = 1;
    if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    bool pinned = parseLocal(localAddr, &local.sin_addr);
    if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        printError("bind()");
        return false;
    }
    unsigned ifindex = pinned ? interfaceOf(local.sin_addr) : 0;
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(port);
    dest.sin_addr.s_addr = htonl(INADDR_BROADCAST);

    if (timeoutMs == 0) {
        if (data1 && sendPinned(sock, data1, len1, dest, ifindex) < 0) {
            std::fprintf(stderr, "_sendBroadcastMessage sendto SOCKET_ERROR~ \r\n");
        }
        return true;
    }
    // The first round leaves only after the spacing has passed, later rounds
    // follow at the same spacing (devices rely on not being flooded).
    const int64_t start = nowMs();
    const int64_t deadline = start + timeoutMs;
    int64_t last = start;
    while (nowMs() < deadline) {
        int64_t now = nowMs();
        if (now > last + kResendSpacingMs) {
            last = now;
            if (sendPinned(sock, data1, len1, dest, ifindex) < 0) {
                std::fprintf(stderr, "_sendBroadcastMessage sendto SOCKET_ERROR~ \r\n");
                break;
            }
            if (data2 && len2 > 0 && sendPinned(sock, data2, len2, dest, ifindex) < 0) {
                std::fprintf(stderr, "_sendBroadcastMessage sendto SOCKET_ERROR~ \r\n");
                break;
            }
        }
        if (m_workers.sleepFor(kSenderPollMs)) {
            break;
        }
    }
    return true;
}

int CQELSdkManger::_sendMulticastMessage(uint16_t port, const char* localAddr, const char* data,
                                         int len) {
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        printError("socket()");
        return -1;
    }
    FdGuard guard(sock);
    in_addr ifAddr;
    parseLocal(localAddr, &ifAddr);
    if (setsockopt(sock, IPPROTO_IP, IP_MULTICAST_IF, &ifAddr, sizeof ifAddr) != 0) {
        printError("setsockopt():IP_MULTICAST_IF");
        return -2;
    }
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(port);
    inet_pton(AF_INET, kGroup, &dest.sin_addr);
    sendto(sock, data, len, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    return 0;
}

bool CQELSdkManger::_recvUdpMessage(uint16_t port, const char*, unsigned timeoutMs,
                                    RecvHandler& handler, const std::function<void()>* onReady) {
    // Bound to any address: a socket bound to the adapter's unicast address
    // would not see the devices' broadcast replies.
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    FdGuard guard(sock);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ORLEX_LOG_ERROR("search receiver cannot bind port " << port << ": "
                                                            << std::strerror(errno));
        if (onReady) {
            (*onReady)();
        }
        callHandler(handler, nullptr, 0);
        return false;
    }
    if (onReady) {
        (*onReady)();
    }
    receiveLoop(sock, timeoutMs, handler, m_workers.stopFd());
    return true;
}

int CQELSdkManger::_recvMulticastMessage(uint16_t port, const char* localAddr, unsigned timeoutMs,
                                         RecvHandler& handler,
                                         const std::function<void()>* onReady) {
    auto fail = [&](const char* what, int code) {
        printError(what);
        if (onReady) {
            (*onReady)();
        }
        callHandler(handler, nullptr, 0);
        return code;
    };
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return fail("socket()", -1);
    }
    FdGuard guard(sock);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        return fail("bind()", -2);
    }
    int one = 1;
    if (setsockopt(sock, IPPROTO_IP, IP_MULTICAST_LOOP, &one, sizeof one) != 0) {
        return fail("setsockopt():IP_MULTICAST_LOOP", -3);
    }
    timeval tv{0, kMulticastRecvTimeoutMs * 1000};
    if (setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) {
        return fail("socket option  SO_RCVTIMEO not support\n", -4);
    }
    ip_mreq mreq{};
    inet_pton(AF_INET, kGroup, &mreq.imr_multiaddr);
    parseLocal(localAddr, &mreq.imr_interface);
    if (setsockopt(sock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &mreq, sizeof mreq) != 0) {
        return fail("setsockopt():IP_ADD_MEMBERSHIP", -5);
    }
    if (onReady) {
        (*onReady)();
    }
    receiveLoop(sock, timeoutMs, handler, m_workers.stopFd());
    setsockopt(sock, IPPROTO_IP, IP_DROP_MEMBERSHIP, &mreq, sizeof mreq);
    return 0;
}

int CQELSdkManger::_sendAndReceive(const char* data, int len, unsigned sendTimeoutMs,
                                   RecvHandler& handler, unsigned recvTimeoutMs, int mode) {
    if (mode < 1 || mode > 4) {
        return -1;
    }
    const ModePorts ports = kModes[mode];
    // The receive ports are fixed: a second exchange of the same mode waits.
    std::lock_guard<std::mutex> serial(portLock(mode));
    const std::string local = localNicAddr();
    const char* localAddr = local.empty() ? nullptr : local.c_str();

    // The request leaves only once the receiver listens (or gave up), so a
    // fast reply is never lost.
    Latch ready;
    const std::function<void()> onReady = [&ready] { ready.open(); };
    std::thread receiver([&, ports]() {
        if (ports.multicast) {
            _recvMulticastMessage(ports.recvPort, localAddr, recvTimeoutMs, handler, &onReady);
        } else {
            _recvUdpMessage(ports.recvPort, localAddr, recvTimeoutMs, handler, &onReady);
        }
    });
    ready.wait();
    std::thread sender;
    try {
        sender = std::thread([&, ports]() {
            if (mode == 1) {
                _sendBroadcastMessage(ports.sendPort, localAddr, sendTimeoutMs, kProbeV1, kProbeLen,
                                      kProbeV2, kProbeLen);
            } else if (ports.multicast) {
                _sendMulticastMessage(ports.sendPort, localAddr, data, len);
            } else {
                _sendBroadcastMessage(ports.sendPort, localAddr, sendTimeoutMs, data, len, nullptr,
                                      0);
            }
        });
    } catch (...) {
        receiver.join();  // the receiver ends at its deadline
        throw;
    }
    sender.join();
    receiver.join();
    return 0;
}

int CQELSdkManger::_transact(const NETMSGPACKET* packet, unsigned sendTimeoutMs,
                             PacketHandler handler, unsigned recvTimeoutMs, int mode) {
    RecvHandler filter = [&handler](const char* data, int len) -> bool {
        if (len == 0) {
            return handler ? handler(nullptr) : true;
        }
        if (!isPacket(data, len)) {
            return true;
        }
        NETMSGPACKET p;
        std::memcpy(&p, data, sizeof p);
        return handler ? handler(&p) : true;
    };
    return _sendAndReceive(reinterpret_cast<const char*>(packet), kPacketSize, sendTimeoutMs,
                           filter, recvTimeoutMs, mode);
}

int CQELSdkManger::_searchDevicesPacket(const NETMSGPACKET& request, fSearchDevicesExCallBack cb,
                                        void* user, unsigned timeoutMs, int mode) {
    std::set<uint16_t> seen;
    QELDEVSEARCHINFOREQ record;
    PacketHandler onPacket = [&](const NETMSGPACKET* p) -> bool {
        if (p == nullptr) {
            if (cb) {
                guardedCallback([&] { cb(nullptr, user); });
            }
            return true;
        }
        if (p->head.type == kTypeSearchRep && seen.insert(p->head.id0).second) {
            packetToSearchRecord(*p, record);
            if (cb) {
                guardedCallback([&] { cb(&record, user); });
            }
        }
        return true;  // a search always runs to its time limit
    };
    return _transact(&request, timeoutMs, onPacket, timeoutMs, mode);
}

int CQELSdkManger::_searchDevicesV2(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs) {
    setSearchMode(3);
    NETMSGPACKET request = makeSearchRequest(2);
    return _searchDevicesPacket(request, cb, user, timeoutMs, 3);
}

int CQELSdkManger::_searchDevicesV3(fSearchDevicesExCallBack cb, void* user, unsigned timeoutMs) {
    setSearchMode(4);
    NETMSGPACKET request = makeSearchRequest(3);
    return _searchDevicesPacket(request, cb, user, timeoutMs, 4);
}

int CQELSdkManger::_searchDevicesText(fSearchDevicesCallBack cb, void* user, unsigned timeoutMs) {
    if (cb == nullptr) {
        return 0;
    }
    std::vector<std::shared_ptr<qel_INETCONFIG>> reported;
    qel_PRODUCTINFO product;
    std::memset(&product, 0, sizeof product);
    RecvHandler onText = [&](const char* data, int len) -> bool {
        if (len == kTextReplyV1Len || len == kTextReplyV2Len) {
            uint32_t addr;
            uint16_t port;
            if (textReplyKey(data, len, &addr, &port) == 0) {
                return true;
            }
            for (const auto& r : reported) {
                in_addr a{};
                if (inet_pton(AF_INET, r->ip, &a) == 1 && a.s_addr == addr && r->port == port) {
                    return true;  // already reported
                }
            }
            auto current = std::make_shared<qel_INETCONFIG>();
            decodeTextReply(data, len, product, *current);
            reported.push_back(current);
            guardedCallback([&] { cb(&product, current.get(), user); });
            return true;
        }
        if (len != 0) {
            m_workers.sleepFor(kTextPauseMs);
            return true;
        }
        guardedCallback([&] { cb(nullptr, nullptr, user); });
        return true;
    };
    _sendAndReceive(nullptr, 0, timeoutMs, onText, timeoutMs, 1);
    return 0;
}
