#pragma once

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ORLEX {
namespace Net {

typedef int RECONNEC_TYPE;

// Per-connection settings. A value type: copies deep-copy the named options.
// Not locked: a connection's copy is set before it runs and then only read.
class WIRECORE_API CTCPOption {
public:
    CTCPOption();
    CTCPOption(const CTCPOption& other);
    CTCPOption& operator=(const CTCPOption& other);
    ~CTCPOption();

    bool autoReconnect() const { return m_autoReconnect; }
    void autoReconnect(bool v) { m_autoReconnect = v; }
    // 1 = fixed interval, 2 = doubled after each attempt up to the maximum.
    RECONNEC_TYPE reconnectType() const { return m_reconnectType; }
    void reconnectType(RECONNEC_TYPE v) { m_reconnectType = v; }
    int64_t reconnectInterval() const { return m_reconnectInterval; }
    void reconnectInterval(int64_t v) { m_reconnectInterval = v; }
    int64_t maxReconnectInterval() const { return m_maxReconnectInterval; }
    void maxReconnectInterval(int64_t v) { m_maxReconnectInterval = v; }
    bool checkHeartBeat() const { return m_checkHeartBeat; }
    void checkHeartBeat(bool v) { m_checkHeartBeat = v; }
    bool autoHeartbeatSend() const { return m_autoHeartbeatSend; }
    void autoHeartbeatSend(bool v) { m_autoHeartbeatSend = v; }
    int64_t heartbeatSendPeriod() const { return m_heartbeatSendPeriod; }
    void heartbeatSendPeriod(int64_t v) { m_heartbeatSendPeriod = v; }
    int64_t heartbeatTimeout() const { return m_heartbeatTimeout; }
    void heartbeatTimeout(int64_t v) { m_heartbeatTimeout = v; }
    const CData& getHeartbeatData() const { return m_heartbeatData; }
    void setHeartbeatData(const CData& v) { m_heartbeatData = v; }
    unsigned sockRecvBuffer() const { return m_sockRecvBuffer; }
    void sockRecvBuffer(unsigned v) { m_sockRecvBuffer = v; }
    unsigned sockSendBuffer() const { return m_sockSendBuffer; }
    void sockSendBuffer(unsigned v) { m_sockSendBuffer = v; }
    unsigned sendQueueSize() const { return m_sendQueueSize; }
    void sendQueueSize(unsigned v) { m_sendQueueSize = v; }
    unsigned maxMsgSize() const { return m_maxMsgSize; }
    void maxMsgSize(unsigned v) { m_maxMsgSize = v; }
    unsigned msgBufIncremental() const { return m_msgBufIncremental; }
    void msgBufIncremental(unsigned v) { m_msgBufIncremental = v; }

    // Replaces the value of the first equal name, else appends the pair.
    void setOption(const CData& name, const CData& value);
    // Value = decimal text.
    void setOption(const CData& name, int value);
    // Value = "true" or "false".
    void setOption(const CData& name, bool value);
    // Nothing when either pointer is null.
    void setOption(const char* name, const char* value);
    // Value of the first equal name, or empty text.
    CData getOption(const CData& name) const;
    // convertInt of getOption (0 when missing).
    int getIntOption(const CData& name) const;
    // True only for "true".
    bool getBoolOption(const CData& name) const;
    int getOptionSize() const;
    // Appends every name in order.
    void getOptionNames(std::vector<CData>& names) const;

    // Process-wide mode: true = proactor connections and servers.
    static bool useProactor();
    static void setUserProactor(bool on);

private:
    typedef std::vector<std::pair<CData, CData>> NamedOptions;

    bool m_autoReconnect = false;
    RECONNEC_TYPE m_reconnectType = 2;
    int64_t m_reconnectInterval = 5;
    int64_t m_maxReconnectInterval = 300;
    bool m_checkHeartBeat = false;
    bool m_autoHeartbeatSend = false;
    int64_t m_heartbeatSendPeriod = 30;
    int64_t m_heartbeatTimeout = 150;
    CData m_heartbeatData;
    unsigned m_sockRecvBuffer = 0x20000;
    unsigned m_sockSendBuffer = 0x20000;
    unsigned m_sendQueueSize = 0x100000;
    unsigned m_maxMsgSize = 0x100000;
    unsigned m_msgBufIncremental = 0x8000;
    NamedOptions* m_options = nullptr;
};

}  // namespace Net
}  // namespace ORLEX
