#pragma once

// The UDP exchange with one analysis module: each request fragment goes out
// on a fresh socket and is answered by one datagram from the module; a reply
// of several fragments is pulled with "CONTINUE" requests. One per page, used
// on the page's UI thread; every datagram blocks it up to the time-out.
//
// Only datagrams from the module endpoint count as answers: others are
// dropped until the deadline (steady clock). At most kMaxContinueRounds
// CONTINUE rounds and kMaxReplyBytes of reply data are taken; an index above
// its count fails the exchange.

#include <cstdint>
#include <string>

#include "browserctl/pages/analysis/TorelProtocol.h"

#include "browserctl/core/Kq410Export.h"

namespace pages::analysis {

struct TorelSettings {
    uint16_t port = 13004;
    int timeoutMs = 5000;
    size_t fragmentData = kTorelFragmentData;
};

class KQ410_API TorelTransport {
public:
    static constexpr int kMaxContinueRounds = 64;
    static constexpr size_t kMaxReplyBytes = 64 * 1024;

    explicit TorelTransport(TorelSettings settings = {});
    ~TorelTransport();
    TorelTransport(const TorelTransport&) = delete;
    TorelTransport& operator=(const TorelTransport&) = delete;

    // The module's address (dotted IPv4; missing, empty, over 39 characters
    // or unparsable gives 0.0.0.0) and port; resets the time-out to the
    // settings' value.
    void SetEndpoint(const std::string& address, uint16_t port);
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // Network-order address and host-order port of the endpoint.
    uint32_t endpointAddress() const { return m_address; }
    uint16_t endpointPort() const { return m_port; }

    // Sends one datagram and takes one answer from the module (true), or
    // times out (false, time-out flag set) or fails to open a socket (false).
    bool SendRecv(const TorelBytes& datagram, TorelBytes& answer);
    // One command message: fragments out, reply fragments' data in.
    bool Exchange(const TorelBytes& message, uint32_t id, TorelBytes& reply);

    // Set when a datagram went unanswered; the page reads and clears it
    // after each action.
    bool timedOut() const { return m_timedOut; }
    void ClearTimedOut() { m_timedOut = false; }

private:
    void CloseSocket();

    TorelSettings m_settings;
    int m_socket = -1;
    uint32_t m_address = 0;  // network order
    uint16_t m_port = 0;
    int m_timeoutMs;
    bool m_timedOut = false;
};

}  // namespace pages::analysis
