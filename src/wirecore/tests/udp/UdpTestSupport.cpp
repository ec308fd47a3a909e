#include "UdpTestSupport.h"

#include "bedrock/CConfigApplication.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace udptest {

void RecordingOwner::OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                               int offset) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_datagrams.push_back(Datagram{std::string(buffer + offset, length),
                                   std::string(buffer, static_cast<size_t>(offset)), from, offset});
    m_cv.notify_all();
}

void RecordingOwner::OnClose(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeCalls += (code == 0) ? 1 : 100;
}

bool RecordingOwner::waitFor(size_t n, int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(ms),
                         [&] { return m_datagrams.size() >= n; });
}

std::vector<RecordingOwner::Datagram> RecordingOwner::datagrams() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_datagrams;
}

int RecordingOwner::closeCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closeCalls;
}

Peer::Peer(int port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
}

Peer::~Peer() {
    ::close(m_fd);
}

void Peer::setReceiveBuffer(int bytes) {
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

int Peer::sendTo(const std::string& data, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return static_cast<int>(
        ::sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a)));
}

std::string Peer::recv(int ms, int* fromPort) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char buf[65536];
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    ssize_t n = ::recvfrom(m_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0) {
        return "";
    }
    if (fromPort != nullptr) {
        *fromPort = ntohs(a.sin_port);
    }
    return std::string(buf, static_cast<size_t>(n));
}

int localPort(ORLEX::Net::CIUDPSocket* s) {
    ACE_INET_Addr a;
    s->GetLocalAddr(a);
    return a.get_port_number();
}

ACE_INET_Addr loopback(int port) {
    return ACE_INET_Addr(static_cast<u_short>(port), "127.0.0.1");
}

int unusedPort() {
    Peer p;
    return p.port();
}

void setConfig(const std::string& key, const std::string& value) {
    static ORLEX::CConfigApplication* app = new ORLEX::CConfigApplication;
    app->set(key, value);
}

int runShell(const std::string& cmd) {
    const orlextest::RunResult r = orlextest::runShell(cmd);
    return r.status >= 0 && r.status < 128 ? r.status : -1;
}

bool haveProgram(const std::string& name) {
    return runShell("command -v " + name + " >/dev/null 2>&1") == 0;
}

}  // namespace udptest
