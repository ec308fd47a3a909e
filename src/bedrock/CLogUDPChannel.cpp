#include "bedrock/CLogUDPChannel.h"

#include <Poco/Clock.h>
#include <Poco/Exception.h>
#include <Poco/Message.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <list>
#include <mutex>

namespace ORLEX {

namespace {

struct Subscriber {
    sockaddr_in addr{};
    int64_t registered = 0;
};

// The subscriber list is shared by every UDP channel and startLogSend.
struct SubscriberList {
    std::mutex mutex;
    std::list<Subscriber> entries;
    std::atomic<int> count{0};
};

SubscriberList& subscribers() {
    static SubscriberList* list = new SubscriberList;  // outlives static teardown
    return *list;
}

int64_t monotonicSeconds() {
    return Poco::Clock().raw() / Poco::Clock::resolution();
}

bool buildAddress(const std::string& host, int port, sockaddr_in& out) {
    if (port < 0 || port > 65535) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) {
        return false;
    }
    std::memcpy(&out, res->ai_addr, sizeof out);
    ::freeaddrinfo(res);
    out.sin_port = htons(static_cast<uint16_t>(port));
    return true;
}

std::string hostText(const sockaddr_in& a) {
    char buf[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf);
    return buf;
}

bool sameHost(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

CLogUDPChannel::CLogUDPChannel() = default;

CLogUDPChannel::~CLogUDPChannel() {
    close();
}

void CLogUDPChannel::open() {
    if (m_fd >= 0) {
        return;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw Poco::IOException("udp log socket", std::strerror(errno), errno);
    }
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        const int err = errno;
        ::close(fd);
        throw Poco::IOException("udp log bind", std::strerror(err), err);
    }
    m_fd = fd;
}

void CLogUDPChannel::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void CLogUDPChannel::log(const Poco::Message& msg) {
    if (subscribers().count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    logText(msg.getText(), monotonicSeconds());
}

void CLogUDPChannel::logText(const std::string& text, int64_t now) {
    SubscriberList& list = subscribers();
    if (list.count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(list.mutex);
    for (auto it = list.entries.begin(); it != list.entries.end();) {
        if (now - it->registered > SUBSCRIBER_EXPIRY) {
            it = list.entries.erase(it);
            --list.count;
            continue;
        }
        const ssize_t n =
            (m_fd < 0) ? -1
                       : ::sendto(m_fd, text.data(), text.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&it->addr), sizeof it->addr);
        if (n < 0) {
            const int err = (m_fd < 0) ? EBADF : errno;
            std::cout << "log udp remove :" << hostText(it->addr) << ":" << ntohs(it->addr.sin_port)
                      << ",exception:" << std::strerror(err);
            it = list.entries.erase(it);
            --list.count;
            continue;
        }
        ++it;
    }
}

int CLogUDPChannel::subscriberCount() {
    return subscribers().count.load();
}

void CLogUDPChannel::clearSubscribers() {
    SubscriberList& list = subscribers();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.entries.clear();
    list.count = 0;
}

bool startLogSend(const std::string& host, int port) {
    return startLogSend(host, port, monotonicSeconds());
}

bool startLogSend(const std::string& host, int port, int64_t now) {
    sockaddr_in addr{};
    if (!buildAddress(host, port, addr)) {
        return false;
    }
    SubscriberList& list = subscribers();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (auto& e : list.entries) {
        if (sameHost(e.addr, addr) && e.addr.sin_port == addr.sin_port) {
            e.registered = now;
            return true;
        }
    }
    if (list.count >= CLogUDPChannel::MAX_SUBSCRIBERS) {
        for (auto& e : list.entries) {
            if (sameHost(e.addr, addr)) {
                e.addr = addr;
                e.registered = now;
                return true;
            }
        }
        return false;
    }
    list.entries.push_back(Subscriber{addr, now});
    ++list.count;
    return true;
}

}  // namespace ORLEX
