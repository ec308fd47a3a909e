#include "tools/devsim/dvrip/DvripServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/SockUtil.h"
#include "tools/devsim/dvrip/DvripWire.h"

namespace devsim {

using namespace dvrip;
using ORLEX::Bytes::storeLE16;
using ORLEX::Bytes::storeLE32;

namespace {

constexpr int kFirstRequestMs = 5000;
constexpr uint32_t kOversized = 0xFFFFFF00u;

std::vector<uint8_t> header(uint8_t command, uint32_t extlen) {
    std::vector<uint8_t> h(kHeader, 0);
    h[0] = command;
    storeLE32(h.data() + 4, extlen);
    return h;
}

// Text of a zero-padded 8-byte field.
std::string field8(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p),
                       strnlen(reinterpret_cast<const char*>(p), 8));
}

std::string decodePassword(const uint8_t* p) {
    uint8_t b[8];
    std::memcpy(b, p, 8);
    bool empty = true;
    for (uint8_t c : b) {
        empty = empty && c == 0;
    }
    if (empty) {
        return std::string();
    }
    for (int i = 0; i < 6; ++i) {
        b[i] = static_cast<uint8_t>(~b[i]);
    }
    return field8(b);
}

// NAL type of the NAL unit whose header is at p.
int nalType(const uint8_t* p) {
    return p[0] & 0x1F;
}

}  // namespace

struct DvripServer::Conn {
    explicit Conn(int f) : fd(f) {}
    ~Conn() { ::close(fd); }
    int fd;
    std::mutex writeMutex;
    std::atomic<bool> closed{false};
};

std::vector<std::vector<uint8_t>> splitAccessUnits(const std::vector<uint8_t>& s) {
    // Start-code positions (the 00 00 01 of 3- and 4-byte codes).
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 < s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            starts.push_back(i > 0 && s[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    }
    std::vector<std::vector<uint8_t>> units;
    size_t unitStart = 0;
    bool haveSlice = false;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t at = starts[k];
        const size_t nal = s[at + 2] == 1 ? at + 3 : at + 4;
        if (nal >= s.size()) {
            break;
        }
        const int type = nalType(&s[nal]);
        const bool firstSlice =
            (type == 1 || type == 5) && nal + 1 < s.size() && (s[nal + 1] & 0x80) != 0;
        const bool begins = type == 9 || type == 7 || type == 8 || type == 6 || firstSlice;
        if (haveSlice && begins && at > unitStart) {
            units.emplace_back(s.begin() + static_cast<long>(unitStart),
                               s.begin() + static_cast<long>(at));
            unitStart = at;
            haveSlice = false;
        }
        if (type == 1 || type == 5) {
            haveSlice = true;
        }
    }
    if (unitStart < s.size() && haveSlice) {
        units.emplace_back(s.begin() + static_cast<long>(unitStart), s.end());
    }
    return units;
}

bool isKeyUnit(const std::vector<uint8_t>& u) {
    for (size_t i = 0; i + 3 < u.size(); ++i) {
        if (u[i] == 0 && u[i + 1] == 0 && u[i + 2] == 1 && nalType(&u[i + 3]) == 5) {
            return true;
        }
    }
    return false;
}

DvripServer::DvripServer(DvripConfig config) : m_config(std::move(config)) {
    m_units = splitAccessUnits(m_config.mediaStream);
}

DvripServer::~DvripServer() {
    stop();
}

size_t DvripServer::mediaFrames() const {
    return m_units.size();
}

bool DvripServer::start() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        return false;
    }
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = makeAddr(m_config.bindIp, m_config.port);
    socklen_t len = sizeof a;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void DvripServer::stop() {
    m_stop.store(true);
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    dropAll();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}

void DvripServer::dropAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& c : m_conns) {
        c->closed.store(true);
        ::shutdown(c->fd, SHUT_RDWR);
    }
    m_conns.clear();
}

