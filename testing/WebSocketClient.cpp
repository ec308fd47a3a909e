#include "testing/WebSocketClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace orlextest {

WebSocketClient::WebSocketClient(int port, const std::string& target,
                                 const std::string& extraHeaders) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        m_closed = true;
        return;
    }
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: "
                                "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
                                extraHeaders + "\r\n";
    ::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_buf.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
        if (!fill(m_buf.size() + 1, 100) && m_closed) {
            break;
        }
    }
    const size_t head = m_buf.find("\r\n\r\n");
    if (head != std::string::npos) {
        std::sscanf(m_buf.c_str(), "HTTP/1.1 %d", &m_status);
        m_buf.erase(0, head + 4);
    }
}

WebSocketClient::~WebSocketClient() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool WebSocketClient::fill(size_t n, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_buf.size() < n && !m_closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char tmp[65536];
        const ssize_t got = ::recv(m_fd, tmp, sizeof tmp, 0);
        if (got <= 0) {
            m_closed = true;
            break;
        }
        m_buf.append(tmp, static_cast<size_t>(got));
    }
    return m_buf.size() >= n;
}

bool WebSocketClient::sendText(const std::string& text) {
    std::string frame;
    frame += static_cast<char>(0x81);
    const size_t n = text.size();
    if (n < 126) {
        frame += static_cast<char>(0x80 | n);
    } else if (n < 65536) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(n >> 8);
        frame += static_cast<char>(n & 0xFF);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int i = 7; i >= 0; --i) {
            frame += static_cast<char>((static_cast<uint64_t>(n) >> (8 * i)) & 0xFF);
        }
    }
    const char key[4] = {0x1A, 0x2B, 0x3C, 0x4D};
    frame.append(key, 4);
    for (size_t i = 0; i < n; ++i) {
        frame += static_cast<char>(text[i] ^ key[i & 3]);
    }
    return ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(frame.size());
}

std::optional<std::string> WebSocketClient::readText(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int frames = 0; frames < 1000; ++frames) {
        const auto left = [&] {
            return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        end - std::chrono::steady_clock::now())
                                        .count());
        };
        if (!fill(2, left())) {
            return std::nullopt;
        }
        const auto op = static_cast<unsigned char>(m_buf[0]) & 0x0F;
        uint64_t len = static_cast<unsigned char>(m_buf[1]) & 0x7F;
        size_t head = 2;
        if (len == 126 || len == 127) {
            const size_t bytes = len == 126 ? 2 : 8;
            if (!fill(2 + bytes, left())) {
                return std::nullopt;
            }
            len = 0;
            for (size_t i = 0; i < bytes; ++i) {
                len = (len << 8) | static_cast<unsigned char>(m_buf[2 + i]);
            }
            head += bytes;
        }
        if (len > (64u << 20) || !fill(head + len, left())) {
            return std::nullopt;
        }
        std::string payload = m_buf.substr(head, len);
        m_buf.erase(0, head + len);
        if (op == 0x1) {
            return payload;
        }
        if (op == 0x8) {
            m_closed = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool WebSocketClient::closedWithin(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_closed && std::chrono::steady_clock::now() < end) {
        fill(m_buf.size() + 1, 50);
        m_buf.clear();
    }
    return m_closed;
}

}  // namespace orlextest
