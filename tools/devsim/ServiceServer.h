#pragma once

// The TCP service port of every device. A connection's first bytes pick its protocol: the
// search-channel magic starts a firmware upgrade, the SDK frame magic an SDK session. One
// accept thread serves every listener; each connection runs on a thread of its own.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/SimContext.h"

namespace devsim {

class SdkSession;

class ServiceServer {
public:
    explicit ServiceServer(SimContext& ctx);
    ~ServiceServer();

    // Binds one listener per device (updating its port and payload port) and starts the
    // accept thread. False with *error when a port cannot be bound.
    bool start(std::string* error);
    // Closes the listeners and every connection, joins all threads. Idempotent.
    void stop();

    // Sends an alarm to every listening SDK session of the device. Number of sessions.
    int raiseAlarm(int device, uint32_t type, const std::string& data);
    // Drops every SDK session of the device (the clients see a lost connection).
    int dropSessions(int device);
    // Sends an analysis overlay report to every SDK session of the device.
    int sendAnalysis(int device, int32_t channel, int32_t a, int32_t b, int32_t c);

private:
    struct Conn {
        int fd = -1;
        SimDevice* dev = nullptr;
        std::thread thread;
        std::atomic<bool> done{false};
        std::shared_ptr<SdkSession> sdk;  // set while an SDK session runs
    };

    void acceptLoop();
    void serve(Conn& c);
    void reap(bool all);
    // The SDK sessions of a device that run now.
    std::vector<std::shared_ptr<SdkSession>> sessionsOf(int device);

    SimContext& m_ctx;
    std::vector<std::pair<int, SimDevice*>> m_listeners;
    int m_wakeFd = -1;
    std::thread m_acceptor;
    std::mutex m_connsMutex;
    std::list<std::unique_ptr<Conn>> m_conns;
};

}  // namespace devsim
