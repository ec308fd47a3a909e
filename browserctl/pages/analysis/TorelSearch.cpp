#include "browserctl/pages/analysis/TorelSearch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"

namespace pages::analysis {

namespace B = ORLEX::Bytes;

namespace {

constexpr uint32_t kSearchKind = 2;
constexpr uint32_t kSearchAnswerKind = 3;
constexpr uint32_t kSearchAnswerLength = 76;
constexpr uint32_t kSetNetKind = 4;
constexpr uint32_t kSetNetLength = 56;
constexpr uint32_t kSetNetAnswerKind = 1;
constexpr uint32_t kSetNetAnswerLength = 20;
constexpr int kRoundMs = 10;
constexpr size_t kUserField = 20;
constexpr size_t kPasswordField = 16;

std::string AddressText(const uint8_t* networkOrder) {
    in_addr a{};
    std::memcpy(&a.s_addr, networkOrder, 4);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

bool ParseAddress(const std::string& text, uint32_t& out) {
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) {
        return false;
    }
    out = a.s_addr;
    return true;
}

void CopyText(char (&field)[20], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// A UDP socket with address reuse and broadcast, bound to the local port.
class BroadcastSocket {
public:
    explicit BroadcastSocket(uint16_t localPort) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            return;
        }
        const int one = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(localPort);
        if (::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
            ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ORLEX_LOG_WARNING("analysis module search: cannot bind port " << localPort << ": "
                                                                           << std::strerror(errno));
            Close();
        }
    }
    ~BroadcastSocket() { Close(); }
    BroadcastSocket(const BroadcastSocket&) = delete;
    BroadcastSocket& operator=(const BroadcastSocket&) = delete;

    bool ok() const { return m_fd >= 0; }
    bool SendTo(const std::vector<uint8_t>& data, const std::string& address, uint16_t port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) {
            return false;
        }
        return ::sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to) == static_cast<ssize_t>(data.size());
    }
    // 1: a datagram (from its sender), 0: nothing within ms, -1: an error.
    int Receive(int ms, uint8_t* buffer, size_t capacity, size_t& size, uint32_t& sender) {
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, ms);
        if (ready <= 0) {
            return ready < 0 && errno != EINTR ? -1 : 0;
        }
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from),
                                     &len);
        if (n < 0) {
            return 0;
        }
        size = static_cast<size_t>(n);
        sender = from.sin_addr.s_addr;
        return 1;
    }
    void Close() {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd = -1;
};

}  // namespace

std::vector<uint8_t> BuildSearchRequest() {
    std::vector<uint8_t> out(kTorelSearchRequestSize, 0);
    B::storeLE32(out.data(), kSearchKind);
    return out;
}

std::optional<TorelModuleInfo> ParseSearchReply(const uint8_t* data, size_t size) {
    if (size != kTorelSearchReplySize || B::loadLE32(data) != kSearchAnswerKind ||
        B::loadLE32(data + 4) != kSearchAnswerLength) {
        return std::nullopt;
    }
    TorelModuleInfo info{};
    CopyText(info.ip, AddressText(data + 8));
    CopyText(info.mask, AddressText(data + 12));
    CopyText(info.gateway, AddressText(data + 16));
    info.port = B::loadBE16(data + 20);
    std::memcpy(info.mac, data + 22, 6);
    std::memcpy(info.data, data + 28, 40);
    std::memcpy(info.extra, data + 68, 16);
    return info;
}

std::optional<std::vector<uint8_t>> BuildSetNetRequest(const TorelMac& mac,
                                                       const std::string& user,
                                                       const std::string& password,
                                                       const std::string& ip,
                                                       const std::string& mask,
                                                       const std::string& gateway) {
    uint32_t a = 0;
    uint32_t m = 0;
    uint32_t g = 0;
    if (!ParseAddress(ip, a) || !ParseAddress(mask, m) || !ParseAddress(gateway, g)) {
        return std::nullopt;
    }
    std::vector<uint8_t> out(kTorelSetNetRequestSize, 0);
    B::storeLE32(out.data(), kSetNetKind);
    B::storeLE32(out.data() + 4, kSetNetLength);
    std::memcpy(out.data() + 8, &a, 4);
    std::memcpy(out.data() + 12, &m, 4);
    std::memcpy(out.data() + 16, &g, 4);
    std::memcpy(out.data() + 20, mac.data(), 6);
    std::memcpy(out.data() + 26, user.data(), std::min(user.size(), kUserField - 1));
    std::memcpy(out.data() + 46, password.data(), std::min(password.size(), kPasswordField - 1));
    return out;
}