void DvripServer::acceptLoop() {
    while (!m_stop.load()) {
        pollfd pf{m_listenFd, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0) {
            continue;
        }
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto conn = std::make_shared<Conn>(fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_conns.push_back(conn);
        m_threads.emplace_back([this, conn] { serve(conn); });
    }
}

bool DvripServer::tokenValid(const uint8_t* h) const {
    return m_loggedIn.load() && ORLEX::Bytes::loadLE32(h + 8) == m_config.token;
}

void DvripServer::serve(std::shared_ptr<Conn> conn) {
    uint8_t h[kHeader];
    if (readFull(conn->fd, h, kHeader, kFirstRequestMs, m_stop) != IoResult::kOk) {
        return;
    }
    switch (h[0]) {
        case kLogin:
            serveCommands(*conn, h);
            break;
        case kSnapConnect:
            if (tokenValid(h)) {
                servePictures(conn);  // counts the connect once it can be sent to
            }
            break;
        case kMediaConnect:
            if (tokenValid(h)) {
                ++m_mediaConnects;
                serveMedia(*conn);
            }
            break;
        case kTalkConnect:
            if (tokenValid(h)) {
                ++m_talkConnects;
                serveTalk(*conn);
            }
            break;
        default:
            break;  // not a channel of ours: closed
    }
    conn->closed.store(true);
    ::shutdown(conn->fd, SHUT_RDWR);
}

bool DvripServer::send(Conn& conn, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(conn.writeMutex);
    if (conn.closed.load()) {
        return false;
    }
    const size_t piece = m_config.pieceSize == 0 ? bytes.size() : m_config.pieceSize;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t n = std::min(piece, bytes.size() - at);
        if (!writeFull(conn.fd, bytes.data() + at, n, m_stop)) {
            return false;
        }
        if (m_config.pieceSize != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return true;
}

void DvripServer::serveCommands(Conn& conn, const uint8_t* first) {
    uint8_t h[kHeader];
    std::memcpy(h, first, kHeader);
    for (;;) {
        if (h[0] == kLogin) {
            const std::string user = field8(h + 8);
            const std::string password = decodePassword(h + 16);
            std::vector<uint8_t> reply = header(kLoginReply, 0);
            if (user != m_config.user.substr(0, 8)) {
                reply[8] = 2;
            } else if (password != m_config.password.substr(0, 8)) {
                reply[8] = 1;
            }
            if (reply[8] == 0) {
                storeLE32(reply.data() + 16, m_config.token);
                m_loggedIn.store(true);
                ++m_logins;
            } else {
                ++m_refused;
            }
            if (!send(conn, reply)) {
                return;
            }
        } else if (h[0] == kKeepAlive) {
            ++m_keepalives;
        } else if (h[0] == kAlarmSubscribe && h[8] == 1) {
            ++m_alarms;
        }
        // Skip any payload the request carries.
        uint32_t ext = ORLEX::Bytes::loadLE32(h + 4);
        while (ext > 0) {
            uint8_t sink[4096];
            const size_t n = std::min<size_t>(ext, sizeof sink);
            if (readFull(conn.fd, sink, n, 3600 * 1000, m_stop) != IoResult::kOk) {
                return;
            }
            ext -= static_cast<uint32_t>(n);
        }
        if (readFull(conn.fd, h, kHeader, 3600 * 1000, m_stop) != IoResult::kOk) {
            return;
        }
    }
}

bool DvripServer::faultFirst(Conn& conn, uint8_t mark, const std::vector<uint8_t>& first) {
    if (m_config.oversizedLength) {
        std::vector<uint8_t> h = header(mark, kOversized);
        send(conn, h);
        waitPeerClose(conn.fd, 5000, m_stop);
        return true;
    }
    if (m_config.closeMidMessage) {
        std::vector<uint8_t> half(first.begin(),
                                  first.begin() + static_cast<long>(first.size() / 2));
        send(conn, half);
        return true;
    }
    return false;
}

void DvripServer::servePictures(const std::shared_ptr<Conn>& conn) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_picture = conn;
    }
    ++m_snapConnects;
    if (faultFirst(*conn, kSnapMark, header(kSnapMark, 0))) {
        return;
    }
    auto last = std::chrono::steady_clock::now();
    while (!m_stop.load() && !conn->closed.load()) {
        pollfd pf{conn->fd, POLLIN, 0};
        if (::poll(&pf, 1, 20) > 0) {
            uint8_t sink[256];
            if (::recv(conn->fd, sink, sizeof sink, 0) <= 0) {
                return;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (m_config.heartbeatMs > 0 && m_heartbeatsOn.load() &&
            now - last >= std::chrono::milliseconds(m_config.heartbeatMs)) {
            last = now;
            if (!send(*conn, header(kSnapMark, 0))) {
                return;
            }
        }
    }
}

std::shared_ptr<DvripServer::Conn> DvripServer::pictureConn() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_picture.lock();
}

bool DvripServer::sendHeartbeats(int n) {
    std::shared_ptr<Conn> conn = pictureConn();
    if (!conn) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> h = header(kSnapMark, 0);
        bytes.insert(bytes.end(), h.begin(), h.end());
    }
    return send(*conn, bytes);
}

