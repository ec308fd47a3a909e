#include "tools/devsim/ServiceServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/tessera/TesseraWire.h"
#include "tools/devsim/SdkSession.h"
#include "tools/devsim/SockUtil.h"
#include "tools/devsim/UpgradeSession.h"

namespace devsim {

namespace {
constexpr int kSniffMs = 10000;
}  // namespace

ServiceServer::ServiceServer(SimContext& ctx) : m_ctx(ctx) {}

ServiceServer::~ServiceServer() {
    stop();
}

bool ServiceServer::start(std::string* error) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (auto& dev : m_ctx.devices) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        uint16_t port = dev->port;
        if (port == 0 && m_ctx.options.portBase != 0) {
            port = static_cast<uint16_t>(m_ctx.options.portBase + dev->index);
        }
        sockaddr_in a = makeAddr(m_ctx.options.bindIp, port);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd, 64) != 0) {
            *error = "listen tcp " + m_ctx.options.bindIp + ":" + std::to_string(port) + ": " +
                     std::strerror(errno);
            if (fd >= 0) {
                ::close(fd);
            }
            stop();
            return false;
        }
        socklen_t l = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
        {
            std::lock_guard<std::mutex> lock(dev->mutex);
            dev->port = ntohs(a.sin_port);
            ORLEX::Bytes::storeLE32(dev->payload.data() + kPort.offset, dev->port);
        }
        m_listeners.emplace_back(fd, dev.get());
    }
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void ServiceServer::stop() {
    if (m_wakeFd >= 0) {
        uint64_t v = 1;
        ssize_t n = ::write(m_wakeFd, &v, sizeof v);
        (void)n;
    }
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    for (auto& l : m_listeners) {
        ::close(l.first);
    }
    m_listeners.clear();
    {
        std::lock_guard<std::mutex> lock(m_connsMutex);
        for (auto& c : m_conns) {
            if (c->sdk) {
                c->sdk->drop();
            }
            ::shutdown(c->fd, SHUT_RDWR);
        }
    }
    reap(true);
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
    m_wakeFd = -1;
}

void ServiceServer::reap(bool all) {
    std::list<std::unique_ptr<Conn>> finished;
    {
        std::lock_guard<std::mutex> lock(m_connsMutex);
        for (auto it = m_conns.begin(); it != m_conns.end();) {
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = m_conns.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : finished) {
        if (c->thread.joinable()) {
            c->thread.join();
        }
        ::close(c->fd);
    }
}

void ServiceServer::acceptLoop() {
    std::vector<pollfd> fds;
    for (auto& l : m_listeners) {
        fds.push_back(pollfd{l.first, POLLIN, 0});
    }
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    while (!m_ctx.stopping) {
        int r = ::poll(fds.data(), fds.size(), 500);
        if (fds.back().revents & POLLIN) {
            return;
        }
        reap(false);
        if (r <= 0) {
            continue;
        }
        for (size_t i = 0; i < m_listeners.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            int fd = ::accept4(m_listeners[i].first, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->dev = m_listeners[i].second;
            Conn* raw = c.get();
            std::lock_guard<std::mutex> lock(m_connsMutex);
            m_conns.push_back(std::move(c));
            raw->thread = std::thread([this, raw] {
                serve(*raw);
                // The peer sees the end now; the descriptor is closed when reaped.
                ::shutdown(raw->fd, SHUT_RDWR);
                raw->done = true;
            });
        }
    }
}

void ServiceServer::serve(Conn& c) {
    // Peek at the first two bytes without taking them.
    uint8_t first[2];
    for (int waited = 0; waited < kSniffMs && !m_ctx.stopping; waited += 100) {
        pollfd pf{c.fd, POLLIN, 0};
        if (::poll(&pf, 1, 100) <= 0) {
            continue;
        }
        ssize_t n = ::recv(c.fd, first, sizeof first, MSG_PEEK);
        if (n <= 0) {
            return;
        }
        if (n < 2) {
            continue;
        }
        if (ORLEX::Bytes::loadLE16(first) == kMagic) {
            UpgradeSession(m_ctx, *c.dev, c.fd).run();
            return;
        }
        if (ORLEX::Bytes::loadLE16(first) == (tessera::wire::kMagic & 0xFFFF)) {
            auto s = std::make_shared<SdkSession>(m_ctx, *c.dev, c.fd);
            {
                std::lock_guard<std::mutex> lock(m_connsMutex);
                c.sdk = s;
            }
            s->run();
            std::lock_guard<std::mutex> lock(m_connsMutex);
            c.sdk.reset();
            return;
        }
        m_ctx.log(false, "device %d: unknown protocol on the service port", c.dev->index);
        return;
    }
}

std::vector<std::shared_ptr<SdkSession>> ServiceServer::sessionsOf(int device) {
    std::vector<std::shared_ptr<SdkSession>> out;
    std::lock_guard<std::mutex> lock(m_connsMutex);
    for (auto& c : m_conns) {
        if (c->sdk && c->dev->index == device) {
            out.push_back(c->sdk);
        }
    }
    return out;
}

int ServiceServer::raiseAlarm(int device, uint32_t type, const std::string& data) {
    int n = 0;
    for (auto& s : sessionsOf(device)) {
        n += s->sendAlarm(type, data) ? 1 : 0;
    }
    return n;
}

int ServiceServer::dropSessions(int device) {
    auto sessions = sessionsOf(device);
    for (auto& s : sessions) {
        s->drop();
    }
    return static_cast<int>(sessions.size());
}

int ServiceServer::sendAnalysis(int device, int32_t channel, int32_t a, int32_t b, int32_t c) {
    int n = 0;
    for (auto& s : sessionsOf(device)) {
        n += s->sendAnalysis(channel, a, b, c) ? 1 : 0;
    }
    return n;
}

}  // namespace devsim
