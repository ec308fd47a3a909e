#include "tools/devsim/AnalysisModule.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace B = ORLEX::Bytes;

namespace {

constexpr size_t kHeader = 16;
constexpr size_t kDatagram = 1024;
constexpr size_t kMaxMessage = 64 * 1024;
constexpr size_t kMinFragmentData = 64;
constexpr char kRequestMagic[] = "TORELSGN";
constexpr char kAnswerMagic[] = "torelsgn";
constexpr char kContinue[] = "CONTINUE";

// Read code -> write code whose body it answers with.
uint16_t WriteCodeOf(uint16_t read) {
    switch (read) {
    case 27: return 26;
    case 40: return 32;
    case 56: return 48;
    case 72: return 64;
    case 88: return 80;
    case 104: return 96;
    case 120: return 112;
    case 136: return 128;
    case 152: return 144;
    case 177: return 176;
    default: return 0;
    }
}

bool IsWriteCode(uint16_t code) {
    switch (code) {
    case 26: case 176: case 32: case 48: case 64: case 80: case 96: case 112: case 128: case 144:
        return true;
    default:
        return false;
    }
}

// The body a module answers before anything was written: its defaults,
// rules without regions.
std::vector<uint8_t> DefaultBody(uint16_t writeCode) {
    std::vector<uint8_t> b;
    switch (writeCode) {
    case 26:
        b.assign(44, 0);
        b[17] = 1;
        b[18] = 1;
        break;
    case 176: {
        b = {0x00, 0x03};
        const uint32_t values[] = {0x60002000, 1, 0x60003000, 0x1143B8B0, 0x60003004, 518};
        for (uint32_t v : values) {
            uint8_t w[4];
            B::storeLE32(w, v);
            b.insert(b.end(), w, w + 4);
        }
        break;
    }
    case 32: b = {0, 1, 0, 1, 1, 0, 0, 0, 0, 0}; break;
    case 48: b = {0, 1, 8, 0, 0, 0, 0, 0, 0, 0}; break;
    case 64: b = {0, 1, 4, 0, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}; break;
    case 80: b.assign(19, 0); b[1] = 1; break;
    case 96: b.assign(24, 0); b[1] = 1; break;
    case 112: b.assign(18, 0); b[1] = 1; break;
    case 128: b.assign(14, 0); b[1] = 1; break;
    case 144: b.assign(19, 0); b[0] = 1; break;
    default: break;
    }
    return b;
}

uint8_t XorOf(const uint8_t* p, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) {
        x ^= p[i];
    }
    return x;
}

std::vector<uint8_t> Fragment(const char* magic, uint32_t id, uint16_t count, uint16_t index,
                              const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(kHeader + size);
    std::memcpy(out.data(), magic, 8);
    B::storeLE32(out.data() + 8, id);
    B::storeLE16(out.data() + 12, count);
    B::storeLE16(out.data() + 14, index);
    if (size > 0) {
        std::memcpy(out.data() + kHeader, data, size);
    }
    return out;
}

int OpenUdp(const std::string& ip, uint16_t port, bool broadcast, uint16_t* bound) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (broadcast) {
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &a.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *bound = ntohs(a.sin_port);
    return fd;
}

uint32_t ParseAddress(const std::string& text) {
    in_addr a{};
    return ::inet_pton(AF_INET, text.c_str(), &a) == 1 ? a.s_addr : 0;
}

}  // namespace

AnalysisModule::AnalysisModule(AnalysisModuleOptions options)
    : m_options(std::move(options)), m_fragmentData(m_options.fragmentData) {
    m_ip = ParseAddress(m_options.ip);
    m_mask = ParseAddress(m_options.mask);
    m_gateway = ParseAddress(m_options.gateway);
    setFragmentData(m_options.fragmentData);
}

AnalysisModule::~AnalysisModule() {
    stop();
}

