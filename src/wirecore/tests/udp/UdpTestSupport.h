#pragma once

// Shared pieces of the UDP tests: a recording owner, a plain loopback peer
// socket, bounded waits and the configuration application.

#include "wirecore/CIUDPSocket.h"

#include <ace/INET_Addr.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace udptest {

// Records datagrams and close calls; waits are bounded.
class RecordingOwner : public ORLEX::Net::CIUDPSocketOwner {
public:
    struct Datagram {
        std::string data;
        std::string headroom;
        ACE_INET_Addr from;
        int offset;
    };

    void OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                   int offset) override;
    void OnClose(int code) override;

    // Waits up to ms for at least n datagrams; true when they came.
    bool waitFor(size_t n, int ms = 10000);
    std::vector<Datagram> datagrams();
    int closeCalls();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Datagram> m_datagrams;
    int m_closeCalls = 0;
};

// A plain blocking UDP socket on 127.0.0.1 with a receive time-out.
class Peer {
public:
    explicit Peer(int port = 0);
    ~Peer();
    int port() const { return m_port; }
    int sendTo(const std::string& data, int port);
    // Room for a burst of replies (SO_RCVBUF, up to the system's limit).
    void setReceiveBuffer(int bytes);
    // "" after the time-out.
    std::string recv(int ms = 10000, int* fromPort = nullptr);

private:
    int m_fd;
    int m_port;
};

// The local port of a factory socket.
int localPort(ORLEX::Net::CIUDPSocket* s);
ACE_INET_Addr loopback(int port);
// A port with nothing bound to it (momentarily).
int unusedPort();
// Sets a key of the test program's configuration.
void setConfig(const std::string& key, const std::string& value);
// Runs a shell command; its exit status.
int runShell(const std::string& cmd);
// True when the program exists on PATH (or as an absolute path).
bool haveProgram(const std::string& name);

}  // namespace udptest
