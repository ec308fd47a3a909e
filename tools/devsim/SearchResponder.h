#pragma once

// The UDP side of every device: text probes, packet search by multicast and broadcast, and
// the search-channel commands (read, parameters, network, reboot, key). One receive thread
// polls every socket; replies go through a send queue so late and spaced replies do not
// hold the receiver up.

#include <netinet/in.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/SearchPacket.h"
#include "tools/devsim/SimContext.h"

namespace devsim {

class SearchResponder {
public:
    explicit SearchResponder(SimContext& ctx);
    ~SearchResponder();

    // Opens the sockets and starts the threads. False with *error when a socket fails.
    bool start(std::string* error);
    // Stops and joins the threads, closes the sockets. Idempotent.
    void stop();

    // Builds the reply a device gives to a search-channel request; false when it gives
    // none (not addressed to it, unknown type, silent after a reboot). Applies writes.
    // Exposed for tests.
    static bool answer(SimDevice& dev, const Packet& request, int rebootMs, Packet* reply);
    // Builds a text-probe reply (160 bytes for generation 1, 204 for 2).
    static std::string textReply(SimDevice& dev, int generation, bool lowerCaseTag);

private:
    enum class Channel { kProbe, kMcast, kMcast2, kBcast };
    struct Listener {
        int fd = -1;
        Channel channel;
        uint16_t replyPort;
    };
    struct Outgoing {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        sockaddr_in dest;
        std::string bytes;
        bool operator<(const Outgoing& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };

    bool openListener(Channel c, uint16_t port, uint16_t replyPort, std::string* error);
    void receiveLoop();
    void sendLoop();
    void onDatagram(const Listener& l, const uint8_t* data, size_t len, const sockaddr_in& from);
    void onProbe(const Listener& l, const uint8_t* data, size_t len, const sockaddr_in& from);
    void onPacket(const Listener& l, const Packet& req, const sockaddr_in& from);
    sockaddr_in replyDest(const Listener& l, const sockaddr_in& from) const;
    void queue(std::chrono::microseconds delay, const sockaddr_in& dest, std::string bytes);

    SimContext& m_ctx;
    std::vector<Listener> m_listeners;
    int m_sendFd = -1;
    int m_wakeFd = -1;
    std::thread m_receiver;
    std::thread m_sender;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::priority_queue<Outgoing> m_queue;
    uint64_t m_order = 0;
    bool m_stop = false;
};

}  // namespace devsim
