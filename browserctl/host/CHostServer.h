#pragma once

// The host's WebSocket endpoint "/kq410" on the loopback address: each
// connection must carry the bridge's token in its request target; requests
// of authorised connections are run on the UI thread through the bridge and
// answered in order (the UI thread serves one request at a time, so two
// connections are serialised); the control's events go to every authorised
// connection. The Origin allow-list is the WebSocket server's
// "websocket.origins" setting, which the host fills from "host.origins".
// Requests arrive on the transport's threads; sends may come from any thread.

#include <mutex>
#include <set>
#include <string>

#include "bedrock/CData.h"
#include "wirecore/CWebSocketServer.h"

class CHostBridge;

class CHostServer : public ORLEX::Net::CIWebSocketHandlerFactory {
public:
    static constexpr const char* kPath = "/kq410";
    // Largest request text.
    static constexpr int kMaxMessage = 1 << 20;

    explicit CHostServer(CHostBridge* bridge);
    ~CHostServer() override;
    // Starts the process's WebSocket server on 127.0.0.1:port (once per
    // process) and registers the endpoint: 0, or -1.
    int Start(int port);

    ORLEX::Net::CIWebSocketHandler* createHandler() override;
    CData& path() override { return m_path; }

    // Sends text to every authorised connection (any thread).
    void Broadcast(const std::string& text);
    // The number of authorised connections.
    size_t Connections() const;
    // The bridge requests go to (null: every connection is refused).
    void SetBridge(CHostBridge* bridge);
    // Closes every connection of the process's transport, retires them and
    // stops its threads (at the end of the program).
    static void StopTransport();

private:
    class Handler;
    void Add(ORLEX::Net::CWebSocketSession* session);
    void Remove(ORLEX::Net::CWebSocketSession* session);

    bool Authorise(const std::string& target);
    // The bridge's answer on the UI thread (refused without a bridge).
    std::string Serve(const std::string& request);

    CData m_path = kPath;
    mutable std::mutex m_lock;
    CHostBridge* m_bridge = nullptr;                      // @GuardedBy m_lock
    std::set<ORLEX::Net::CWebSocketSession*> m_sessions;  // @GuardedBy m_lock
};
