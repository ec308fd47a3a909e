#pragma once

// Small UDP device peers for the search-channel tests: a socket on a device
// port that answers what it receives through a script, for a bounded time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "camclient/QELSdkTypes.h"

struct Datagram {
    std::vector<uint8_t> bytes;
    std::string to;  // destination address ("" = back to the sender's address)
    uint16_t port;   // destination port
};

// Received datagram with its sender.
struct Received {
    std::vector<uint8_t> bytes;
    sockaddr_in from;
};

inline int udpSocket(uint16_t port, const char* group = nullptr) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    if (group) {
        ip_mreq m{};
        inet_pton(AF_INET, group, &m.imr_multiaddr);
        if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

inline void sendDatagram(int fd, const Datagram& d, const sockaddr_in& from) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(d.port);
    if (d.to.empty()) {
        to.sin_addr = from.sin_addr;
    } else {
        inet_pton(AF_INET, d.to.c_str(), &to.sin_addr);
    }
    sendto(fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Serves port for ms milliseconds: every datagram goes to script, whose
// answers are sent. Returns what was received.
inline std::vector<Received> servePort(
    uint16_t port, int ms, const std::function<std::vector<Datagram>(const Received&)>& script,
    const char* group = nullptr, std::atomic<bool>* ready = nullptr) {
    std::vector<Received> got;
    int fd = udpSocket(port, group);
    if (ready) {
        ready->store(true);
    }
    if (fd < 0) {
        return got;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        Received r;
        r.bytes.resize(2048);
        socklen_t len = sizeof r.from;
        ssize_t n = recvfrom(fd, r.bytes.data(), r.bytes.size(), 0,
                             reinterpret_cast<sockaddr*>(&r.from), &len);
        if (n < 0) {
            continue;
        }
        r.bytes.resize(static_cast<size_t>(n));
        for (const Datagram& d : script(r)) {
            sendDatagram(fd, d, r.from);
        }
        got.push_back(std::move(r));
    }
    close(fd);
    return got;
}

inline std::vector<uint8_t> packetBytes(uint16_t type, uint16_t id0, uint16_t id1,
                                        uint8_t fill = 0) {
    QELSDK::NETMSGPACKET p;
    std::memset(&p, 0, sizeof p);
    p.head.magic = QELSDK::kPacketMagic;
    p.head.type = type;
    p.head.id0 = id0;
    p.head.id1 = id1;
    std::memset(p.head.payload, fill, sizeof p.head.payload);
    return std::vector<uint8_t>(p.raw, p.raw + sizeof p.raw);
}

inline const QELSDK::NETMSGPACKET* asPacket(const Received& r) {
    return r.bytes.size() == 544 ? reinterpret_cast<const QELSDK::NETMSGPACKET*>(r.bytes.data())
                                 : nullptr;
}
