#pragma once

// Test-side UDP socket: bound to a local address, sends datagrams and collects replies for a
// bounded time.

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace devsim_test {

class UdpPeer {
public:
    // Binds ip:port (port 0: ephemeral). Check ok() afterwards.
    explicit UdpPeer(const std::string& ip = "127.0.0.1", uint16_t port = 0) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in a = addr(ip, port);
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        socklen_t l = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &l);
        m_port = ntohs(a.sin_port);
    }
    ~UdpPeer() { ::close(m_fd); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool ok() const { return m_ok; }
    uint16_t port() const { return m_port; }
    int fd() const { return m_fd; }

    static sockaddr_in addr(const std::string& ip, uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
        return a;
    }

    // Pins sends and receives to an interface (network namespace tests).
    bool bindToDevice(const std::string& name) {
        return ::setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, name.c_str(),
                            static_cast<socklen_t>(name.size())) == 0;
    }
    bool joinGroup(const std::string& group, const std::string& ifname) {
        ip_mreqn m{};
        ::inet_pton(AF_INET, group.c_str(), &m.imr_multiaddr);
        m.imr_ifindex = static_cast<int>(::if_nametoindex(ifname.c_str()));
        return ::setsockopt(m_fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
    }
    bool multicastIf(const std::string& ifname) {
        ip_mreqn m{};
        m.imr_ifindex = static_cast<int>(::if_nametoindex(ifname.c_str()));
        unsigned char loop = 1;
        ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
        return ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &m, sizeof m) == 0;
    }

    bool sendTo(const std::string& ip, uint16_t port, const void* data, size_t len) {
        sockaddr_in a = addr(ip, port);
        return ::sendto(m_fd, data, len, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
               static_cast<ssize_t>(len);
    }

    // Every datagram that arrives within ms (at most 10000 of them).
    std::vector<std::string> collect(int ms) { return collectUntil(10000, ms); }

    // Datagrams until `count` arrived or ms passed.
    std::vector<std::string> collectUntil(size_t count, int ms) {
        std::vector<std::string> out;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buf[4096];
        while (out.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
            if (left <= 0) {
                break;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
                continue;
            }
            ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n >= 0) {
                out.emplace_back(buf, static_cast<size_t>(n));
            }
        }
        return out;
    }

private:
    int m_fd = -1;
    bool m_ok = false;
    uint16_t m_port = 0;
};

// A UDP port that was free a moment ago.
inline uint16_t freeUdpPort() {
    UdpPeer p("127.0.0.1", 0);
    return p.port();
}

}  // namespace devsim_test
