#pragma once

// A DEALER client socket connected to another message-queue server, with an
// optional routing identity and reconnect after a silence. Given up with
// CDelayDelete::release (10 s) after stop.

#include <string>

#include "wirecore/CDelayDelete.h"
#include "wirecore/CZMQSocketBase.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CZMQClient : public CZMQSocketBase, public CDelayDelete {
public:
    CZMQClient();
    ~CZMQClient() override;
    // Keeps endpoint and identity (null/empty = none) and starts the poll
    // thread: 0, or -1 for a null endpoint.
    int start(const char* endpoint, const char* identity);
    // Seconds of silence after which the socket is made again (-1 never).
    void setReconnectInterval(int seconds) { m_reconnect = seconds; }
    const std::string& endpoint() const { return m_endpoint; }
    // Reconnects made so far.
    unsigned reconnects() const { return m_reconnects; }

protected:
    void onStart() override;
    void checkReconnect() override;

private:
    using CZMQSocketBase::start;
    std::string m_endpoint;
    std::string m_identity;
    int m_reconnect = -1;
    std::atomic<unsigned> m_reconnects{0};
};

}  // namespace Net
}  // namespace ORLEX
