#pragma once

// The socket interface through which the RTSP layer answers over a WSP
// session: replies go out as text frames on the WebSocket session of the
// interface's connection (or the WSP session's control session). Runs on the
// RTSP layer's threads.

#include "wirecore/CSockInterface.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CWSPSession;

class WIRECORE_API CWebSocketInterface : public CSockInterface {
public:
    // Built from the connection of the WSP session's control WebSocket.
    explicit CWebSocketInterface(CWSPSession* session);
    CWebSocketInterface(const CWebSocketInterface& o) = default;

    int getType() override { return 2; }
    CSockInterface* clone() override { return new CWebSocketInterface(*this); }
    // Data not beginning "WSP" gets the head "WSP/1.1 200 OK", "seq: <seq>";
    // sent as one text frame: the send result, -1 without a session.
    int send(const char* data, int len) override;
    CWSPSession* session() const { return m_session; }

private:
    CWSPSession* m_session;
};

}  // namespace Net
}  // namespace ORLEX