bool DvripServer::sendPictures(const std::vector<uint8_t>& big, const std::vector<uint8_t>& small,
                               uint16_t value2, uint16_t value4) {
    std::shared_ptr<Conn> conn = pictureConn();
    if (!conn) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (int type = 0; type < 2; ++type) {
        const std::vector<uint8_t>& pic = type == 0 ? big : small;
        std::vector<uint8_t> h = header(kSnapMark, static_cast<uint32_t>(pic.size()));
        h[8] = static_cast<uint8_t>(type);
        storeLE16(h.data() + 10, value2);
        storeLE16(h.data() + 12, value4);
        bytes.insert(bytes.end(), h.begin(), h.end());
        bytes.insert(bytes.end(), pic.begin(), pic.end());
    }
    return send(*conn, bytes);
}

void DvripServer::serveMedia(Conn& conn) {
    // Every access unit becomes one private frame: key frames alternate
    // between the 16-byte (FD) and 20-byte (AD) headers, others are FC; with
    // audio, 320 A-law bytes (F0) follow each frame.
    std::vector<std::vector<uint8_t>> frames;
    int keys = 0;
    for (const auto& unit : m_units) {
        std::vector<uint8_t> f;
        const uint32_t len = static_cast<uint32_t>(unit.size());
        if (isKeyUnit(unit) && keys++ % 2 == 0) {
            f.assign(16, 0);
            f[2] = 1, f[3] = 0xFD;
            f[5] = static_cast<uint8_t>(m_config.mediaFps);
            f[6] = static_cast<uint8_t>(m_config.mediaWidth / 8);
            f[7] = static_cast<uint8_t>(m_config.mediaHeight / 8);
            storeLE32(f.data() + 12, len);
        } else if (isKeyUnit(unit)) {
            f.assign(20, 0);
            f[2] = 1, f[3] = 0xAD;
            f[5] = static_cast<uint8_t>(m_config.mediaFps);
            storeLE32(f.data() + 16, len);
        } else {
            f.assign(8, 0);
            f[2] = 1, f[3] = 0xFC;
            storeLE32(f.data() + 4, len);
        }
        f.insert(f.end(), unit.begin(), unit.end());
        if (m_config.mediaAudio) {
            std::vector<uint8_t> a(8, 0);
            a[2] = 1, a[3] = 0xF0, a[4] = 14, a[5] = 2;
            storeLE16(a.data() + 6, 320);
            a.insert(a.end(), 320, 0xD5);  // A-law silence
            f.insert(f.end(), a.begin(), a.end());
        }
        frames.push_back(std::move(f));
    }
    bool firstMessage = true;
    for (const auto& f : frames) {
        const size_t frag = std::max<size_t>(1, m_config.fragmentSize);
        for (size_t at = 0; at < f.size(); at += frag) {
            const size_t n = std::min(frag, f.size() - at);
            const bool last = at + n == f.size();
            std::vector<uint8_t> msg = header(kMediaMark, static_cast<uint32_t>(n));
            msg[10] = last ? kFragmentLast : (at == 0 ? kFragmentFirst : kFragmentMiddle);
            msg.insert(msg.end(), f.begin() + static_cast<long>(at),
                       f.begin() + static_cast<long>(at + n));
            if (firstMessage && faultFirst(conn, kMediaMark, msg)) {
                return;
            }
            firstMessage = false;
            if (!send(conn, msg)) {
                return;
            }
        }
    }
    waitPeerClose(conn.fd, 3600 * 1000, m_stop);
}

void DvripServer::serveTalk(Conn& conn) {
    bool firstMessage = true;
    for (const DvripTalkFrame& t : m_config.talkFrames) {
        std::vector<uint8_t> frame(12, 0);
        frame[2] = 1, frame[3] = 0xA0;
        frame[4] = t.codec;
        frame[5] = t.rateIndex;
        storeLE16(frame.data() + 6,
                  static_cast<uint16_t>(t.lengthField < 0 ? t.data.size() : t.lengthField));
        frame.insert(frame.end(), t.data.begin(), t.data.end());
        std::vector<uint8_t> msg = header(kTalkMark, static_cast<uint32_t>(frame.size()));
        msg.insert(msg.end(), frame.begin(), frame.end());
        if (firstMessage && faultFirst(conn, kTalkMark, msg)) {
            return;
        }
        firstMessage = false;
        if (!send(conn, msg)) {
            return;
        }
    }
    waitPeerClose(conn.fd, 3600 * 1000, m_stop);
}

}  // namespace devsim
