#include "tools/devsim/LanDiscovery.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/devsim/SockUtil.h"

namespace devsim {

namespace {

constexpr int kHttpPort = 80;
constexpr int kServicePort = 8080;
// Longer than what a search tool takes (1023 HDS, 20480 WS-Discovery).
constexpr size_t kOversizedHds = 1100;
constexpr size_t kOversizedWsd = 21000;

// The value after key up to "\r\n"; empty when missing.
std::string valueOf(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t from = at + key.size();
    const size_t end = text.find("\r\n", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The MessageID of a probe ("uuid:..."); empty when missing.
std::string messageId(const std::string& text) {
    const size_t at = text.find("MessageID>");
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t from = at + 10;
    const size_t end = text.find('<', from);
    return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

std::string macWithColons(std::string mac) {
    for (char& c : mac) {
        c = c == '-' ? ':' : c;
    }
    return mac;
}

}  // namespace

LanDiscovery::LanDiscovery(SimContext& ctx) : m_ctx(ctx) {}

LanDiscovery::~LanDiscovery() {
    stop();
}

std::string LanDiscovery::hdsAnswer(SimDevice& dev, const std::string& request) {
    if (request.compare(0, 16, "SEARCH * HDS/1.0") != 0) {
        return std::string();
    }
    const std::string client = valueOf(request, "Client-ID:");
    std::lock_guard<std::mutex> lock(dev.mutex);
    const uint8_t* pl = dev.payload.data();
    std::string body =
        "Device-Model=" + getText(pl, kModel) + "\r\nDevice-Name=" + getText(pl, kName) +
        "\r\nIP=" + getText(pl, kIp) + "\r\nMASK=" + getText(pl, kMask) +
        "\r\nMAC=" + macWithColons(getText(pl, kMac)) + "\r\nGateway=" + getText(pl, kGateway) +
        "\r\nHttp-Port=" + std::to_string(kHttpPort) + "\r\nDevice-ID=" + getText(pl, kUuid) +
        "\r\n";
    return "HDS/1.0 200 OK\r\nCSeq:1\r\nClient-ID:" + client +
           "\r\nContent-Type:text/HDP\r\nContent-Length:" + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string LanDiscovery::wsdAnswer(SimDevice& dev, const std::string& request, bool withPort) {
    if (request.find("Probe") == std::string::npos ||
        request.find("NetworkVideoTransmitter") == std::string::npos) {
        return std::string();
    }
    const std::string relates = messageId(request);
    std::lock_guard<std::mutex> lock(dev.mutex);
    const uint8_t* pl = dev.payload.data();
    const std::string ip = getText(pl, kIp);
    const std::string address = "http://" + ip +
                                (withPort ? ":" + std::to_string(kServicePort) : std::string()) +
                                "/onvif/device_service";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"
           "<s:Header><a:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches"
           "</a:Action><a:MessageID>uuid:" +
           getText(pl, kUuid) + "-m</a:MessageID><a:RelatesTo>" + relates +
           "</a:RelatesTo></s:Header><s:Body><d:ProbeMatches><d:ProbeMatch>"
           "<a:EndpointReference><a:Address>urn:uuid:" +
           getText(pl, kUuid) +
           "</a:Address></a:EndpointReference>"
           "<d:Types>dn:NetworkVideoTransmitter</d:Types><d:XAddrs>" +
           address +
           "</d:XAddrs><d:MetadataVersion>1</d:MetadataVersion>"
           "</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>";
}

int LanDiscovery::openGroup(const std::string& group, uint16_t port, std::string* error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const auto& o = m_ctx.options;
    if (!o.iface.empty()) {
        ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, o.iface.c_str(),
                     static_cast<socklen_t>(o.iface.size()));
    }
    sockaddr_in a = makeAddr("0.0.0.0", port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        *error = "bind udp " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!joinGroup(fd, group, o.iface, error)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool LanDiscovery::start(std::string* error) {
    const auto& o = m_ctx.options;
    if (o.hdsPort == 0 && o.wsdPort == 0) {
        return true;
    }
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_send = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_wake < 0 || m_send < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        stop();
        return false;
    }
    if (!o.iface.empty()) {
        ::setsockopt(m_send, SOL_SOCKET, SO_BINDTODEVICE, o.iface.c_str(),
                     static_cast<socklen_t>(o.iface.size()));
        ip_mreqn m{};
        m.imr_ifindex = static_cast<int>(interfaceIndex(o.iface));
        ::setsockopt(m_send, IPPROTO_IP, IP_MULTICAST_IF, &m, sizeof m);
    }
    if ((o.hdsPort != 0 && (m_hds = openGroup(o.hdsGroup, o.hdsPort, error)) < 0) ||
        (o.wsdPort != 0 && (m_wsd = openGroup(o.wsdGroup, o.wsdPort, error)) < 0)) {
        stop();
        return false;
    }
    m_thread = std::thread([this] { loop(); });
    return true;
}

void LanDiscovery::stop() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (int* fd : {&m_hds, &m_wsd, &m_send, &m_wake}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void LanDiscovery::loop() {
    std::string buffer(65536, '\0');
    while (true) {
        pollfd p[3] = {{m_wake, POLLIN, 0}, {m_hds, POLLIN, 0}, {m_wsd, POLLIN, 0}};
        if (::poll(p, 3, 1000) < 0 && errno != EINTR) {
            return;
        }
        if (p[0].revents != 0) {
            return;
        }
        for (int k = 1; k < 3; ++k) {
            if ((p[k].revents & POLLIN) == 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(p[k].fd, &buffer[0], buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0) {
                continue;
            }
            const std::string request(buffer.data(), static_cast<size_t>(n));
            if (k == 1) {
                onHds(request, from);
            } else {
                onWsd(request, from);
            }
        }
    }
}

void LanDiscovery::send(const std::string& bytes, const sockaddr_in& to) {
    ::sendto(m_send, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

void LanDiscovery::onHds(const std::string& request, const sockaddr_in& from) {
    for (auto& dev : m_ctx.devices) {
        const int i = dev->index;
        if (m_ctx.faults.on("missing", i)) {
            continue;
        }
        std::string answer = hdsAnswer(*dev, request);
        if (answer.empty()) {
            continue;
        }
        m_ctx.log(true, "device %d answers the HDS search of %s", i, addrText(from).c_str());
        if (m_ctx.faults.on("hds-foreign-id", i)) {
            std::string other = answer;
            const size_t at = other.find("Client-ID:");
            other.replace(at + 10, 1, other.compare(at + 10, 1, "X") == 0 ? "Y" : "X");
            // Another client's answer carries another device id too.
            other.replace(other.find("Device-ID=") + 10, 0, "foreign-");
            send(other, from);
        }
        if (m_ctx.faults.on("oversized", i)) {
            send(answer + std::string(kOversizedHds, ' '), from);
        }
        send(answer, from);
        if (m_ctx.faults.on("dup", i)) {
            send(answer, from);
        }
    }
}

void LanDiscovery::onWsd(const std::string& request, const sockaddr_in& from) {
    if (request.find("ProbeMatches") != std::string::npos) {
        return;  // another device's answer heard on the group
    }
    for (auto& dev : m_ctx.devices) {
        const int i = dev->index;
        if (m_ctx.faults.on("missing", i)) {
            continue;
        }
        const std::string answer = wsdAnswer(*dev, request, !m_ctx.faults.on("wsd-no-port", i));
        if (answer.empty()) {
            continue;
        }
        m_ctx.log(true, "device %d answers the WS-Discovery probe of %s", i,
                  addrText(from).c_str());
        if (m_ctx.faults.on("wsd-unsolicited", i)) {
            const std::string hello =
                "<s:Envelope><s:Body><d:Hello><d:XAddrs>http://10.99.9.9:9/hello</d:XAddrs>"
                "</d:Hello></s:Body></s:Envelope>";
            send(hello, makeAddr(m_ctx.options.wsdGroup, m_ctx.options.wsdPort));
        }
        if (m_ctx.faults.on("wsd-foreign-uuid", i)) {
            std::string other = answer;
            const size_t at = other.find("<a:RelatesTo>");
            other.replace(at + 13, other.find("</a:RelatesTo>") - at - 13,
                          "uuid:00000000-0000-0000-0000-000000000000");
            // Another address, so that a client taking it would show it.
            const size_t x = other.find("<d:XAddrs>") + 10;
            other.replace(x, other.find("</d:XAddrs>") - x, "http://10.99.9.8:1/foreign");
            send(other, from);
        }
        if (m_ctx.faults.on("oversized", i)) {
            send(answer + std::string(kOversizedWsd, ' '), from);
        }
        send(answer, from);
        if (m_ctx.faults.on("dup", i)) {
            send(answer, from);
        }
    }
}

}  // namespace devsim
