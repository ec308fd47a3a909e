#pragma once

// A blocking WebSocket client for loopback tests: the upgrade request (with
// extra header lines), masked text frames out, whole server text frames in.
// Every read is bounded in time.

#include <optional>
#include <string>

namespace orlextest {

class WebSocketClient {
public:
    // Connects to 127.0.0.1:port and sends the upgrade of target (path and
    // query) with the extra header lines ("Origin: ...\r\n").
    WebSocketClient(int port, const std::string& target, const std::string& extraHeaders = "");
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // The status code of the upgrade answer (101 when upgraded, 0 when none came).
    int status() const { return m_status; }
    bool sendText(const std::string& text);
    // The next text message, or nothing when none came within ms or the
    // connection closed (control frames are skipped).
    std::optional<std::string> readText(int ms = 10000);
    // True when the server closed the connection within ms.
    bool closedWithin(int ms);

private:
    bool fill(size_t n, int ms);

    int m_fd = -1;
    int m_status = 0;
    bool m_closed = false;
    std::string m_buf;
};

}  // namespace orlextest
