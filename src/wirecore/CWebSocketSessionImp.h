#pragma once

// One upgraded WebSocket connection. Frames are handled on the connection's
// event-loop thread (onFrame): fragmented messages are joined up to the
// buffer size, unmasked client frames and protocol errors get close 1002
// and the connection is closed, a close frame is echoed and the connection
// closed, pings are answered. The heartbeat (checkHeartbeat) runs on the
// module timer thread; sends may come from any thread. After detach the
// session stays safe to call for the 10 seconds of its delayed deletion
// (sends give -1).

#include "bedrock/CData.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/CWebSocketFrame.h"
#include "wirecore/CWebSocketServer.h"
#include "wirecore/WirecoreExport.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>

namespace ORLEX {
namespace Net {

class WIRECORE_API CWebSocketSessionImp : public CWebSocketSession, public CDelayDelete {
public:
    CWebSocketSessionImp();
    ~CWebSocketSessionImp() override;

    CData& version() override { return m_version; }
    CData& subprotocol() override { return m_subprotocol; }
    CData id() override;
    void close() override;
    CData& uri() override { return m_uri; }
    int maxIdleTimeout() override { return m_maxIdleTimeout; }
    int setMaxIdleTimeout(int seconds) override;
    int maxBufferSize() override { return m_maxBufferSize; }
    int setMaxBufferSize(int n) override;
    int heartbeatInterval() override { return m_heartbeatInterval; }
    int setHeartbeatInterval(int seconds) override;
    CIConnection* connection() override;
    _SockAddr sockAddr() override;
    int sendPing() override;
    int sendText(const char* data, int len, int flag) override;
    int sendText(CData text) override;
    int sendBinary(const void* data, int len, int flag) override;

    // Set up by the server's upgrade (before the session is shared).
    void attach(uint64_t handle, CIConnection* connection, const CNetAddr& remote,
                const CNetAddr& local);
    void setEndpoint(const CData& path) { m_endpoint = path; }
    void setHandler(CIWebSocketHandler* handler) { m_handler = handler; }
    CIWebSocketHandler* handler() const { return m_handler; }
    const CData& endpoint() const { return m_endpoint; }
    uint64_t tcpHandle();

    // One received frame: 0, or -1 after a protocol error (close 1002 sent,
    // connection closed).
    int onFrame(const char* data, int len);
    // Ping when the interval has passed since the last one (now in clock seconds).
    void checkHeartbeat(int64_t now);
    // Forgets the connection, then onClose and release of the handler.
    void detach();
    // Close frame with the status: 4 bytes through the connection.
    int sendClose(int status);
    int sendFrame(int opcode, const char* data, int len, int flag);

    int64_t createTime() const { return m_createTime; }
    int64_t lastPing() const { return m_lastPing.load(); }
    void toStream(std::ostream& os);

private:
    // Close status, then the connection closed (the peer broke the protocol).
    int fail(int status);
    int deliver(int opcode, const char* data, int len);

    CIWebSocketHandler* m_handler = nullptr;
    CData m_endpoint;
    CNetAddr m_remote;
    CNetAddr m_local;
    std::mutex m_connMutex;  // guards the handle and the connection pointer
    uint64_t m_tcpHandle;
    CIConnection* m_connection = nullptr;
    CData m_uri;
    CData m_version;
    CData m_subprotocol;
    int m_maxIdleTimeout = 300;
    int m_maxBufferSize = 8192;
    CWebSocketFrame m_frame;
    int64_t m_createTime;
    std::atomic<int64_t> m_lastPong{0};
    std::atomic<int64_t> m_lastPing{0};
    std::atomic<int> m_heartbeatInterval{60};
    // A fragmented message being joined (event-loop thread only).
    int m_fragmentOpcode = -1;
    std::string m_fragments;
};

}  // namespace Net
}  // namespace ORLEX
