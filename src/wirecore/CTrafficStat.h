#pragma once

// Process-wide byte totals and bit rates of wirecore's TCP and UDP traffic.
// Totals = bytes of retired connections and sockets (handed over by the
// sweeps) + the counters of the live ones at each measurement. A measurement
// runs on every module tick and on queryPerformance; the getters return the
// last one. Fields are atomics so that the getters may read them on any
// thread; measure itself is meant for one thread at a time (the module timer
// or a queryPerformance caller).

#include "wirecore/WirecoreExport.h"

#include <ace/Time_Value.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ORLEX {
namespace Net {

class WIRECORE_API CTrafficStat {
public:
    // The instance, made on the first call; never freed.
    static CTrafficStat* instance();

    // Adds the counts of a retired connection / socket (sweep threads).
    void addClosedTCP(uint64_t received, uint64_t sent);
    void addClosedUDP(uint64_t received, uint64_t sent);

    // Measures now (CSimpleTimer::nowTime) with the live totals of the TCP
    // table (plus the bytes it keeps of retired connections) and the UDP
    // factory. Runs on every module tick (after the UDP sweep).
    void measure();
    // One measurement at `now` with the live totals given: nothing when less
    // than a whole second passed since the last one; else totals, then rates
    // (bits per second over the elapsed milliseconds; 0 for a total that did
    // not grow). Tests drive it with synthetic time.
    void measure(const ACE_Time_Value& now, uint64_t tcpRecv, uint64_t tcpSent, uint64_t udpRecv,
                 uint64_t udpSent);

    uint64_t recvBytesTCP() const { return m_total[0]; }
    uint64_t sendBytesTCP() const { return m_total[1]; }
    uint64_t recvBytesUDP() const { return m_total[2]; }
    uint64_t sendBytesUDP() const { return m_total[3]; }
    uint64_t recvBitrateTCP() const { return m_rate[0]; }
    uint64_t sendBitrateTCP() const { return m_rate[1]; }
    uint64_t recvBitrateUDP() const { return m_rate[2]; }
    uint64_t sendBitrateUDP() const { return m_rate[3]; }

    CTrafficStat() = default;

private:
    std::atomic<uint64_t> m_closedTcpRecv{0};
    std::atomic<uint64_t> m_closedTcpSent{0};
    std::atomic<uint64_t> m_closedUdpRecv{0};
    std::atomic<uint64_t> m_closedUdpSent{0};
    std::atomic<uint64_t> m_total[4] = {{0}, {0}, {0}, {0}};
    uint64_t m_previous[4] = {0, 0, 0, 0};
    std::atomic<uint64_t> m_rate[4] = {{0}, {0}, {0}, {0}};
    ACE_Time_Value m_last = ACE_Time_Value::zero;
    // Serialises measurements from the tick and from queryPerformance.
    std::mutex m_measureMutex;
};

// Runs a measurement; 0.
WIRECORE_API int queryPerformance();
// Values of the last measurement.
WIRECORE_API uint64_t recvBytesTCP();
WIRECORE_API uint64_t sendBytesTCP();
WIRECORE_API uint64_t recvBytesUDP();
WIRECORE_API uint64_t sendBytesUDP();
WIRECORE_API uint64_t recvBitrateTCP();
WIRECORE_API uint64_t sendBitrateTCP();
WIRECORE_API uint64_t recvBitrateUDP();
WIRECORE_API uint64_t sendBitrateUDP();

}  // namespace Net
}  // namespace ORLEX
