// Datagrams per second through one CUDPSock owner against a plain
// recvmmsg/sendto echo loop; WebSocket echo messages per second against a raw
// TCP echo; SIP messages parsed per second against the generic text model.

#include <benchmark/benchmark.h>

#include "wirecore/CIConnection.h"
#include "wirecore/CMessageHeader.h"
#include "wirecore/CSIPMessage.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CUDPManager.h"
#include "wirecore/CWebSocketServerImp.h"
#include "wirecore/CWirecoreManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

using namespace ORLEX::Net;

namespace {

const int kBurst = 32;
const size_t kDatagram = 64;

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int boundUdp(int& port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    return fd;
}

// One burst out, the same number back; false on a time-out.
bool udpBurst(int fd, int serverPort) {
    sockaddr_in to = loopback(serverPort);
    char buf[kDatagram];
    std::memset(buf, 'u', sizeof(buf));
    for (int i = 0; i < kBurst; ++i) {
        ::sendto(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    for (int i = 0; i < kBurst; ++i) {
        if (::recv(fd, buf, sizeof(buf), 0) <= 0) {
            return false;
        }
    }
    return true;
}

class EchoOwner : public CIUDPSocketOwner {
public:
    CIUDPSocket* socket = nullptr;
    void OnReceive(const char* b, unsigned n, const ACE_INET_Addr& from, int o) override {
        socket->SendTo(b + o, static_cast<int>(n), from);
    }
    void OnClose(int) override {}
};

void BM_UdpEcho(benchmark::State& state) {
    CTCPOption::setUserProactor(true);
    EchoOwner owner;
    CIUDPSocket* s = CUDPManager::instance()->CreateUDPSocket(
        &owner, ACE_INET_Addr(static_cast<u_short>(0), "127.0.0.1"), 0, 0);
    owner.socket = s;
    ACE_INET_Addr local;
    s->GetLocalAddr(local);
    int clientPort = 0;
    int fd = boundUdp(clientPort);
    for (auto _ : state) {
        if (!udpBurst(fd, local.get_port_number())) {
            state.SkipWithError("lost datagrams");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    ::close(fd);
    s->SetOwner(nullptr);
    s->Close();
    CUDPManager::cleanup();
}
BENCHMARK(BM_UdpEcho)->UseRealTime();

void BM_UdpEcho_Baseline(benchmark::State& state) {
    int serverPort = 0;
    int server = boundUdp(serverPort);
    timeval tv{0, 100000};
    ::setsockopt(server, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        mmsghdr msgs[kBurst];
        iovec iov[kBurst];
        char bufs[kBurst][2048];
        sockaddr_in from[kBurst];
        while (!stop) {
            for (int i = 0; i < kBurst; ++i) {
                iov[i] = {bufs[i], sizeof(bufs[i])};
                std::memset(&msgs[i], 0, sizeof(msgs[i]));
                msgs[i].msg_hdr.msg_iov = &iov[i];
                msgs[i].msg_hdr.msg_iovlen = 1;
                msgs[i].msg_hdr.msg_name = &from[i];
                msgs[i].msg_hdr.msg_namelen = sizeof(from[i]);
            }
            int n = ::recvmmsg(server, msgs, kBurst, MSG_WAITFORONE, nullptr);
            for (int i = 0; i < n; ++i) {
                ::sendto(server, bufs[i], msgs[i].msg_len, 0, reinterpret_cast<sockaddr*>(&from[i]),
                         msgs[i].msg_hdr.msg_namelen);
            }
        }
    });
    int clientPort = 0;
    int fd = boundUdp(clientPort);
    for (auto _ : state) {
        if (!udpBurst(fd, serverPort)) {
            state.SkipWithError("lost datagrams");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    stop = true;
    echo.join();
    ::close(fd);
    ::close(server);
}
BENCHMARK(BM_UdpEcho_Baseline)->UseRealTime();

// ---- WebSocket ----

class EchoHandler : public CIWebSocketHandler {
public:
    void onOpen(CWebSocketSession* s) override { m_s = s; }
    void onClose() override { m_s = nullptr; }
    void onError() override {}
    void onText(const char* d, int n) override { m_s->sendText(d, n, 1); }
    void onBinary(const char* d, int n) override { m_s->sendBinary(d, n, 1); }
    void release() override { delete this; }

private:
    CWebSocketSession* m_s = nullptr;
};

class EchoFactory : public CIWebSocketHandlerFactory {
public:
    CIWebSocketHandler* createHandler() override { return new EchoHandler; }
    CData& path() override { return m_path; }
    CData m_path = "/bench";
};

int freeTcpPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

int connectTcp(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    return fd;
}

bool readExactly(int fd, char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::recv(fd, buf + got, n - got, 0);
        if (r <= 0) {
            return false;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

// A masked 64-byte text frame (what a client sends).
std::string clientFrame() {
    std::string f("\x81\xc0\x01\x02\x03\x04", 6);
    for (size_t i = 0; i < kDatagram; ++i) {
        f += static_cast<char>('w' ^ "\x01\x02\x03\x04"[i & 3]);
    }
    return f;
}

void BM_WebSocketEcho(benchmark::State& state) {
    static EchoFactory factory;
    static int port = 0;
    if (port == 0) {
        port = freeTcpPort();
        CWebSocketServerImp::instance()->start(port, "127.0.0.1");
        getWebSocketServer()->registerHandlerFactory(&factory);
    }
    int fd = connectTcp(port);
    const std::string req =
        "GET /bench HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    ::send(fd, req.data(), req.size(), 0);
    char head[512];
    std::string reply;
    while (reply.find("\r\n\r\n") == std::string::npos) {
        ssize_t r = ::recv(fd, head, sizeof(head), 0);
        if (r <= 0) {
            state.SkipWithError("no handshake");
            ::close(fd);
            return;
        }
        reply.append(head, static_cast<size_t>(r));
    }
    const std::string frame = clientFrame();
    char back[2 + kDatagram];
    for (auto _ : state) {
        ::send(fd, frame.data(), frame.size(), 0);
        if (!readExactly(fd, back, sizeof(back))) {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::close(fd);
}
BENCHMARK(BM_WebSocketEcho)->UseRealTime();

void BM_WebSocketEcho_Baseline(benchmark::State& state) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    ::listen(listener, 4);
    std::thread echo([&] {
        int c = ::accept(listener, nullptr, nullptr);
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(c, buf, sizeof(buf), 0)) > 0) {
            ::send(c, buf, static_cast<size_t>(n), 0);
        }
        ::close(c);
    });
    int fd = connectTcp(ntohs(a.sin_port));
    const std::string frame = clientFrame();
    char back[6 + kDatagram];
    for (auto _ : state) {
        ::send(fd, frame.data(), frame.size(), 0);
        if (!readExactly(fd, back, frame.size())) {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    echo.join();
    ::close(listener);
}
BENCHMARK(BM_WebSocketEcho_Baseline)->UseRealTime();

// ---- SIP parsing ----

const char kInvite[] =
    "INVITE sip:bob@10.0.0.2:5060 SIP/2.0\r\n"
    "Via: SIP/2.0/UDP 10.0.0.1:5060;branch=z9hG4bK776asdhds\r\n"
    "Max-Forwards: 70\r\n"
    "To: Bob <sip:bob@10.0.0.2>\r\n"
    "From: \"Alice\" <sip:alice@10.0.0.1>;tag=1928301774\r\n"
    "Call-ID: a84b4c76e66710@10.0.0.1\r\n"
    "CSeq: 314159 INVITE\r\n"
    "Contact: <sip:alice@10.0.0.1>\r\n"
    "Content-Type: application/sdp\r\n"
    "Content-Length: 0\r\n\r\n";

void BM_SipParse(benchmark::State& state) {
    for (auto _ : state) {
        ORLEX::SIP::CSIPRequest request;
        benchmark::DoNotOptimize(request.parse(kInvite, sizeof(kInvite) - 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SipParse);

void BM_SipParse_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        CMessageHeader m;
        m.enableProtocol("SIP");
        benchmark::DoNotOptimize(m.Decode(kInvite, sizeof(kInvite) - 1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SipParse_Baseline);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wirecore_cleanup();
    return 0;
}
