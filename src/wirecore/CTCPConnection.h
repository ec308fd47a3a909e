#pragma once

#include "wirecore/CIConnection.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Time_Value.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ORLEX {
namespace Net {

class CIMessageAnalyzer;
class CTCPProactorHandler;
class CTCPReactorHandler;
class CTCPServiceHandler;

// Connection states.
enum TCPConnectionState {
    TCP_STATE_INITIAL = 0,
    TCP_STATE_CONNECTING = 1,
    TCP_STATE_CONNECT_FAIL = 2,
    TCP_STATE_ESTABLISH = 3,
    TCP_STATE_CLOSING = 4,
    TCP_STATE_CLOSED = 5,
    TCP_STATE_DELETE_DELAY = 6
};

// Timing and byte counters of a connection (seconds of the monotonic clock).
struct WIRECORE_API TCPConnectionTimes {
    std::atomic<uint32_t> reconnectInterval{0};
    std::atomic<int64_t> nextReconnectTime{0};
    std::atomic<int64_t> lastHeartbeatSend{0};
    std::atomic<uint64_t> receivedBytes{0};
    std::atomic<uint64_t> sentBytes{0};
    std::atomic<int64_t> establishedAt{0};
    std::atomic<int64_t> lastHeartbeatCheck{0};
    std::atomic<uint64_t> receivedAtLastCheck{0};
};

// One TCP connection for its whole life, across socket handlers and (for a
// client) reconnects. Owns its option, its socket handlers and its timing.
// Deleted only by the connection table, at least 30 s after it finished; the
// socket handlers it ever had stay valid until then, so a caller that
// looked the connection up can still reach them.
// Threads: onTimer on the module timer thread under the table lock;
// onEstablish and the handler callbacks on loop threads; the rest anywhere.
class WIRECORE_API CTCPConnection : public CIConnection {
public:
    // Seconds after a local close request at which a socket that never
    // reported closed is declared closed (not the table's DELETE_DELAY,
    // which counts from the closed time).
    static const int CLOSE_TIMEOUT = 30;

    CTCPConnection();

    uint64_t tcpHandle() override { return m_tcpHandle; }
    int close() override;
    int sendv(T_IOBuf* bufs, int count, int flag) override;
    int send(const char* data, int len, int flag) override;
    unsigned sendQueueSpace() override;
    unsigned sendQueueCapacity() override;
    unsigned cacheBlockSize() override;
    int setCacheBlockSize(int n) override;
    int setSendQueueSize(unsigned size) override;
    int reserved1(void*) override { return 0; }
    int reserved2(void*) override { return 0; }
    int getSockAddr(_SockAddr* addr) override;
    int setUserData(void* data) override;
    void* userData() override { return m_userData.load(); }
    int setSendMode(int mode) override;
    void reserved3() override {}

    ~CTCPConnection() override;
    // The module tick's check at clock second t (see the class comment).
    virtual void onTimer(const ACE_Time_Value& t);
    // The socket handler opened its socket (loop thread).
    virtual void onEstablish();

    // Sets the state (the establish time stamped on entering establish).
    void setState(int state);
    int state() const { return m_state.load(); }
    bool isClient() const { return m_isClient != 0; }
    bool closedLocally() const { return m_closedLocally.load(); }
    // Finished: closed or connectFail, unless it is going to reconnect.
    bool isFinished() const;
    // Stores the callback and passes it to the socket handler.
    void setHandler(CITCPHandler* callback);
    void setAnalyzer(CIMessageAnalyzer* analyzer);
    // Copies the option; -1 for null.
    int setOption(const CTCPOption* option);
    CTCPOption* option() { return &m_option; }
    const CTCPOption* option() const { return &m_option; }
    CTCPServiceHandler* handler() const { return m_handler.load(); }
    // The state mutex; it also guards the handlers' addresses, which a
    // reconnect rewrites while other threads copy them (getSockAddr).
    std::mutex& stateMutex() { return m_stateMutex; }
    CITCPHandler* callback() const { return m_callback.load(); }
    CIMessageAnalyzer* analyzer() const { return m_analyzer.load(); }
    // A new socket handler bound to this connection; the previous one is
    // kept until the connection is deleted.
    CTCPProactorHandler* createProactorHandler();
    CTCPReactorHandler* createReactorHandler();

    // Calendar seconds (ORLEX::nowTimet): shown as date-time text.
    int64_t createTime() const { return m_createTime; }
    int64_t establishTime() const { return m_establishTime.load(); }
    // Monotonic seconds (CSimpleTimer::nowt), 0 until closed.
    int64_t closedTime() const { return m_closedTime.load(); }
    TCPConnectionTimes& times() { return m_times; }
    // Steady-clock time the table's sweep moved it to its pending list
    // (module timer thread only).
    std::chrono::steady_clock::time_point sweptAt() const { return m_sweptAt; }
    void setSweptAt(std::chrono::steady_clock::time_point t) { m_sweptAt = t; }
    uint64_t receivedBytes() const { return m_times.receivedBytes.load(); }
    uint64_t sentBytes() const { return m_times.sentBytes.load(); }

protected:
    // The peer's address (empty without a handler), for log lines.
    CNetAddr peerAddress();
    // The base check: close time-out, closed detection, heartbeat.
    void baseTimer(int64_t t);
    void installHandler(CTCPServiceHandler* handler);

    CTCPOption m_option;
    std::atomic<CTCPServiceHandler*> m_handler{nullptr};
    std::atomic<CITCPHandler*> m_callback{nullptr};
    uint64_t m_tcpHandle;
    std::atomic<CIMessageAnalyzer*> m_analyzer{nullptr};
    int64_t m_createTime;                        // calendar seconds
    std::atomic<int64_t> m_establishTime{0};     // calendar seconds, 0 before establish
    std::atomic<int64_t> m_closedTime{0};        // monotonic seconds, 0 until closed
    std::atomic<int64_t> m_closeRequestTime{0};  // monotonic seconds of close(), 0 = none
    std::atomic<bool> m_closedLocally{false};
    std::chrono::steady_clock::time_point m_sweptAt{};  // module timer thread
    TCPConnectionTimes m_times;
    int m_isClient = 0;
    std::mutex m_stateMutex;
    std::atomic<int> m_state{TCP_STATE_INITIAL};
    std::atomic<void*> m_userData{nullptr};
    // Every handler this connection had; deleted with it.
    std::vector<std::unique_ptr<CTCPServiceHandler>> m_handlers;
    std::mutex m_handlersMutex;
};

// Draws the next tcp handle (2, 3, ...; never reused).
WIRECORE_API uint64_t nextTcpHandle();

}  // namespace Net
}  // namespace ORLEX
