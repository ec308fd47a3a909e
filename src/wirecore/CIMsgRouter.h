#pragma once

// The message router's interface for host programs: requests to the logged
// in management server, to peers of the server socket and through client
// sockets, with replies matched to the caller's context.

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
class CJsonRPCResponse;
}

namespace ORLEX {
namespace Net {

// Context of a sent request (type 1 only); the router calls exactly one of
// onTimeout/onResponse, then release, on a router or poll thread.
class WIRECORE_API CIMsgResponseHandler {
public:
    virtual void onTimeout() = 0;
    virtual void onResponse(ORLEX::CJsonRPCResponse& response) = 0;
    virtual void release() = 0;

protected:
    ~CIMsgResponseHandler() = default;
};

// Receiver of the management server's login state (router timer thread).
class WIRECORE_API CIMsgRouterLoginListener {
public:
    virtual ~CIMsgRouterLoginListener() = default;
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual void onLogin(const char* serverId) = 0;
    virtual void onLogout(const char* serverId) = 0;
};

class WIRECORE_API CIMsgRouter {
public:
    // -1 (last error 20204) when no management server is logged in.
    virtual int sendToServer(const char* body, int length, CIMsgResponseHandler* context,
                             int timeout, int type) = 0;
    virtual CData serverId() = 0;
    // True when the last heartbeat (or the login) is less than seconds old.
    virtual bool isLogin(int seconds) = 0;
    virtual int sendByServer(const char* identity, const char* body, int length,
                             CIMsgResponseHandler* context, int timeout, int type) = 0;
    virtual int sendByClient(const char* endpoint, const char* body, int length,
                             CIMsgResponseHandler* context, int timeout, int type) = 0;
    virtual int addClient(const char* endpoint, int reconnect, const char* identity,
                          void* unused) = 0;
    virtual int removeClient(const char* endpoint) = 0;
    virtual int addLoginListener(CIMsgRouterLoginListener* listener) = 0;
    virtual int removeLoginListener(CIMsgRouterLoginListener* listener) = 0;

protected:
    ~CIMsgRouter() = default;
};

// The process-wide router (made on first use).
WIRECORE_API CIMsgRouter* getMsgRouter();
// The message-logging switch ("debug.mqmsg"); returns 1.
WIRECORE_API int enableMQMsgDebug(bool on);
WIRECORE_API bool isMQMsgDebugEnable();

}  // namespace Net
}  // namespace ORLEX
