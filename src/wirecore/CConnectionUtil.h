#pragma once

#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <string>

namespace ORLEX {
namespace Net {

class CTCPClientConnection;
class CTCPConnection;
class CTCPOption;
struct TCPConnectionTimes;

// The per-connection checks of the module tick, kept apart from the
// connection classes so that they can be driven with synthetic time.
class WIRECORE_API CConnectionUtil {
public:
    // "initial", "connecting", ... "deleteDelay"; "unknow" for other values.
    static std::string stateName(int state);
    // "handle=<low 32 bits>,local=<ip:port>,remote=<ip:port>".
    static std::string connectionInfo(CTCPConnection* connection);
    // Receive silence and automatic heartbeat sending at clock second t.
    static void checkHeartBeat(CTCPConnection* connection, int64_t t);
    // Starts a due reconnect of a failed or closed client connection.
    static void checkReconnect(CTCPClientConnection* connection, int64_t t);
    // Decides (and advances) the reconnect schedule; true when due at t.
    static bool isReconnectDue(const CTCPOption& option, TCPConnectionTimes& times, int64_t t);
};

}  // namespace Net
}  // namespace ORLEX
