#pragma once

// The two multicast searches a LAN search tool sends besides the text probe: the HDS/1.0
// search (answered "HDS/1.0 200 OK" with the client id and the device's keys) and the
// WS-Discovery Probe for NetworkVideoTransmitter (answered with a ProbeMatches whose XAddrs
// holds the device's http service address). Every device answers each request once, to the
// sender's address and port. Off unless their ports are set (--hds-port, --wsd-port).
//
// Faults: dup (every answer twice), hds-foreign-id (first an answer for another client id),
// wsd-foreign-uuid (first a ProbeMatches relating to another message), wsd-no-port (XAddrs
// without a port), oversized (first an answer padded past the client's datagram limit),
// wsd-unsolicited (a Hello to the group first).

#include <netinet/in.h>

#include <string>
#include <thread>

#include "tools/devsim/SimContext.h"

namespace devsim {

class LanDiscovery {
public:
    explicit LanDiscovery(SimContext& ctx);
    ~LanDiscovery();

    // Opens the listeners that are switched on and starts the thread; false with *error.
    bool start(std::string* error);
    void stop();

    // The answers of one device (exposed for tests); empty when the request is not one.
    static std::string hdsAnswer(SimDevice& dev, const std::string& request);
    static std::string wsdAnswer(SimDevice& dev, const std::string& request, bool withPort);

private:
    int openGroup(const std::string& group, uint16_t port, std::string* error);
    void loop();
    void onHds(const std::string& request, const sockaddr_in& from);
    void onWsd(const std::string& request, const sockaddr_in& from);
    void send(const std::string& bytes, const sockaddr_in& to);

    SimContext& m_ctx;
    int m_hds = -1;
    int m_wsd = -1;
    int m_send = -1;
    int m_wake = -1;
    std::thread m_thread;
};

}  // namespace devsim
