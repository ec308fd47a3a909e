#pragma once

// One port mapping: a listener on 127.0.0.1 whose connections are piped to a target address.

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kvx {

class PortForward {
public:
    PortForward(std::string targetIp, uint16_t targetPort, int connectTimeoutMs);
    ~PortForward();

    // Opens the local listener on an ephemeral port and starts accepting. False on failure.
    bool start();
    uint16_t localPort() const { return m_localPort; }
    // Closes the listener and every piped connection; joins the threads. Idempotent.
    void stop();

private:
    struct Pipe {
        int client = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void pump(Pipe& p);
    void reap(bool all);

    const std::string m_targetIp;
    const uint16_t m_targetPort;
    const int m_connectTimeoutMs;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    uint16_t m_localPort = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_pipesMutex;
    std::list<std::unique_ptr<Pipe>> m_pipes;
};

}  // namespace kvx
