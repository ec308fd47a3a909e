#pragma once

// RTSP over WebSocket: the handler factory of the path "/ws/rtsp" and its
// handlers. Each handler keeps its WebSocket session and reads "WSP/1.1"
// messages (a start line, "name: value" lines, an empty line, then the
// payload); the first message of a connection makes its WSP session, with
// that WebSocket session as control session, and each message's "seq" becomes
// the session's sequence text. The proxy's sweep releases WSP sessions that
// have neither a control nor a data session any more.
//
// Threads: handlers run on their connection's event-loop thread; checkTimeout
// on the module timer thread; the table is guarded by the proxy's mutex.

#include "bedrock/CData.h"
#include "wirecore/CWebSocketServer.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace ORLEX {

template <typename T>
class Singleton;

namespace Net {

class CWSPSession;

class WIRECORE_API CWebSocketRTSPProxy : public CIWebSocketHandlerFactory {
public:
    // The proxy; the first call registers it for "/ws/rtsp".
    static CWebSocketRTSPProxy* instance();

    CIWebSocketHandler* createHandler() override;
    CData& path() override { return m_path; }

    // Releases (10 s) and forgets every WSP session without WebSocket sessions.
    void checkTimeout(int64_t now);
    // Enters a WSP session under the control session's id (the proxy owns it).
    void addSession(const CData& id, CWSPSession* session);
    CWSPSession* findSession(const CData& id);
    size_t sessionCount();

private:
    friend class ORLEX::Singleton<CWebSocketRTSPProxy>;
    // Registers itself with the WebSocket server.
    CWebSocketRTSPProxy();
    CData m_path = "/ws/rtsp";
    std::mutex m_mutex;
    std::map<CData, CWSPSession*> m_sessions;
};

class WIRECORE_API CWebSocketRTSPProxyHandler : public CIWebSocketHandler {
public:
    void onOpen(CWebSocketSession* session) override;
    // Detaches the WebSocket session from its WSP session.
    void onClose() override;
    void onError() override {}
    // One WSP message (others are logged at level 7 and dropped).
    void onText(const char* data, int len) override;
    void onBinary(const char*, int) override {}
    void release() override { delete this; }

    // Parses one WSP message: start line and fields into out; the result of
    // the parse (0, or -1 without "WSP/1.1" start line or empty line).
    static int parseWSP(const char* data, int len, CData& startLine,
                        std::map<CData, CData>& fields);

private:
    CWebSocketSession* m_session = nullptr;
    CWSPSession* m_wsp = nullptr;
};

}  // namespace Net
}  // namespace ORLEX
