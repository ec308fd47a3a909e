#include "wirecore/CConnectionUtil.h"

#include "bedrock/Logging.h"
#include "wirecore/CTCPClientConnection.h"
#include "wirecore/CTCPConnection.h"

#include <sstream>

namespace ORLEX {
namespace Net {

std::string CConnectionUtil::stateName(int state) {
    switch (state) {
        case 0:
            return "initial";
        case 1:
            return "connecting";
        case 2:
            return "connectFail";
        case 3:
            return "establish";
        case 4:
            return "closing";
        case 5:
            return "closed";
        case 6:
            return "deleteDelay";
        default:
            return "unknow";
    }
}

std::string CConnectionUtil::connectionInfo(CTCPConnection* connection) {
    _SockAddr addr;
    connection->getSockAddr(&addr);
    std::ostringstream os;
    os << "handle=" << static_cast<uint32_t>(connection->tcpHandle() & 0xffffffffu)
       << ",local=" << addr.serverAddr.ToString() << ",remote=" << addr.clientAddr.ToString();
    return os.str();
}

void CConnectionUtil::checkHeartBeat(CTCPConnection* connection, int64_t t) {
    const CTCPOption* opt = connection->option();
    TCPConnectionTimes& times = connection->times();
    if (opt->checkHeartBeat()) {
        if (times.lastHeartbeatCheck == 0) {
            times.lastHeartbeatCheck = t;
        }
        if (t - times.lastHeartbeatCheck > opt->heartbeatTimeout()) {
            uint64_t received = times.receivedBytes.load();
            if (received == times.receivedAtLastCheck) {
                ORLEX_LOG_DEBUG("connection(handle" << connection->tcpHandle()
                                                    << ") heartbeat timeout");
                connection->close();
            }
            times.lastHeartbeatCheck = t;
            times.receivedAtLastCheck = received;
        }
    }
    if (opt->autoHeartbeatSend() && t - times.lastHeartbeatSend >= opt->heartbeatSendPeriod()) {
        const CData& data = opt->getHeartbeatData();
        connection->send(data.c_str(), data.length(), 1);
        times.lastHeartbeatSend = t;
    }
}

void CConnectionUtil::checkReconnect(CTCPClientConnection* connection, int64_t t) {
    int state = connection->state();
    if (!connection->option()->autoReconnect() ||
        (state != TCP_STATE_CONNECT_FAIL && state != TCP_STATE_CLOSED)) {
        return;
    }
    if (!isReconnectDue(*connection->option(), connection->times(), t)) {
        return;
    }
    connection->setState(TCP_STATE_CONNECTING);
    ORLEX_LOG_DEBUG("client connection(handle:" << connection->tcpHandle() << ") reconnect ");
    connection->connectAgain();
}

bool CConnectionUtil::isReconnectDue(const CTCPOption& option, TCPConnectionTimes& times,
                                     int64_t t) {
    if (times.reconnectInterval == 0) {
        times.reconnectInterval = static_cast<uint32_t>(option.reconnectInterval() & 0xffffffffu);
    }
    if (times.nextReconnectTime == 0) {
        times.nextReconnectTime = t + times.reconnectInterval;
    }
    if (times.nextReconnectTime > t) {
        return false;
    }
    if (option.reconnectType() == 1) {
        times.nextReconnectTime = t + option.reconnectInterval();
    } else if (option.reconnectType() == 2) {
        int32_t twice = static_cast<int32_t>(times.reconnectInterval * 2u);
        int32_t max = static_cast<int32_t>(option.maxReconnectInterval());
        times.reconnectInterval =
            twice > max ? static_cast<uint32_t>(max) : static_cast<uint32_t>(twice);
        times.nextReconnectTime = t + times.reconnectInterval;
    }
    return true;
}

}  // namespace Net
}  // namespace ORLEX
