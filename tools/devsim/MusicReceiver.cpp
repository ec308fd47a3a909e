#include "tools/devsim/MusicReceiver.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/SockUtil.h"

namespace devsim {

namespace {

constexpr int kWaitMs = 5000;    // each wait for the peer's next bytes
constexpr int kStallMs = 30000;  // music-stall: how long the receiver stays silent
constexpr size_t kNameAt = 20;
constexpr size_t kNameBytes = 128;
constexpr size_t kChunk = 4096;
constexpr size_t kMaxSessions = 8;

// Header names as journal text: bytes outside printable ASCII become '?'.
std::string Printable(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) {
            c = '?';
        }
    }
    return out;
}

void Fnv(uint32_t* hash, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        *hash = (*hash ^ data[i]) * 16777619u;
    }
}

std::string Hex32(uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

}  // namespace

MusicReceiver::MusicReceiver(SimContext& ctx, SimDevice& device, std::vector<std::string> addresses,
                             uint16_t port)
    : m_ctx(ctx), m_device(device), m_addresses(std::move(addresses)), m_port(port) {}

MusicReceiver::~MusicReceiver() {
    stop();
}

bool MusicReceiver::start(std::string* error) {
    if (!m_ctx.faults.on("music-refuse", m_device.index) && !listen(error)) {
        closeListeners();
        return false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

void MusicReceiver::stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    reap(true);
    closeListeners();
}

void MusicReceiver::reap(bool wait) {
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (wait || *it->done) {
            it->thread.join();
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
}

bool MusicReceiver::listen(std::string* error) {
    for (const std::string& address : m_addresses) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        sockaddr_in a = makeAddr(address, m_port);
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
            *error = "music receiver: cannot listen on " + address + ":" + std::to_string(m_port) +
                     ": " + std::strerror(errno);
            if (fd >= 0) {
                ::close(fd);
            }
            return false;
        }
        m_listeners.push_back(fd);
    }
    return true;
}

void MusicReceiver::closeListeners() {
    for (int fd : m_listeners) {
        ::close(fd);
    }
    m_listeners.clear();
}

