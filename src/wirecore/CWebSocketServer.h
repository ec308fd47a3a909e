#pragma once

// The WebSocket server (RFC 6455, version 13) as host programs and handler
// factories see it.
//
// Threads: upgrades and frames arrive on the TCP core's event-loop threads,
// one connection's callbacks never overlapping; the heartbeat sweep runs on
// the module timer thread; sends may come from any thread. Handlers get
// onOpen/onText/onBinary/onClose on the event-loop thread of their
// connection. Settings: "websocket.origins" (comma-separated allowed Origin
// values; empty = any origin).

#include "bedrock/CData.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/WirecoreExport.h"

#include <string>

namespace ORLEX {
namespace Net {

class CIConnection;
class CWebSocketSession;

// One handler per session, made by the factory of the request path.
class WIRECORE_API CIWebSocketHandler {
public:
    virtual void onOpen(CWebSocketSession* session) = 0;
    // The connection has closed; the session sends no more.
    virtual void onClose() = 0;
    // Part of the interface; the server never calls it.
    virtual void onError() = 0;
    // One complete text message (fragments joined), valid during the call.
    virtual void onText(const char* data, int len) = 0;
    // One complete binary message, valid during the call.
    virtual void onBinary(const char* data, int len) = 0;
    // The server is done with the handler (it deletes itself).
    virtual void release() = 0;

protected:
    virtual ~CIWebSocketHandler() = default;
};

class WIRECORE_API CIWebSocketHandlerFactory {
public:
    // A new handler for one session.
    virtual CIWebSocketHandler* createHandler() = 0;
    // The request path served (exact match).
    virtual CData& path() = 0;

protected:
    virtual ~CIWebSocketHandlerFactory() = default;
};

class WIRECORE_API CWebSocketSession {
public:
    virtual CData& version() = 0;
    virtual CData& subprotocol() = 0;
    // The tcp handle as decimal text.
    virtual CData id() = 0;
    // Close frame 1000, then the connection is closed.
    virtual void close() = 0;
    virtual CData& uri() = 0;
    virtual int maxIdleTimeout() = 0;
    // Also the connection's receive-silence limit; 0.
    virtual int setMaxIdleTimeout(int seconds) = 0;
    virtual int maxBufferSize() = 0;
    // Largest message (frame payload, or fragments joined); 0.
    virtual int setMaxBufferSize(int n) = 0;
    virtual int heartbeatInterval() = 0;
    // Seconds between pings (0 = none); 0.
    virtual int setHeartbeatInterval(int seconds) = 0;
    // Null after close.
    virtual CIConnection* connection() = 0;
    virtual _SockAddr sockAddr() = 0;
    // Ping with payload "0123456789": the send result.
    virtual int sendPing() = 0;
    // Text frame: 0, -1 without connection (or the TCP send result).
    virtual int sendText(const char* data, int len, int flag) = 0;
    virtual int sendText(CData text) = 0;
    virtual int sendBinary(const void* data, int len, int flag) = 0;

protected:
    virtual ~CWebSocketSession() = default;
};

class WIRECORE_API CWebSocketServer {
public:
    // Listens on ip:port: 0, or -1 (logged).
    virtual int start(int port, std::string ip) = 0;
    // Does nothing; 0.
    virtual int reserved() = 0;
    // 0, or -1 when a factory with the same path is registered (logged).
    virtual int registerHandlerFactory(CIWebSocketHandlerFactory* factory) = 0;

protected:
    virtual ~CWebSocketServer() = default;
};

// The server (made on first use).
WIRECORE_API CWebSocketServer* getWebSocketServer();

}  // namespace Net
}  // namespace ORLEX
