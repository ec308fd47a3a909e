#pragma once

#include "wirecore/CConnector.h"
#include "wirecore/CNetAddr.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/WirecoreExport.h"

#include <memory>

namespace ORLEX {
namespace Net {

class CConnector;
class CSTReactor;

// A connection made by Connect: owns its connector (and, in reactor mode with
// "useSpecialThread", a reactor thread of its own) and reconnects when its
// option asks.
class WIRECORE_API CTCPClientConnection : public CTCPConnection {
public:
    CTCPClientConnection();
    // Deletes the connector and stops its own reactor.
    ~CTCPClientConnection() override;

    // First connect (caller's thread): connector, callback, option, analyzer,
    // state connecting, the attempt. 0, or -1 after OnError 20201 (the
    // attempt could not start; state connectFail).
    int connect(const CNetAddr& server, CITCPHandler* callback, CIMessageAnalyzer* analyzer,
                CTCPOption* option);
    // Makes the connector for the current mode; 0, or -1 when none could be made.
    int createConnector(CTCPOption* option);
    // A new attempt to the stored address (reconnect); 0.
    int connectAgain();
    // Connecting: cancels the attempt; connectFail: closed; else closes the
    // socket. Not a local close in the sense of isFinished. 0.
    int close() override;
    void onTimer(const ACE_Time_Value& t) override;
    // Establish, then OnConnect.
    void onEstablish() override;

    // Reports a failed attempt: connectFail and OnError 20201 (remote = the
    // server address unless the connector knows better).
    void reportConnectFail(const CNetAddr& remote, const CNetAddr& local);
    const CNetAddr& serverAddr() const { return m_serverAddr; }
    CConnector* connector() const { return m_connector.get(); }

private:
    std::unique_ptr<CConnector, CConnectorRelease> m_connector;
    CNetAddr m_serverAddr;
    std::unique_ptr<CSTReactor> m_ownReactor;
};

}  // namespace Net
}  // namespace ORLEX
