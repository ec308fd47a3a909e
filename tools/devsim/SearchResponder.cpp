#include "tools/devsim/SearchResponder.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "tools/devsim/SockUtil.h"

namespace devsim {

namespace {

constexpr const char* kProbeTagV1 = "MERIDOVANT.SEARCH.V1";
constexpr const char* kProbeTagV2 = "MERIDOVANT.SEARCH.V2";
constexpr size_t kTagSize = 20;
constexpr size_t kMaxQueued = 65536;

bool sameTag(const uint8_t* data, const char* tag) {
    for (size_t i = 0; i < kTagSize; ++i) {
        if (std::toupper(data[i]) != std::toupper(static_cast<unsigned char>(tag[i]))) {
            return false;
        }
    }
    return true;
}

void copyFields(uint8_t* to, const uint8_t* from, const Field* fields, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(to + fields[i].offset, from + fields[i].offset, fields[i].size);
    }
}

void putAddr(uint8_t* out, const std::string& text) {
    in_addr a{};
    parseIpv4(text, &a);  // unparsable text goes out as 0.0.0.0
    std::memcpy(out, &a, 4);
}

std::string bytesOf(const Packet& p, size_t len = kPacketSize) {
    std::string s(reinterpret_cast<const char*>(p.data()), kPacketSize);
    s.resize(len, '\0');
    return s;
}

}  // namespace

SearchResponder::SearchResponder(SimContext& ctx) : m_ctx(ctx) {}

SearchResponder::~SearchResponder() {
    stop();
}

bool SearchResponder::answer(SimDevice& dev, const Packet& request, int rebootMs, Packet* reply) {
    const uint8_t* r = request.data();
    if (ORLEX::Bytes::loadLE16(r + kOffMagic) != kMagic) {
        return false;
    }
    uint16_t type = ORLEX::Bytes::loadLE16(r + kOffType);
    uint16_t id0 = ORLEX::Bytes::loadLE16(r + kOffId0);
    uint16_t id1 = ORLEX::Bytes::loadLE16(r + kOffId1);
    const uint8_t* in = r + kPayloadOffset;
    auto now = std::chrono::steady_clock::now();

    std::lock_guard<std::mutex> lock(dev.mutex);
    if (now < dev.silentUntil) {
        return false;
    }
    bool search = type == kSearchRequest && id0 == 0 && id1 == 0;
    if (!search && (id0 != dev.id0 || id1 != dev.id1)) {
        return false;
    }

    uint16_t replyType;
    bool keyBody = false;
    switch (type) {
        case kSearchRequest:
            replyType = kSearchReply;
            break;
        case kParamsWrite:
            copyFields(dev.payload.data(), in, kParamsWriteFields,
                       sizeof kParamsWriteFields / sizeof kParamsWriteFields[0]);
            replyType = kParamsWriteReply;
            break;
        case kNetWrite:
            copyFields(dev.payload.data(), in, kNetWriteFields, 2);
            replyType = kNetWriteReply;
            break;
        case kReboot:
            copyFields(dev.payload.data(), in, kNetWriteFields, 2);
            dev.silentUntil = now + std::chrono::milliseconds(rebootMs);
            dev.started = dev.silentUntil;  // time online restarts with the reboot
            replyType = kRebootReply;
            break;
        case kKeyRead:
            keyBody = true;
            replyType = kKeyReadReply;
            break;
        case kKeyWrite:
            std::memcpy(dev.key.data(), in, kKeySize);
            keyBody = true;
            replyType = kKeyWriteReply;
            break;
        default:
            return false;
    }
    *reply = makePacket(replyType, dev.id0, dev.id1);
    if (keyBody) {
        std::memcpy(reply->data() + kPayloadOffset, dev.key.data(), kKeySize);
    } else {
        Payload p = dev.payload;
        auto online = std::chrono::duration_cast<std::chrono::seconds>(now - dev.started).count();
        ORLEX::Bytes::storeLE32(p.data() + kOnline.offset,
                                static_cast<uint32_t>(online < 0 ? 0 : online));
        std::memcpy(reply->data() + kPayloadOffset, p.data(), kPayloadSize);
    }
    return true;
}