void MusicReceiver::run() {
    while (!m_stop && !m_ctx.stopping) {
        // music-refuse closes the listeners (connections are refused) until it is lifted.
        const bool refuse = m_ctx.faults.on("music-refuse", m_device.index);
        std::string error;
        if (refuse && !m_listeners.empty()) {
            closeListeners();
        } else if (!refuse && m_listeners.empty() && !listen(&error)) {
            closeListeners();
            m_ctx.log(false, "%s", error.c_str());
        }
        std::vector<pollfd> polls;
        for (int fd : m_listeners) {
            polls.push_back(pollfd{fd, POLLIN, 0});
        }
        if (polls.empty()) {
            ::usleep(20000);
            continue;
        }
        if (::poll(polls.data(), polls.size(), 50) <= 0) {
            continue;
        }
        for (const pollfd& p : polls) {
            if ((p.revents & POLLIN) == 0) {
                continue;
            }
            const int fd = ::accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            if (m_ctx.faults.on("music-refuse", m_device.index)) {
                // Taken before the listeners closed: reset at once.
                const linger reset{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(fd);
                continue;
            }
            sockaddr_in local{};
            socklen_t length = sizeof local;
            const std::string at =
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0
                    ? addrText(local)
                    : std::string("?");
            reap(false);
            if (m_sessions.size() >= kMaxSessions) {
                journal("music-busy at=" + at);
                ::close(fd);
                continue;
            }
            journal("music-connect at=" + at);
            auto done = std::make_shared<std::atomic<bool>>(false);
            m_sessions.push_back(Session{std::thread([this, fd, done] {
                                             session(fd);
                                             ::close(fd);
                                             journal("music-end");
                                             *done = true;
                                         }),
                                         done});
        }
    }
}

bool MusicReceiver::header(int fd, uint16_t code, uint32_t* size, std::string* name) {
    uint8_t h[kHeaderBytes];
    if (readFull(fd, h, sizeof h, kWaitMs, m_stop) != IoResult::kOk) {
        journal("music-closed at=header");
        return false;
    }
    const char* text = reinterpret_cast<const char*>(h + kNameAt);
    const size_t length = strnlen(text, kNameBytes);
    if (ORLEX::Bytes::loadLE16(h) != kMagic || ORLEX::Bytes::loadLE16(h + 2) != code ||
        ORLEX::Bytes::loadLE32(h + 12) != 16 || length == kNameBytes) {
        journal("music-bad-header code=" + Hex32(ORLEX::Bytes::loadLE16(h + 2)));
        return false;
    }
    *size = ORLEX::Bytes::loadLE32(h + 16);
    *name = std::string(text, length);
    journal(std::string(code == kFileCode ? "music-header1" : "music-header2") +
            " size=" + std::to_string(*size) + " namelen=" + std::to_string(length) +
            " name=" + Printable(*name));
    return true;
}

void MusicReceiver::session(int fd) {
    // A connection that ends before its first byte (a client's losing attempt).
    int ready = 0;
    for (int waited = 0; ready == 0 && waited < kWaitMs && !m_stop; waited += 50) {
        pollfd first{fd, POLLIN, 0};
        ready = ::poll(&first, 1, 50);
    }
    char byte = 0;
    if (ready <= 0 || ::recv(fd, &byte, 1, MSG_PEEK) <= 0) {
        journal("music-idle");
        return;
    }
    uint32_t size = 0;
    std::string name;
    if (!header(fd, kFileCode, &size, &name)) {
        return;
    }
    if (m_busy.exchange(true)) {
        journal("music-busy");
        return;
    }
    upload(fd, size, name);
    m_busy = false;
}

void MusicReceiver::upload(int fd, uint32_t size, const std::string& name) {
    const int index = m_device.index;
    if (m_ctx.faults.on("music-close-header1", index)) {
        return;
    }
    if (m_ctx.faults.on("music-stall", index)) {
        waitPeerClose(fd, kStallMs, m_stop);
        return;
    }
    bool full = false;
    {
        std::lock_guard<std::mutex> lock(m_device.mutex);
        full = m_device.store.musicListFull();
    }
    if (full || size > m_ctx.options.maxUpgradeBytes) {
        journal(std::string("music-refused ") + (full ? "full" : "size"));
        return;
    }
    uint8_t answer[kHeaderBytes] = {};
    ORLEX::Bytes::storeLE16(answer, kMagic);
    ORLEX::Bytes::storeLE16(answer + 2, kFileCode + 1);
    uint32_t size2 = 0;
    std::string name2;
    if (!writeFull(fd, answer, sizeof answer, m_stop) || !header(fd, kDataCode, &size2, &name2)) {
        return;
    }
    ORLEX::Bytes::storeLE16(answer + 2, kDataCode + 1);
    if (!writeFull(fd, answer, sizeof answer, m_stop)) {
        return;
    }
    int64_t closeAfter = -1;
    if (!m_ctx.faults.on("music-close-data", index, &closeAfter)) {
        closeAfter = -1;
    }
    uint32_t hash = 2166136261u;
    uint64_t got = 0;
    uint8_t chunk[kChunk];
    while (got < size) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, size - got));
        if (closeAfter >= 0) {
            if (got >= static_cast<uint64_t>(closeAfter)) {
                journal("music-closed at=data bytes=" + std::to_string(got));
                return;
            }
            want = static_cast<size_t>(std::min<uint64_t>(want, closeAfter - got));
        }
        if (readFull(fd, chunk, want, kWaitMs, m_stop) != IoResult::kOk) {
            journal("music-closed at=data bytes=" + std::to_string(got));
            return;
        }
        Fnv(&hash, chunk, want);
        got += want;
    }
    bool stored = false;
    {
        std::lock_guard<std::mutex> lock(m_device.mutex);
        stored = m_device.store.addMusicFile(name);
    }
    journal("music-file size=" + std::to_string(size) + " digest=" + Hex32(hash) +
            " stored=" + (stored ? "1" : "0"));
}

}  // namespace devsim
