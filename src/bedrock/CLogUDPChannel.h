#pragma once

#include "bedrock/BedrockExport.h"

#include <Poco/Channel.h>

#include <cstdint>
#include <string>

namespace ORLEX {

// Log channel that sends every formatted line as one UDP datagram (no line
// end) to each subscriber registered through startLogSend. At most 5
// subscribers; one that has not registered again within 300 seconds is
// dropped by the next line, and so is one that a send fails for.
// Thread model: log may be called from any thread; the process-wide
// subscriber list has its own mutex.
class BEDROCK_API CLogUDPChannel : public Poco::Channel {
public:
    static const int MAX_SUBSCRIBERS = 5;
    static const int SUBSCRIBER_EXPIRY = 300;  // seconds

    // The socket stays unbound until open().
    CLogUDPChannel();

    // Binds the socket to 0.0.0.0 with a system-chosen port; throws
    // Poco::IOException when that fails.
    void open() override;
    // Closes the socket.
    void close() override;
    // Sends the message text to every live subscriber.
    void log(const Poco::Message& msg) override;
    // Same with an explicit monotonic second (tests drive synthetic time).
    void logText(const std::string& text, int64_t nowSeconds);

    // Subscribers currently registered (all channels share the list).
    static int subscriberCount();
    // Drops every subscriber (tests, host shutdown).
    static void clearSubscribers();

protected:
    ~CLogUDPChannel() override;

private:
    int m_fd = -1;
};

// Registers or refreshes the UDP log subscriber host:port. Returns false when
// five subscribers are registered and none has that host, or when the
// address cannot be built; a registration from the host of a subscriber of a
// full list replaces that subscriber's port. Never throws; any thread.
BEDROCK_API bool startLogSend(const std::string& host, int port);
BEDROCK_API bool startLogSend(const std::string& host, int port, int64_t nowSeconds);

}  // namespace ORLEX