std::string SearchResponder::textReply(SimDevice& dev, int generation, bool lowerCaseTag) {
    const size_t productSize = generation == 1 ? 100 : 144;
    std::string out(kTagSize + productSize + 40, '\0');
    auto* o = reinterpret_cast<uint8_t*>(&out[0]);
    std::string tag = generation == 1 ? kProbeTagV1 : kProbeTagV2;
    if (lowerCaseTag) {
        for (char& c : tag) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    std::memcpy(o, tag.data(), kTagSize);

    std::lock_guard<std::mutex> lock(dev.mutex);
    const uint8_t* pl = dev.payload.data();
    uint8_t* product = o + kTagSize;
    ORLEX::Bytes::storeLE16(product + 0, dev.id0);
    ORLEX::Bytes::storeLE16(product + 2, dev.id1);
    std::string name = getText(pl, kName);
    std::memcpy(product + 4, name.data(), name.size() < 80 ? name.size() : 80);
    ORLEX::Bytes::storeLE16(product + 84, dev.channels);
    ORLEX::Bytes::storeLE16(product + 86, 1);
    ORLEX::Bytes::storeLE16(product + 88, 0x0100);
    dev.macBytes(product + 90);

    uint8_t* net = product + productSize;
    putAddr(net + 4, getText(pl, kIp));
    putAddr(net + 8, getText(pl, kMask));
    putAddr(net + 12, getText(pl, kGateway));
    putAddr(net + 16, getText(pl, kDns1));
    putAddr(net + 20, getText(pl, kDns2));
    ORLEX::Bytes::storeLE16(net + 24,
                            static_cast<uint16_t>(ORLEX::Bytes::loadLE32(pl + kPort.offset)));
    ORLEX::Bytes::storeLE16(net + 26, dev.id0);
    ORLEX::Bytes::storeLE16(net + 28, dev.id1);
    ORLEX::Bytes::storeLE32(net + 32, 1);
    ORLEX::Bytes::storeLE32(net + 36, static_cast<uint32_t>(dev.index));
    return out;
}

bool SearchResponder::openListener(Channel c, uint16_t port, uint16_t replyPort,
                                   std::string* error) {
    if (port == 0) {
        return true;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const auto& o = m_ctx.options;
    if (!o.iface.empty() && ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, o.iface.c_str(),
                                         static_cast<socklen_t>(o.iface.size())) != 0) {
        m_ctx.log(false, "SO_BINDTODEVICE %s: %s (receiving on every interface)", o.iface.c_str(),
                  std::strerror(errno));
    }
    // Broadcasts and group traffic reach only a socket bound to the wildcard address.
    sockaddr_in a = makeAddr("0.0.0.0", port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        *error = "bind udp " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if ((c == Channel::kMcast || c == Channel::kMcast2) &&
        !joinGroup(fd, o.mcastGroup, o.iface, error)) {
        ::close(fd);
        return false;
    }
    m_listeners.push_back(Listener{fd, c, replyPort});
    return true;
}

bool SearchResponder::start(std::string* error) {
    const auto& o = m_ctx.options;
    m_stop = false;
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_sendFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_wakeFd < 0 || m_sendFd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        stop();
        return false;
    }
    int one = 1;
    ::setsockopt(m_sendFd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    unsigned char loop = 1, ttl = 1;
    ::setsockopt(m_sendFd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    ::setsockopt(m_sendFd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    if (!o.iface.empty()) {
        // Pinned: broadcasts leave by this interface, not by the route.
        if (::setsockopt(m_sendFd, SOL_SOCKET, SO_BINDTODEVICE, o.iface.c_str(),
                         static_cast<socklen_t>(o.iface.size())) != 0) {
            m_ctx.log(false, "SO_BINDTODEVICE %s: %s", o.iface.c_str(), std::strerror(errno));
        }
        ip_mreqn m{};
        m.imr_ifindex = static_cast<int>(interfaceIndex(o.iface));
        ::setsockopt(m_sendFd, IPPROTO_IP, IP_MULTICAST_IF, &m, sizeof m);
    }
    if (!openListener(Channel::kProbe, o.probePort, o.probeReplyPort, error) ||
        !openListener(Channel::kMcast, o.mcastPort, o.mcastReplyPort, error) ||
        !openListener(Channel::kMcast2, o.mcast2Port, o.mcast2ReplyPort, error) ||
        !openListener(Channel::kBcast, o.bcastPort, o.bcastReplyPort, error)) {
        stop();
        return false;
    }
    m_sender = std::thread([this] { sendLoop(); });
    m_receiver = std::thread([this] { receiveLoop(); });
    return true;
}

void SearchResponder::stop() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stop = true;
    }
    m_queueCv.notify_all();
    if (m_wakeFd >= 0) {
        uint64_t v = 1;
        ssize_t n = ::write(m_wakeFd, &v, sizeof v);
        (void)n;
    }
    if (m_receiver.joinable()) {
        m_receiver.join();
    }
    if (m_sender.joinable()) {
        m_sender.join();
    }
    for (auto& l : m_listeners) {
        ::close(l.fd);
    }
    m_listeners.clear();
    if (m_sendFd >= 0) {
        ::close(m_sendFd);
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
    m_sendFd = m_wakeFd = -1;
}

void SearchResponder::receiveLoop() {
    std::vector<pollfd> fds;
    for (auto& l : m_listeners) {
        fds.push_back(pollfd{l.fd, POLLIN, 0});
    }
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    uint8_t buf[2048];
    for (;;) {
        int r = ::poll(fds.data(), fds.size(), 1000);
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_stop) {
                return;
            }
        }
        if (r <= 0) {
            continue;
        }
        for (size_t i = 0; i < m_listeners.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t n = ::recvfrom(m_listeners[i].fd, buf, sizeof buf, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fl);
            if (n > 0) {
                onDatagram(m_listeners[i], buf, static_cast<size_t>(n), from);
            }
        }
    }
}

void SearchResponder::onDatagram(const Listener& l, const uint8_t* data, size_t len,
                                 const sockaddr_in& from) {
    if (l.channel == Channel::kProbe) {
        onProbe(l, data, len, from);
        return;
    }
    // Only whole packets with the magic are requests; anything else is dropped.
    if (len != kPacketSize || ORLEX::Bytes::loadLE16(data) != kMagic) {
        m_ctx.log(true, "dropped %zu-byte datagram from %s", len, addrText(from).c_str());
        return;
    }
    Packet req;
    std::memcpy(req.data(), data, kPacketSize);
    onPacket(l, req, from);
}

sockaddr_in SearchResponder::replyDest(const Listener& l, const sockaddr_in& from) const {
    const auto& mode = m_ctx.options.replyTo;
    if (mode == "unicast") {
        sockaddr_in d = from;
        d.sin_port = htons(l.replyPort);
        return d;
    }
    if (mode != "auto") {
        return makeAddr(mode, l.replyPort);
    }
    if (l.channel == Channel::kMcast || l.channel == Channel::kMcast2) {
        return makeAddr(m_ctx.options.mcastGroup, l.replyPort);
    }
    return makeAddr("255.255.255.255", l.replyPort);
}

void SearchResponder::onProbe(const Listener& l, const uint8_t* data, size_t len,
                              const sockaddr_in& from) {
    if (len < kTagSize) {
        return;
    }
    int generation = sameTag(data, kProbeTagV1) ? 1 : sameTag(data, kProbeTagV2) ? 2 : 0;
    if (generation == 0) {
        return;
    }
    sockaddr_in dest = replyDest(l, from);
    for (auto& dev : m_ctx.devices) {
        int i = dev->index;
        {
            std::lock_guard<std::mutex> lock(dev->mutex);
            if (std::chrono::steady_clock::now() < dev->silentUntil) {
                continue;
            }
        }
        if (m_ctx.faults.on("missing", i)) {
            continue;
        }
        int64_t lateMs = 0;
        m_ctx.faults.on("late", i, &lateMs);
        auto delay =
            std::chrono::microseconds(static_cast<int64_t>(i) * m_ctx.options.replySpacingUs) +
            std::chrono::milliseconds(lateMs);
        std::string reply = textReply(*dev, generation, m_ctx.faults.on("text-case", i));
        if (m_ctx.faults.on("bad-length", i)) {
            queue(delay, dest, reply.substr(0, 150));
        }
        queue(delay, dest, reply);
        if (m_ctx.faults.on("dup", i)) {
            queue(delay, dest, reply);
        }
    }
}

void SearchResponder::onPacket(const Listener& l, const Packet& req, const sockaddr_in& from) {
    sockaddr_in dest = replyDest(l, from);
    bool search = ORLEX::Bytes::loadLE16(req.data() + kOffType) == kSearchRequest &&
                  ORLEX::Bytes::loadLE16(req.data() + kOffId0) == 0 &&
                  ORLEX::Bytes::loadLE16(req.data() + kOffId1) == 0;
    for (auto& dev : m_ctx.devices) {
        int i = dev->index;
        Packet reply;
        if (!answer(*dev, req, m_ctx.options.rebootMs, &reply)) {
            continue;
        }
        m_ctx.log(true, "device %d answers type 0x%04X to %s", i,
                  ORLEX::Bytes::loadLE16(req.data() + kOffType), addrText(dest).c_str());
        if (m_ctx.faults.on("missing", i)) {
            continue;
        }
        int64_t lateMs = 0;
        m_ctx.faults.on("late", i, &lateMs);
        // Spacing keeps a search of many devices from overrunning the client's buffer.
        auto delay = std::chrono::microseconds(
                         search ? static_cast<int64_t>(i) * m_ctx.options.replySpacingUs : 0) +
                     std::chrono::milliseconds(lateMs);
        uint16_t type = ORLEX::Bytes::loadLE16(reply.data() + kOffType);
        if (m_ctx.faults.on("foreign", i)) {
            Packet f = reply;
            ORLEX::Bytes::storeLE16(f.data() + kOffId0, static_cast<uint16_t>(dev->id0 ^ 0x8000));
            queue(delay, dest, bytesOf(f));
        }
        if (m_ctx.faults.on("type0", i)) {
            Packet f = reply;
            ORLEX::Bytes::storeLE16(f.data() + kOffType, 0);
            ORLEX::Bytes::storeLE16(f.data() + kOffId0, static_cast<uint16_t>(dev->id0 ^ 0x4000));
            queue(delay, dest, bytesOf(f));
        }
        if (m_ctx.faults.on("wrong-type", i)) {
            Packet f = reply;
            ORLEX::Bytes::storeLE16(f.data() + kOffType, static_cast<uint16_t>(type + 0x10));
            queue(delay, dest, bytesOf(f));
        }
        if (m_ctx.faults.on("bad-length", i)) {
            queue(delay, dest, bytesOf(reply, kPacketSize - 1));
            queue(delay, dest, bytesOf(reply, kPacketSize + 1));
        }
        if (m_ctx.faults.on("bad-magic", i)) {
            Packet f = reply;
            ORLEX::Bytes::storeLE16(f.data() + kOffMagic, static_cast<uint16_t>(kMagic - 1));
            queue(delay, dest, bytesOf(f));
        }
        queue(delay, dest, bytesOf(reply));
        if (m_ctx.faults.on("dup", i)) {
            queue(delay, dest, bytesOf(reply));
        }
    }
}

void SearchResponder::queue(std::chrono::microseconds delay, const sockaddr_in& dest,
                            std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // A request flood with long delays must not grow the queue without end.
        if (m_queue.size() >= kMaxQueued) {
            return;
        }
        m_queue.push(
            Outgoing{std::chrono::steady_clock::now() + delay, m_order++, dest, std::move(bytes)});
    }
    m_queueCv.notify_all();
}

void SearchResponder::sendLoop() {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (!m_stop) {
        if (m_queue.empty()) {
            m_queueCv.wait(lock);
            continue;
        }
        auto due = m_queue.top().due;
        if (std::chrono::steady_clock::now() < due) {
            m_queueCv.wait_until(lock, due);
            continue;
        }
        Outgoing o = m_queue.top();
        m_queue.pop();
        lock.unlock();
        ssize_t n = ::sendto(m_sendFd, o.bytes.data(), o.bytes.size(), 0,
                             reinterpret_cast<const sockaddr*>(&o.dest), sizeof o.dest);
        if (n < 0) {
            m_ctx.log(false, "sendto %s: %s", addrText(o.dest).c_str(), std::strerror(errno));
        }
        lock.lock();
    }
}

}  // namespace devsim
