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
    uint16_t localPort() const { return localPort_; }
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

    const std::string targetIp_;
    const uint16_t targetPort_;
    const int connectTimeoutMs_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    uint16_t localPort_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex pipesMutex_;
    std::list<std::unique_ptr<Pipe>> pipes_;
};

}  // namespace kvx
