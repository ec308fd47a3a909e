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

ServiceServer::ServiceServer(SimContext& ctx) : ctx_(ctx) {}

ServiceServer::~ServiceServer() {
    stop();
}

bool ServiceServer::start(std::string* error) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (auto& dev : ctx_.devices) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        uint16_t port = dev->port;
        if (port == 0 && ctx_.options.portBase != 0) {
            port = static_cast<uint16_t>(ctx_.options.portBase + dev->index);
        }
        sockaddr_in a = makeAddr(ctx_.options.bindIp, port);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd, 64) != 0) {
            *error = "listen tcp " + ctx_.options.bindIp + ":" + std::to_string(port) + ": " +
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
            wr32(dev->payload.data() + kPort.offset, dev->port);
        }
        listeners_.emplace_back(fd, dev.get());
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

void ServiceServer::stop() {
    if (wakeFd_ >= 0) {
        uint64_t v = 1;
        ssize_t n = ::write(wakeFd_, &v, sizeof v);
        (void)n;
    }
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (auto& l : listeners_) {
        ::close(l.first);
    }
    listeners_.clear();
    {
        std::lock_guard<std::mutex> lock(connsMutex_);
        for (auto& c : conns_) {
            if (c->sdk) {
                c->sdk->drop();
            }
            ::shutdown(c->fd, SHUT_RDWR);
        }
    }
    reap(true);
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
    wakeFd_ = -1;
}

void ServiceServer::reap(bool all) {
    std::list<std::unique_ptr<Conn>> finished;
    {
        std::lock_guard<std::mutex> lock(connsMutex_);
        for (auto it = conns_.begin(); it != conns_.end();) {
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = conns_.erase(it);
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
    for (auto& l : listeners_) {
        fds.push_back(pollfd{l.first, POLLIN, 0});
    }
    fds.push_back(pollfd{wakeFd_, POLLIN, 0});
    while (!ctx_.stopping) {
        int r = ::poll(fds.data(), fds.size(), 500);
        if (fds.back().revents & POLLIN) {
            return;
        }
        reap(false);
        if (r <= 0) {
            continue;
        }
        for (size_t i = 0; i < listeners_.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            int fd = ::accept4(listeners_[i].first, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->dev = listeners_[i].second;
            Conn* raw = c.get();
            std::lock_guard<std::mutex> lock(connsMutex_);
            conns_.push_back(std::move(c));
            raw->thread = std::thread([this, raw] {
                serve(*raw);
                raw->done = true;
            });
        }
    }
}

void ServiceServer::serve(Conn& c) {
    // Peek at the first two bytes without taking them.
    uint8_t first[2];
    for (int waited = 0; waited < kSniffMs && !ctx_.stopping; waited += 100) {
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
        if (rd16(first) == kMagic) {
            UpgradeSession(ctx_, *c.dev, c.fd).run();
            return;
        }
        if (first[0] == (tessera::wire::kMagic & 0xFF) &&
            first[1] == ((tessera::wire::kMagic >> 8) & 0xFF)) {
            auto s = std::make_shared<SdkSession>(ctx_, *c.dev, c.fd);
            {
                std::lock_guard<std::mutex> lock(connsMutex_);
                c.sdk = s;
            }
            s->run();
            std::lock_guard<std::mutex> lock(connsMutex_);
            c.sdk.reset();
            return;
        }
        ctx_.log(false, "device %d: unknown protocol on the service port", c.dev->index);
        return;
    }
}

int ServiceServer::raiseAlarm(int device, uint32_t type, const std::string& data) {
    std::vector<std::shared_ptr<SdkSession>> targets;
    {
        std::lock_guard<std::mutex> lock(connsMutex_);
        for (auto& c : conns_) {
            if (c->sdk && c->dev->index == device) {
                targets.push_back(c->sdk);
            }
        }
    }
    int n = 0;
    for (auto& s : targets) {
        n += s->sendAlarm(type, data) ? 1 : 0;
    }
    return n;
}

int ServiceServer::dropSessions(int device) {
    std::lock_guard<std::mutex> lock(connsMutex_);
    int n = 0;
    for (auto& c : conns_) {
        if (c->sdk && c->dev->index == device) {
            c->sdk->drop();
            ++n;
        }
    }
    return n;
}

}  // namespace devsim
