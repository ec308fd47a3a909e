#include "browserctl/pages/analysis/TorelTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "bedrock/Logging.h"

namespace pages::analysis {

namespace {
constexpr size_t kMaxAddressText = 39;
}

TorelTransport::TorelTransport(TorelSettings settings)
    : m_settings(settings), m_timeoutMs(settings.timeoutMs) {}

TorelTransport::~TorelTransport() {
    CloseSocket();
}

void TorelTransport::CloseSocket() {
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

void TorelTransport::SetEndpoint(const std::string& address, uint16_t port) {
    CloseSocket();
    std::string text = address;
    if (text.empty() || text.size() > kMaxAddressText) {
        text = "0.0.0.0";
    }
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        parsed.s_addr = 0;
    }
    m_address = parsed.s_addr;
    m_port = port;
    m_timeoutMs = m_settings.timeoutMs;
}

bool TorelTransport::SendRecv(const TorelBytes& datagram, TorelBytes& answer) {
    CloseSocket();
    answer.clear();
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        ORLEX_LOG_WARNING("analysis module: no UDP socket: " << std::strerror(errno));
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = m_address;
    to.sin_port = htons(m_port);
    // The send result is not checked: a lost request shows as a time-out.
    (void)::sendto(m_socket, datagram.data(), datagram.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd pfd{m_socket, POLLIN, 0};
        const int ready = left < 0 ? 0 : ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready != 1) {
            CloseSocket();
            m_timedOut = true;
            return false;
        }
        uint8_t buffer[kTorelDatagramMax];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(m_socket, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            continue;
        }
        if (from.sin_addr.s_addr != to.sin_addr.s_addr || from.sin_port != to.sin_port) {
            continue;  // not the module's
        }
        answer.assign(buffer, buffer + n);
        CloseSocket();
        return true;
    }
}

bool TorelTransport::Exchange(const TorelBytes& message, uint32_t id, TorelBytes& reply) {
    reply.clear();
    const auto fragments = FragmentMessage(message, id, m_settings.fragmentData);
    if (fragments.empty()) {
        return false;
    }
    TorelBytes answer;
    uint16_t count = 0;
    uint16_t index = 0;
    auto receive = [&](const TorelBytes& request, bool dropAck) {
        if (!SendRecv(request, answer)) {
            return false;
        }
        auto view = ParseFragment(answer.data(), answer.size(), kTorelModuleFragmentMagic, id);
        if (!view || view->index > view->count) {
            return false;
        }
        count = view->count;
        index = view->index;
        const bool ack = dropAck && view->data.size() >= kTorelContinue.size() &&
                         std::memcmp(view->data.data(), kTorelContinue.data(),
                                     kTorelContinue.size()) == 0;
        if (!ack) {
            if (reply.size() + view->data.size() > kMaxReplyBytes) {
                return false;
            }
            reply.insert(reply.end(), view->data.begin(), view->data.end());
        }
        return true;
    };
    for (const TorelBytes& fragment : fragments) {
        if (!receive(fragment, true)) {
            return false;
        }
    }
    const auto* more = reinterpret_cast<const uint8_t*>(kTorelContinue.data());
    const TorelBytes next =
        BuildFragment(kTorelControlFragmentMagic, id, 1, 1, more, kTorelContinue.size());
    for (int round = 0; index < count; ++round) {
        if (round >= kMaxContinueRounds || !receive(next, false)) {
            return false;
        }
    }
    return true;
}

}  // namespace pages::analysis
