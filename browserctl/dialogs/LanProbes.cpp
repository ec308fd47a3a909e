#include "browserctl/dialogs/LanProbes.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "bedrock/Config.h"
#include "bedrock/Logging.h"

namespace lansearch {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 50;

// Closes the socket when it goes.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

sockaddr_in Address(const std::string& ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.c_str(), &a.sin_addr) != 1) {
        a.sin_addr.s_addr = htonl(INADDR_NONE);
    }
    return a;
}

// A UDP socket bound to port on every interface, or -1 (logged).
int BoundSocket(uint16_t port, bool reuse) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        ORLEX_LOG_WARNING("LAN search: socket: " << std::strerror(errno));
        return -1;
    }
    const int one = 1;
    if (reuse) {
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    const sockaddr_in any = Address("0.0.0.0", port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        ORLEX_LOG_WARNING("LAN search: bind " << port << ": " << std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

// Joins group on the interface (by route without one; every interface when no route
// leads to the group), sends to the group leave by it, and the socket does not hear its
// own sends. False when no join worked.
bool JoinGroup(int fd, const std::string& group, const std::string& iface) {
    ip_mreqn m{};
    if (::inet_pton(AF_INET, group.c_str(), &m.imr_multiaddr) != 1) {
        return false;
    }
    m.imr_ifindex = iface.empty() ? 0 : static_cast<int>(::if_nametoindex(iface.c_str()));
    bool joined = ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
    if (!joined && m.imr_ifindex == 0) {
        if (struct if_nameindex* list = ::if_nameindex()) {
            for (struct if_nameindex* i = list; i->if_index != 0; ++i) {
                m.imr_ifindex = static_cast<int>(i->if_index);
                joined |= ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
            }
            ::if_freenameindex(list);
        }
    }
    if (!joined) {
        ORLEX_LOG_WARNING("LAN search: join " << group << ": " << std::strerror(errno));
        return false;
    }
    const unsigned char off = 0;
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off);
    if (!iface.empty()) {
        ip_mreqn out{};
        out.imr_ifindex = static_cast<int>(::if_nametoindex(iface.c_str()));
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &out, sizeof out);
    }
    return true;
}

bool SendTo(int fd, const std::string& bytes, const sockaddr_in& to) {
    const ssize_t n = ::sendto(fd, bytes.data(), bytes.size(), 0,
                               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (n != static_cast<ssize_t>(bytes.size())) {
        ORLEX_LOG_WARNING("LAN search: send: " << std::strerror(errno));
        return false;
    }
    return true;
}

bool SameAddressAndPort(const SearchRecord& a, const SearchRecord& b) {
    return a.port == b.port && std::strcmp(a.address, b.address) == 0;
}

bool SameDeviceId(const SearchRecord& a, const SearchRecord& b) {
    return std::strcmp(a.deviceId, b.deviceId) == 0;
}

}  // namespace

LanProbeSettings LanProbeSettings::FromConfig() {
    LanProbeSettings s;
    auto port = [](const char* key, uint16_t def) {
        const unsigned v = ORLEX::Config::getUint(key, def);
        return v > 0 && v <= 65535 ? static_cast<uint16_t>(v) : def;
    };
    s.iface = ORLEX::Config::getString("lansearch.iface", s.iface);
    s.broadcastSendPort = port("lansearch.broadcast.sendPort", s.broadcastSendPort);
    s.broadcastPort = port("lansearch.broadcast.port", s.broadcastPort);
    s.broadcastReplyPort = port("lansearch.broadcast.replyPort", s.broadcastReplyPort);
    s.broadcastAddress =
        ORLEX::Config::getString("lansearch.broadcast.address", s.broadcastAddress);
    s.broadcastWindowMs =
        ORLEX::Config::getInt("lansearch.broadcast.windowMs", s.broadcastWindowMs);
    s.hdsGroup = ORLEX::Config::getString("lansearch.hds.group", s.hdsGroup);
    s.hdsPort = port("lansearch.hds.port", s.hdsPort);
    s.hdsWindowMs = ORLEX::Config::getInt("lansearch.hds.windowMs", s.hdsWindowMs);
    s.wsdGroup = ORLEX::Config::getString("lansearch.wsd.group", s.wsdGroup);
    s.wsdPort = port("lansearch.wsd.port", s.wsdPort);
    s.wsdSendPort = port("lansearch.wsd.sendPort", s.wsdSendPort);
    s.wsdWindowMs = ORLEX::Config::getInt("lansearch.wsd.windowMs", s.wsdWindowMs);
    return s;
}

CLanProbes::CLanProbes(const LanProbeSettings& settings, const std::atomic<bool>& stop,
                       const std::atomic<bool>& searching)
    : m_settings(settings), m_stop(stop), m_searching(searching) {
    m_records.reserve(kMaxRecords);
}

bool CLanProbes::AddNew(size_t first, const SearchRecord& r,
                        bool (*same)(const SearchRecord&, const SearchRecord&)) {
    for (size_t k = first; k < m_records.size(); ++k) {
        if (same(m_records[k], r)) {
            return false;
        }
    }
    m_records.push_back(r);
    return true;
}

template <typename Take>
void CLanProbes::Receive(const std::vector<int>& fds, int windowMs, size_t maxBytes, Take take) {
    std::vector<uint8_t> buffer(maxBytes + 1);
    std::vector<pollfd> polls;
    for (int fd : fds) {
        polls.push_back(pollfd{fd, POLLIN, 0});
    }
    Clock::time_point last = Clock::now();
    while (!Stopped() && !Full() && Clock::now() - last <= std::chrono::milliseconds(windowMs)) {
        if (::poll(polls.data(), polls.size(), kPollMs) <= 0) {
            continue;
        }
        for (size_t i = 0; i < polls.size() && !Full(); ++i) {
            if ((polls[i].revents & POLLIN) == 0) {
                continue;
            }
            // MSG_TRUNC gives a longer datagram's real length: it is dropped.
            const ssize_t n =
                ::recv(polls[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
            if (n < 0 || static_cast<size_t>(n) > maxBytes) {
                continue;
            }
            if (take(i, buffer.data(), static_cast<size_t>(n))) {
                last = Clock::now();
            }
        }
    }
}

int CLanProbes::RunBroadcast() {
    if (Full()) {
        return 0;
    }
    Socket send(BoundSocket(m_settings.broadcastSendPort, true));
    Socket receive(BoundSocket(m_settings.broadcastReplyPort, false));
    if (!send.ok() || !receive.ok()) {
        return 0;
    }
    const int one = 1;
    ::setsockopt(send.fd(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (!m_settings.iface.empty() &&
        ::setsockopt(send.fd(), SOL_SOCKET, SO_BINDTODEVICE, m_settings.iface.c_str(),
                     static_cast<socklen_t>(m_settings.iface.size())) != 0) {
        ORLEX_LOG_WARNING("LAN search: SO_BINDTODEVICE " << m_settings.iface << ": "
                                                         << std::strerror(errno));
    }
    if (!SendTo(send.fd(), std::string(kProbeText, kProbeSize),
                Address(m_settings.broadcastAddress, m_settings.broadcastPort))) {
        return 0;
    }
    const size_t first = m_records.size();
    Receive({receive.fd()}, m_settings.broadcastWindowMs, kBroadcastReceive,
            [&](size_t, const uint8_t* data, size_t size) {
                SearchRecord r{};
                if (!ParseBroadcastReply(data, size, &r)) {
                    return false;
                }
                return AddNew(first, r, SameAddressAndPort);
            });
    return static_cast<int>(m_records.size() - first);
}

int CLanProbes::RunHds() {
    if (Full()) {
        return 0;
    }
    Socket s(BoundSocket(m_settings.hdsPort, true));
    if (!s.ok() || !JoinGroup(s.fd(), m_settings.hdsGroup, m_settings.iface) ||
        !SendTo(s.fd(), HdsRequest(kHdsClientId),
                Address(m_settings.hdsGroup, m_settings.hdsPort))) {
        return 0;
    }
    const size_t first = m_records.size();
    Receive({s.fd()}, m_settings.hdsWindowMs, kHdsReceive,
            [&](size_t, const uint8_t* data, size_t size) {
                SearchRecord r{};
                if (!ParseHdsReply(std::string(reinterpret_cast<const char*>(data), size),
                                   kHdsClientId, &r)) {
                    return false;
                }
                return AddNew(first, r, SameDeviceId);
            });
    return static_cast<int>(m_records.size() - first);
}

int CLanProbes::RunWsDiscovery() {
    if (Full()) {
        return 0;
    }
    // A socket whose setup fails is not used; without the sending one nothing is found.
    Socket a(BoundSocket(m_settings.wsdSendPort, true));
    if (!a.ok() || !JoinGroup(a.fd(), m_settings.wsdGroup, m_settings.iface)) {
        return 0;
    }
    Socket b(BoundSocket(m_settings.wsdPort, true));
    std::vector<int> fds = {a.fd()};
    if (b.ok() && JoinGroup(b.fd(), m_settings.wsdGroup, m_settings.iface)) {
        fds.push_back(b.fd());
    }
    if (!SendTo(a.fd(), WsdProbe(kProbeUuid), Address(m_settings.wsdGroup, m_settings.wsdPort))) {
        return 0;
    }
    const size_t first = m_records.size();
    Receive(fds, m_settings.wsdWindowMs, kWsdReceive,
            [&](size_t index, const uint8_t* data, size_t size) {
                SearchRecord r{};
                // Answers to the probe carry its UUID; the group socket hears any sender.
                if (!ParseWsdReply(std::string(reinterpret_cast<const char*>(data), size),
                                   index == 0, kProbeUuid, &r)) {
                    return false;
                }
                return AddNew(first, r, SameAddressAndPort);
            });
    return static_cast<int>(m_records.size() - first);
}

}  // namespace lansearch