bool CheckSetNetReply(const uint8_t* data, size_t size, const TorelMac& mac,
                      const std::string& ip, const std::string& mask,
                      const std::string& gateway) {
    return size == kTorelSetNetReplySize && B::loadLE32(data) == kSetNetAnswerKind &&
           B::loadLE32(data + 4) == kSetNetAnswerLength &&
           std::memcmp(data + 20, mac.data(), 6) == 0 && B::loadLE16(data + 26) == 0 &&
           AddressText(data + 8) == ip && AddressText(data + 12) == mask &&
           AddressText(data + 16) == gateway;
}

std::optional<TorelMac> ParseMacText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() != 12) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    TorelMac mac{};
    for (size_t i = 0; i < 6; ++i) {
        const int hi = value(digits[2 * i]);
        const int lo = value(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        mac[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return mac;
}

std::string FormatMac(const uint8_t* mac) {
    char text[13] = {};
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return text;
}

void SearchTorelModules(TorelModuleList& list, int waitMs, const TorelSearchSettings& settings) {
    list.clear();
    BroadcastSocket socket(settings.localPort);
    if (!socket.ok() || !socket.SendTo(BuildSearchRequest(), settings.broadcast,
                                       settings.modulePort)) {
        return;
    }
    const int wait = waitMs < kRoundMs ? 1 : waitMs;
    const int rounds = (wait + kRoundMs - 1) / kRoundMs;
    for (int round = 0; round < rounds; ++round) {
        uint8_t buffer[kTorelSearchReplySize + 1];
        size_t size = 0;
        uint32_t sender = 0;
        const int got = socket.Receive(kRoundMs, buffer, sizeof buffer, size, sender);
        if (got < 0) {
            break;
        }
        if (got == 0) {
            continue;
        }
        auto info = ParseSearchReply(buffer, size);
        // Only a module reporting its own address counts.
        if (!info || std::memcmp(buffer + 8, &sender, 4) != 0) {
            continue;
        }
        const bool known = std::any_of(list.begin(), list.end(), [&](const auto& m) {
            return std::strcmp(m->ip, info->ip) == 0 && std::strcmp(m->mask, info->mask) == 0 &&
                   std::strcmp(m->gateway, info->gateway) == 0 &&
                   std::memcmp(m->mac, info->mac, 6) == 0;
        });
        if (!known) {
            list.push_back(std::make_unique<TorelModuleInfo>(*info));
        }
    }
}

bool SetTorelModuleNet(const TorelMac& mac, const std::string& user, const std::string& password,
                       const std::string& ip, const std::string& mask, const std::string& gateway,
                       const std::string& oldIp, const TorelSearchSettings& settings) {
    if (user.empty() || ip.empty() || mask.empty() || gateway.empty()) {
        return false;
    }
    auto request = BuildSetNetRequest(mac, user, password, ip, mask, gateway);
    uint32_t newAddress = 0;
    uint32_t oldAddress = 0;
    if (!request || !ParseAddress(ip, newAddress)) {
        return false;
    }
    const bool haveOld = ParseAddress(oldIp, oldAddress);
    BroadcastSocket socket(settings.localPort);
    if (!socket.ok() || !socket.SendTo(*request, settings.broadcast, settings.modulePort)) {
        return false;
    }
    // One confirmation from the module's old or new address within the time-out;
    // datagrams from other hosts are ignored.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(settings.setNetTimeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) {
            return false;
        }
        uint8_t buffer[kTorelSetNetReplySize + 1];
        size_t size = 0;
        uint32_t sender = 0;
        const int got = socket.Receive(static_cast<int>(left), buffer, sizeof buffer, size, sender);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            continue;
        }
        if (sender != newAddress && !(haveOld && sender == oldAddress)) {
            continue;
        }
        return CheckSetNetReply(buffer, size, mac, ip, mask, gateway);
    }
}

}  // namespace pages::analysis
