#include "platform/tessera/TesseraConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/tessera/TesseraSdk.h"

namespace tessera {

namespace {

// Reads the socket in large pieces and hands out whole runs of bytes, so a stream of small
// frames costs few system calls.
class SocketReader {
public:
    explicit SocketReader(int fd) : m_fd(fd), m_buf(64 * 1024) {}

    // The next n bytes, contiguous and valid until the next call; null when the peer closed
    // or the socket failed first.
    const uint8_t* take(size_t n) {
        if (m_end - m_begin < n) {
            // Keep what is there at the front, with room for n bytes and more behind it.
            std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
            if (m_buf.size() < n) {
                m_buf.resize(n);
            }
            while (m_end < n) {
                ssize_t got = ::recv(m_fd, m_buf.data() + m_end, m_buf.size() - m_end, 0);
                if (got > 0) {
                    m_end += static_cast<size_t>(got);
                } else if (got < 0 && errno == EINTR) {
                    continue;
                } else {
                    return nullptr;
                }
            }
        }
        const uint8_t* p = m_buf.data() + m_begin;
        m_begin += n;
        return p;
    }

private:
    int m_fd;
    std::vector<uint8_t> m_buf;
    size_t m_begin = 0;
    size_t m_end = 0;
};

bool writeFull(int fd, const uint8_t* buf, size_t len) {
    size_t sent = 0;
    while (sent < len) {
        ssize_t n = ::send(fd, buf + sent, len - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

TesseraConnection::TesseraConnection(int fd) : m_fd(fd) {}

TesseraConnection::~TesseraConnection() {
    close();
    ::close(m_fd);
}

std::shared_ptr<TesseraConnection> TesseraConnection::connect(const std::string& ip, uint16_t port,
                                                              int timeoutMs, int* err) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr) != 1) {
        *err = SDK_ERR_BAD_ARGUMENT;
        return nullptr;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *err = SDK_ERR_CONNECT;
        return nullptr;
    }
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = ::poll(&p, 1, timeoutMs);
        if (rc == 1) {
            int soerr = 0;
            socklen_t l = sizeof soerr;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &l);
            rc = soerr == 0 ? 0 : -1;
        } else {
            rc = -1;
        }
    }
    if (rc != 0) {
        ::close(fd);
        *err = SDK_ERR_CONNECT;
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    *err = SDK_ERR_NONE;
    return std::shared_ptr<TesseraConnection>(new TesseraConnection(fd));
}

std::shared_ptr<TesseraConnection> TesseraConnection::adopt(int fd) {
    return std::shared_ptr<TesseraConnection>(new TesseraConnection(fd));
}

void TesseraConnection::start(EventSink events, CloseSink closed) {
    m_events = std::move(events);
    m_closed = std::move(closed);
    auto self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_joinMutex);
    m_reader = std::thread([self] {
        self->m_readerId = std::this_thread::get_id();
        self->readLoop();
    });
}

bool TesseraConnection::sendFrame(const wire::Header& h, const std::string& payload) {
    uint8_t head[wire::kHeaderSize];
    wire::encodeHeader(h, head);
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return writeFull(m_fd, head, sizeof head) &&
           writeFull(m_fd, reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
}

int TesseraConnection::request(uint16_t command, int32_t channel, const std::string& payload,
                               int waitMs, int32_t* status, std::string* reply) {
    if (waitMs < 0) {
        waitMs = SDK_DEFAULT_WAIT_MS;
    }
    auto pending = std::make_shared<Pending>();
    wire::Header h;
    h.command = command;
    h.channel = channel;
    h.length = static_cast<uint32_t>(payload.size());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_dead || m_closing) {
            return SDK_ERR_DISCONNECTED;
        }
        h.seq = ++m_seq;
        if (h.seq == 0) {
            h.seq = ++m_seq;
        }
        m_pending[h.seq] = pending;
    }
    if (!sendFrame(h, payload)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.erase(h.seq);
        return SDK_ERR_DISCONNECTED;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    bool ok = m_cv.wait_for(lock, std::chrono::milliseconds(waitMs),
                            [&] { return pending->done || m_dead || m_closing; });
    m_pending.erase(h.seq);
    if (pending->done) {
        *status = pending->status;
        *reply = std::move(pending->payload);
        return SDK_ERR_NONE;
    }
    return ok ? SDK_ERR_DISCONNECTED : SDK_ERR_TIMEOUT;
}

bool TesseraConnection::post(uint16_t command, int32_t channel, const std::string& payload) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_dead || m_closing) {
            return false;
        }
    }
    wire::Header h;
    h.command = command;
    h.channel = channel;
    h.length = static_cast<uint32_t>(payload.size());
    return sendFrame(h, payload);
}

void TesseraConnection::readLoop() {
    SocketReader reader(m_fd);
    for (;;) {
        wire::Header h;
        const uint8_t* head = reader.take(wire::kHeaderSize);
        if (!head || !wire::decodeHeader(head, h)) {
            break;
        }
        const uint8_t* payload = h.length > 0 ? reader.take(h.length) : head;
        if (!payload) {
            break;
        }
        if (h.flags & wire::kFlagReply) {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_pending.find(h.seq);
            if (it != m_pending.end()) {
                it->second->done = true;
                it->second->status = h.status;
                it->second->payload.assign(reinterpret_cast<const char*>(payload), h.length);
                m_cv.notify_all();
            }
        } else if (m_events) {
            m_events(h, payload, h.length);
        }
    }
    bool notify;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dead = true;
        notify = !m_closing;
        m_cv.notify_all();
    }
    if (notify && m_closed) {
        m_closed();
    }
}

bool TesseraConnection::alive() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_dead && !m_closing;
}

void TesseraConnection::close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        m_cv.notify_all();
    }
    ::shutdown(m_fd, SHUT_RDWR);
    // A logout and the reconnect thread may close one connection at once: one of them
    // joins. The reader closing its own connection detaches, unless another thread is
    // joining it already (that join ends once this callback returns).
    const bool onReader = m_readerId.load() == std::this_thread::get_id();
    std::unique_lock<std::mutex> join(m_joinMutex, std::defer_lock);
    if (onReader) {
        if (!join.try_lock()) {
            return;
        }
    } else {
        join.lock();
    }
    if (m_reader.joinable()) {
        if (onReader) {
            m_reader.detach();
        } else {
            m_reader.join();
        }
    }
}

}  // namespace tessera
