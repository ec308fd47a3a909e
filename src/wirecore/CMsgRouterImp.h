#pragma once

// The process-wide message router: owns the server socket and the client
// sockets, dispatches received JSON-RPC requests through the registry,
// matches replies to sent requests, and keeps the management server's login
// ("server_login" with the shared secret "mqsvr.login.secret", kept alive by
// "server_heartbeat" from the same peer). Its timer ticks every second for
// time-outs and the login watcher ("msg router timer").
// Threads: onMessage on the sockets' poll threads; the timer thread; callers
// of the send and client operations. The login record has its own lock.

#include <ace/Event_Handler.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "bedrock/CData.h"
#include "wirecore/CIMsgRouter.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CZMQSocketBase.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {

template <typename T>
class Singleton;

class CJsonRPCRequest;
class CJsonRPCResponse;
}  // namespace ORLEX

namespace ORLEX {
namespace Net {

class CZMQClient;
class CZMQServer;

class WIRECORE_API CMsgRouterImp : public CIMsgRouter,
                                   public CZMQMsgHandler,
                                   public ACE_Event_Handler {
public:
    // Error of a heartbeat without a matching login (and of a refused login).
    static const int kUnlogin = 20203;
    // Last error of sendToServer without a login.
    static const int kNoLogin = 20204;

    // The router, made on first use with its timer running.
    static CMsgRouterImp* instance();
    // shutdown, then deletes the instance.
    static void closeInstance();
    // Calls fn with the instance (null when none exists; never makes one),
    // holding off closeInstance until fn returns. For the console.
    static void visit(const std::function<void(CMsgRouterImp*)>& fn);

    // Starts the server socket from the settings ("mqsvr.bind" default
    // "127.0.0.1", "mqsvr.port" 9998, "mqsvr.security.enable"); 0 when one
    // exists already.
    int startServer();
    // Stops the timer, the server and every client.
    void shutdown();
    CZMQServer* server() { return m_server; }
    // Whether "execmd" in msg runs the console: a loopback peer, or any peer
    // with "mqsvr.console.remote" or CURVE security on; with web
    // authentication on, only when "mqsvr.console.local" is true or the peer
    // is the one logged in with the login secret (ConsoleAccess.h).
    bool consoleAllowed(const CZMQMessage& msg);

    int sendToServer(const char* body, int length, CIMsgResponseHandler* context, int timeout,
                     int type) override;
    CData serverId() override;
    bool isLogin(int seconds) override;
    bool isLogin(int seconds, int64_t now);
    int sendByServer(const char* identity, const char* body, int length,
                     CIMsgResponseHandler* context, int timeout, int type) override;
    int sendByClient(const char* endpoint, const char* body, int length,
                     CIMsgResponseHandler* context, int timeout, int type) override;
    int addClient(const char* endpoint, int reconnect, const char* identity, void* unused) override;
    int removeClient(const char* endpoint) override;
    int addLoginListener(CIMsgRouterLoginListener* listener) override;
    int removeLoginListener(CIMsgRouterLoginListener* listener) override;

    void onMessage(CZMQMessage& msg) override;
    int handle_timeout(const ACE_Time_Value& now, const void* arg) override;
    // One timer tick at monotonic second now (tests drive it directly).
    void onTick(int64_t now);

    void toStream(std::ostream& out);
    // The clock of login and heartbeat times (tests set a synthetic one).
    void setClock(std::function<int64_t()> clock);
    // Pending requests waiting for a reply.
    size_t pendingCount();

private:
    friend class ORLEX::Singleton<CMsgRouterImp>;
    friend struct std::default_delete<CMsgRouterImp>;
    // Starts the 1-second timer.
    CMsgRouterImp();
    // shutdown.
    ~CMsgRouterImp() override;

    struct Pending {
        int id;
        int timeout;
        int64_t sendTime;
        int type;
        CIMsgResponseHandler* context;
    };
    struct Login {
        CData serverId;
        CData routerId;
        int64_t loginTime = 0;
        int64_t heartbeatTime = 0;
    };

    void handleRequest(CZMQMessage& msg);
    void onLogin(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp,
                 const CZMQMessage& msg);
    void onHeartbeat(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp,
                     const CZMQMessage& msg);
    int queueRequest(CZMQSocketBase* socket, const char* identity, const char* body, int length,
                     CIMsgResponseHandler* context, int timeout, int type);
    int64_t now();
    static int nextRequestId();

    std::mutex m_pendingMutex;
    std::list<Pending> m_pending;
    std::mutex m_clientsMutex;
    std::vector<CZMQClient*> m_clients;
    std::mutex m_listenersMutex;
    std::vector<CIMsgRouterLoginListener*> m_listeners;
    std::mutex m_tickMutex;  // one tick at a time (timer thread or a test)
    bool m_lastLoginState = false;
    std::mutex m_loginMutex;
    Login m_login;
    CZMQServer* m_server = nullptr;
    CSimpleTimer m_timer;
    std::mutex m_clockMutex;
    std::function<int64_t()> m_clock;
};

}  // namespace Net
}  // namespace ORLEX
