#include "platform/kvx/PortForward.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kvx {

namespace {

int connectTo(const std::string& ip, uint16_t port, int timeoutMs) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &a.sin_addr) != 1) {
        return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t l = sizeof err;
        rc = (::poll(&p, 1, timeoutMs) == 1 &&
              ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &l) == 0 && err == 0)
                 ? 0
                 : -1;
    }
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PortForward::PortForward(std::string targetIp, uint16_t targetPort, int connectTimeoutMs)
    : m_targetIp(std::move(targetIp)),
      m_targetPort(targetPort),
      m_connectTimeoutMs(connectTimeoutMs) {}

PortForward::~PortForward() {
    stop();
}

bool PortForward::start() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_listenFd < 0 || m_wakeFd < 0) {
        return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
        return false;
    }
    m_localPort = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void PortForward::stop() {
    m_stopping = true;
    if (m_wakeFd >= 0) {
        uint64_t v = 1;
        ssize_t n = ::write(m_wakeFd, &v, sizeof v);
        (void)n;
    }
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    reap(true);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
    m_listenFd = m_wakeFd = -1;
}

void PortForward::reap(bool all) {
    std::list<std::unique_ptr<Pipe>> gone;
    {
        std::lock_guard<std::mutex> lock(m_pipesMutex);
        for (auto it = m_pipes.begin(); it != m_pipes.end();) {
            if (all || (*it)->done) {
                gone.push_back(std::move(*it));
                it = m_pipes.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& p : gone) {
        if (p->thread.joinable()) {
            p->thread.join();
        }
        ::close(p->client);
    }
}

void PortForward::acceptLoop() {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    while (!m_stopping) {
        int r = ::poll(fds, 2, 500);
        if (m_stopping || (fds[1].revents & POLLIN)) {
            return;
        }
        reap(false);
        if (r <= 0 || !(fds[0].revents & POLLIN)) {
            continue;
        }
        int c = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) {
            continue;
        }
        auto p = std::make_unique<Pipe>();
        p->client = c;
        Pipe* raw = p.get();
        std::lock_guard<std::mutex> lock(m_pipesMutex);
        m_pipes.push_back(std::move(p));
        raw->thread = std::thread([this, raw] {
            pump(*raw);
            raw->done = true;
        });
    }
}

void PortForward::pump(Pipe& p) {
    int target = connectTo(m_targetIp, m_targetPort, m_connectTimeoutMs);
    if (target < 0) {
        return;
    }
    // Bytes read from one side wait here until the other side takes them.
    std::vector<char> buf[2] = {std::vector<char>(), std::vector<char>()};
    int fd[2] = {p.client, target};
    bool eof[2] = {false, false};
    char chunk[16384];
    while (!m_stopping) {
        pollfd fds[3];
        for (int i = 0; i < 2; ++i) {
            fds[i].fd = fd[i];
            fds[i].events =
                static_cast<short>((!eof[i] && buf[i].size() < sizeof chunk ? POLLIN : 0) |
                                   (!buf[1 - i].empty() ? POLLOUT : 0));
            fds[i].revents = 0;
        }
        fds[2] = {m_wakeFd, POLLIN, 0};
        if (::poll(fds, 3, 500) < 0 && errno != EINTR) {
            break;
        }
        if (fds[2].revents & POLLIN) {
            break;
        }
        bool broken = false;
        for (int i = 0; i < 2 && !broken; ++i) {
            if (fds[i].revents & POLLIN) {
                ssize_t n = ::recv(fd[i], chunk, sizeof chunk, 0);
                if (n > 0) {
                    buf[i].insert(buf[i].end(), chunk, chunk + n);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    eof[i] = true;
                }
            }
            if ((fds[i].revents & POLLOUT) && !buf[1 - i].empty()) {
                auto& out = buf[1 - i];
                ssize_t n = ::send(fd[i], out.data(), out.size(), MSG_NOSIGNAL);
                if (n > 0) {
                    out.erase(out.begin(), out.begin() + n);
                } else if (errno != EAGAIN && errno != EINTR) {
                    broken = true;
                }
            }
            if ((fds[i].revents & (POLLERR | POLLHUP)) && !(fds[i].revents & POLLIN)) {
                eof[i] = true;
            }
        }
        if (broken) {
            break;
        }
        // Pass a half-close on once everything read from that side went out.
        for (int i = 0; i < 2; ++i) {
            if (eof[i] && buf[i].empty()) {
                ::shutdown(fd[1 - i], SHUT_WR);
            }
        }
        if (eof[0] && eof[1] && buf[0].empty() && buf[1].empty()) {
            break;
        }
    }
    ::close(target);
}

}  // namespace kvx
