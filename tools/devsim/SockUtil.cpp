#include "tools/devsim/SockUtil.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace devsim {

namespace {
// Slice of every wait, so a stop is noticed quickly.
constexpr int kSliceMs = 100;
}  // namespace

IoResult readFull(int fd, void* buf, size_t len, int timeoutMs, const std::atomic<bool>& stop) {
    auto* p = static_cast<uint8_t*>(buf);
    size_t got = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < len) {
        if (stop) {
            return IoResult::kStopped;
        }
        pollfd pf{fd, POLLIN, 0};
        int r = ::poll(&pf, 1, kSliceMs);
        if (r < 0 && errno != EINTR) {
            return IoResult::kClosed;
        }
        if (r <= 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return IoResult::kTimeout;
            }
            continue;
        }
        ssize_t n = ::recv(fd, p + got, len - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        } else {
            return IoResult::kClosed;
        }
    }
    return IoResult::kOk;
}

bool writeFull(int fd, const void* buf, size_t len, const std::atomic<bool>& stop) {
    const auto* p = static_cast<const uint8_t*>(buf);
    size_t sent = 0;
    while (sent < len) {
        if (stop) {
            return false;
        }
        pollfd pf{fd, POLLOUT, 0};
        int r = ::poll(&pf, 1, kSliceMs);
        if (r < 0 && errno != EINTR) {
            return false;
        }
        if (r <= 0) {
            continue;
        }
        ssize_t n = ::send(fd, p + sent, len - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

void waitPeerClose(int fd, int timeoutMs, const std::atomic<bool>& stop) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!stop && std::chrono::steady_clock::now() < deadline) {
        pollfd pf{fd, POLLRDHUP, 0};
        int r = ::poll(&pf, 1, kSliceMs);
        if (r > 0 && (pf.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
            return;
        }
    }
}

bool parseIpv4(const std::string& text, in_addr* out) {
    return ::inet_pton(AF_INET, text.c_str(), out) == 1;
}

sockaddr_in makeAddr(const std::string& ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (!parseIpv4(ip, &a.sin_addr)) {
        a.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    return a;
}

std::string addrText(const sockaddr_in& a) {
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf);
    return std::string(buf) + ":" + std::to_string(ntohs(a.sin_port));
}

unsigned interfaceIndex(const std::string& name) {
    return name.empty() ? 0 : ::if_nametoindex(name.c_str());
}

bool joinGroup(int fd, const std::string& group, const std::string& iface, std::string* error) {
    ip_mreqn m{};
    parseIpv4(group, &m.imr_multiaddr);
    m.imr_ifindex = static_cast<int>(interfaceIndex(iface));
    bool joined = ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
    if (!joined && m.imr_ifindex == 0) {
        // No route for the group: join on every interface instead.
        if (struct if_nameindex* list = ::if_nameindex()) {
            for (struct if_nameindex* i = list; i->if_index != 0; ++i) {
                m.imr_ifindex = static_cast<int>(i->if_index);
                joined |= ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
            }
            ::if_freenameindex(list);
        }
    }
    if (!joined) {
        *error = "join " + group + ": " + std::strerror(errno);
    }
    return joined;
}

}  // namespace devsim