bool AnalysisModule::start(std::string* error) {
    m_commandFd = OpenUdp(m_options.bindIp, m_options.commandPort, false, &m_commandPort);
    uint16_t foreignPort = 0;
    m_foreignFd = OpenUdp(m_options.bindIp, 0, false, &foreignPort);
    if (m_commandFd < 0 || m_foreignFd < 0) {
        if (error != nullptr) {
            *error = "analysis module: cannot bind the command port: " +
                     std::string(std::strerror(errno));
        }
        stop();
        return false;
    }
    if (m_options.searchPort != 0) {
        // Broadcasts reach only a socket bound to the wildcard address.
        m_searchFd = OpenUdp("0.0.0.0", m_options.searchPort, true, &m_searchPort);
        if (m_searchFd < 0) {
            if (error != nullptr) {
                *error = "analysis module: cannot bind the search port";
            }
            stop();
            return false;
        }
    }
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void AnalysisModule::stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (int* fd : {&m_commandFd, &m_searchFd, &m_foreignFd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void AnalysisModule::setFault(const std::string& fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

void AnalysisModule::setFragmentData(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fragmentData = std::min(std::max(bytes, kMinFragmentData), kDatagram - kHeader);
}

std::vector<uint8_t> AnalysisModule::storedBody(uint16_t writeCode) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_bodies.find(writeCode);
    return it == m_bodies.end() ? std::vector<uint8_t>{} : it->second;
}

void AnalysisModule::storeBody(uint16_t writeCode, std::vector<uint8_t> body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies[writeCode] = std::move(body);
}

std::string AnalysisModule::currentIp() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = m_ip;
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

void AnalysisModule::run() {
    while (!m_stop) {
        pollfd fds[2] = {{m_commandFd, POLLIN, 0}, {m_searchFd, POLLIN, 0}};
        const nfds_t n = m_searchFd >= 0 ? 2 : 1;
        if (::poll(fds, n, 50) <= 0) {
            continue;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if ((fds[i].revents & POLLIN) == 0) {
                continue;
            }
            uint8_t buffer[kDatagram];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t got = ::recvfrom(fds[i].fd, buffer, sizeof buffer, 0,
                                           reinterpret_cast<sockaddr*>(&from), &len);
            if (got < 0) {
                continue;
            }
            if (i == 0) {
                onCommand(buffer, static_cast<size_t>(got), from);
            } else {
                onSearch(buffer, static_cast<size_t>(got), from);
            }
        }
    }
}

void AnalysisModule::send(int fd, const std::vector<uint8_t>& datagram, const sockaddr_in& to) {
    (void)::sendto(fd, datagram.data(), datagram.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

std::vector<uint8_t> AnalysisModule::replyFor(uint16_t code, uint32_t sequence,
                                              const std::vector<uint8_t>& request) {
    // Called with m_mutex held.
    std::vector<uint8_t> body;
    if (IsWriteCode(code)) {
        m_bodies[code] = request;
        body = {0x00, 0x00};
    } else if (const uint16_t write = WriteCodeOf(code); write != 0) {
        auto it = m_bodies.find(write);
        body = it != m_bodies.end() ? it->second : DefaultBody(write);
        if (code == 177 && body.size() >= 26) {
            // The keyed read answers the three values after the two leading bytes.
            std::vector<uint8_t> values(2 + 3 * 4);
            std::copy_n(body.begin(), 2, values.begin());
            for (size_t k = 0; k < 3; ++k) {
                std::copy_n(body.begin() + static_cast<long>(2 + k * 8 + 4), 4,
                            values.begin() + static_cast<long>(2 + k * 4));
            }
            body = std::move(values);
        }
    } else {
        body = {0x00, 0x00};
    }
    if (m_fault == "counts-past" && !body.empty() && code != 27 && code != 177 && code != 152) {
        body[0] = 200;
    }
    if (m_fault == "short-length") {
        body.resize(1);
    }
    std::vector<uint8_t> frame = {'q', 'r', 'z', '4', '1', '8'};
    frame.resize(kHeader);
    B::storeLE32(frame.data() + 6, sequence);
    B::storeLE16(frame.data() + 10, code);
    B::storeLE32(frame.data() + 12, static_cast<uint32_t>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    uint8_t check = XorOf(frame.data(), frame.size());
    if (m_fault == "bad-check") {
        check ^= 0x5A;
    }
    frame.push_back(m_fault == "status-1" ? '1' : '0');
    frame.push_back(check);
    if (m_fault == "junk") {
        frame.insert(frame.begin(), {'#', 'q', 'r', 'z', 0x7F});
    } else if (m_fault == "zero-before") {
        frame.insert(frame.begin(), 0x00);
    }
    return frame;
}

void AnalysisModule::onCommand(const uint8_t* data, size_t size, const sockaddr_in& from) {
    if (size < kHeader || std::memcmp(data, kRequestMagic, 8) != 0) {
        return;
    }
    const uint32_t id = B::loadLE32(data + 8);
    const uint16_t count = B::loadLE16(data + 12);
    const uint16_t index = B::loadLE16(data + 14);
    std::vector<std::vector<uint8_t>> out;
    int fd = m_commandFd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fault == "silence") {
            return;
        }
        const char* magic = m_fault == "wrong-magic" ? "TORELSGX" : kAnswerMagic;
        const uint32_t answerId = m_fault == "foreign-id" ? id + 1 : id;
        if (m_fault == "foreign-sender") {
            fd = m_foreignFd;
        }
        const bool isContinue = size == kHeader + 8 && std::memcmp(data + kHeader, kContinue, 8) == 0;
        if (isContinue && m_pending.id == id && !m_pending.fragments.empty()) {
            ++m_continues;
            if (m_fault == "endless-continue") {
                out.push_back(m_pending.fragments.front());
            } else if (m_pending.next < m_pending.fragments.size()) {
                out.push_back(m_pending.fragments[m_pending.next++]);
            }
        } else {
            auto& assembly = m_assembly[id];
            if (assembly.size() + size - kHeader > kMaxMessage) {
                m_assembly.erase(id);
                return;
            }
            assembly.insert(assembly.end(), data + kHeader, data + size);
            if (index < count) {
                out.push_back(Fragment(magic, answerId, 1, 1,
                                       reinterpret_cast<const uint8_t*>(kContinue), 8));
            } else {
                std::vector<uint8_t> frame = std::move(assembly);
                m_assembly.erase(id);
                // "QRZ418", the length within the frame, the check byte right.
                if (frame.size() < kHeader + 1 || std::memcmp(frame.data(), "QRZ418", 6) != 0) {
                    return;
                }
                const uint32_t length = B::loadLE32(frame.data() + 12);
                if (frame.size() - kHeader - 1 < length ||
                    XorOf(frame.data(), kHeader + length) != frame[kHeader + length]) {
                    return;
                }
                ++m_frames;
                const std::vector<uint8_t> body(frame.begin() + kHeader,
                                                frame.begin() + static_cast<long>(kHeader + length));
                const std::vector<uint8_t> reply =
                    replyFor(B::loadLE16(frame.data() + 10), B::loadLE32(frame.data() + 6), body);
                const size_t pieces = (reply.size() + m_fragmentData - 1) / m_fragmentData;
                m_pending = Pending{};
                m_pending.id = id;
                for (size_t k = 0; k < pieces; ++k) {
                    const size_t at = k * m_fragmentData;
                    const uint16_t claimed =
                        m_fault == "endless-continue" ? 2 : static_cast<uint16_t>(pieces);
                    m_pending.fragments.push_back(
                        Fragment(magic, answerId, claimed, static_cast<uint16_t>(k + 1),
                                 reply.data() + at, std::min(m_fragmentData, reply.size() - at)));
                }
                out.push_back(m_pending.fragments.front());
                m_pending.next = 1;
            }
        }
    }
    for (const auto& d : out) {
        send(fd, d, from);
    }
}

void AnalysisModule::sendFrom(const std::vector<uint8_t>& datagram, const sockaddr_in& to,
                              uint32_t source) {
    // From the module's own address, as a module on the LAN would answer.
    iovec iov{const_cast<uint8_t*>(datagram.data()), datagram.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = const_cast<sockaddr_in*>(&to);
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = source;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    if (::sendmsg(m_searchFd, &msg, 0) < 0) {
        send(m_searchFd, datagram, to);
    }
}

void AnalysisModule::onSearch(const uint8_t* data, size_t size, const sockaddr_in& from) {
    std::vector<uint8_t> answer;
    uint32_t source = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        source = m_ip;
        if (size == 8 && B::loadLE32(data) == 2) {
            answer.assign(84, 0);
            B::storeLE32(answer.data(), 3);
            B::storeLE32(answer.data() + 4, 76);
            std::memcpy(answer.data() + 8, &m_ip, 4);
            std::memcpy(answer.data() + 12, &m_mask, 4);
            std::memcpy(answer.data() + 16, &m_gateway, 4);
            B::storeBE16(answer.data() + 20, m_commandPort);
            std::memcpy(answer.data() + 22, m_options.mac.data(), 6);
            std::memcpy(answer.data() + 28, "devsim analysis module", 22);
        } else if (size == 64 && B::loadLE32(data) == 4 && B::loadLE32(data + 4) == 56) {
            if (std::memcmp(data + 20, m_options.mac.data(), 6) != 0) {
                return;
            }
            const std::string user(reinterpret_cast<const char*>(data + 26),
                                   strnlen(reinterpret_cast<const char*>(data + 26), 20));
            const std::string password(reinterpret_cast<const char*>(data + 46),
                                       strnlen(reinterpret_cast<const char*>(data + 46), 16));
            if (user != m_options.user || password != m_options.password) {
                return;
            }
            std::memcpy(&m_ip, data + 8, 4);
            std::memcpy(&m_mask, data + 12, 4);
            std::memcpy(&m_gateway, data + 16, 4);
            answer.assign(28, 0);
            B::storeLE32(answer.data(), 1);
            B::storeLE32(answer.data() + 4, 20);
            std::memcpy(answer.data() + 8, data + 8, 12);
            std::memcpy(answer.data() + 20, m_options.mac.data(), 6);
        } else {
            return;
        }
    }
    sendFrom(answer, from, source);
}

}  // namespace devsim
