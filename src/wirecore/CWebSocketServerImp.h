#pragma once

// The process-wide WebSocket server: a TCP listener of the TCP core with the
// WebSocket analyzer, the handler factories by request path, and the session
// table by tcp handle. Threads: see CWebSocketServer.h; the table mutex
// guards the session table only (handlers and sends run outside it), the
// factory mutex the factory list.

#include "bedrock/ICmdTarget.h"
#include "wirecore/CITCPManager.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/CWebSocketAnalyzer.h"
#include "wirecore/CWebSocketServer.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace ORLEX {

template <typename T>
class Singleton;

namespace Net {

class CWebSocketSessionImp;

class WIRECORE_API CWebSocketServerImp : public CAbstractTCPHandler, public CWebSocketServer {
public:
    // The server, made on first use.
    static CWebSocketServerImp* instance();

    int start(int port, std::string ip) override;
    int reserved() override { return 0; }
    int registerHandlerFactory(CIWebSocketHandlerFactory* factory) override;

    // A frame for the connection's session, or else its upgrade request; 0.
    int OnCmdCome(const char* data, int len, const _SockInfo& info) override;
    // Removes and detaches the session; it is deleted 10 s later. 0.
    int OnClose(const _SockInfo& info) override;

    // The upgrade: 0, or -1 (the replies and logs of each refusal).
    int doHandShake(const char* data, int len, const _SockInfo& info);
    // The session of a tcp handle, or null.
    CWebSocketSessionImp* findSession(uint64_t handle);
    size_t sessionCount();
    // Heartbeat sweep at clock second now (module tick): pings, then the WSP
    // proxy's check.
    void checkTimeout(int64_t now);
    void toStream(std::ostream& os);

    // Base64(SHA-1(key + GUID)); empty for a null key.
    static CData computeAccept(const char* key);
    // "Origin" allowed by "websocket.origins" (empty setting = any).
    static bool originAllowed(const CData& origin);

private:
    friend class ORLEX::Singleton<CWebSocketServerImp>;
    // Adds the console commands.
    CWebSocketServerImp();
    // Error reply with Date, Server and Content-Length 0.
    void sendHttpResponse(const _SockInfo& info, int code, const char* reason);

    CNetAddr m_listenAddr;
    CWebSocketAnalyzer m_analyzer;
    std::mutex m_factoryMutex;
    std::vector<CIWebSocketHandlerFactory*> m_factories;
    std::mutex m_tableMutex;
    std::map<uint64_t, CWebSocketSessionImp*> m_sessions;
};

// "showws" of the network console: with -id <handle> one session, else the
// session list. Added to the command controller with the server.
class WIRECORE_API CWebSocketCmdTarget : public ORLEX::ICmdTarget {
public:
    void onCommand(CCmd& cmd) override;
};

}  // namespace Net
}  // namespace ORLEX
