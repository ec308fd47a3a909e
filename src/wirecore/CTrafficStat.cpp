#include "wirecore/CTrafficStat.h"

#include "wirecore/CConnectionManager.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CUDPManager.h"

namespace ORLEX {
namespace Net {

CTrafficStat* CTrafficStat::instance() {
    // Never freed: the totals outlive wirecore_cleanup.
    static CTrafficStat* stat = new CTrafficStat();
    return stat;
}

void CTrafficStat::addClosedTCP(uint64_t received, uint64_t sent) {
    m_closedTcpRecv += received;
    m_closedTcpSent += sent;
}

void CTrafficStat::addClosedUDP(uint64_t received, uint64_t sent) {
    m_closedUdpRecv += received;
    m_closedUdpSent += sent;
}

void CTrafficStat::measure() {
    const ACE_Time_Value now = CSimpleTimer::nowTime();
    {
        std::lock_guard<std::mutex> lock(m_measureMutex);
        if ((now - m_last).sec() <= 0) {
            return;  // skip the live totals as well: nothing would change
        }
    }
    uint64_t tcpRecv = 0;
    uint64_t tcpSent = 0;
    CConnectionManager::instance()->getTotalBytes(tcpRecv, tcpSent);
    // The table keeps the bytes of the connections it retired itself.
    uint64_t closedRecv = 0;
    uint64_t closedSent = 0;
    CConnectionManager::getClosedBytes(closedRecv, closedSent);
    tcpRecv += closedRecv;
    tcpSent += closedSent;
    uint64_t udpRecv = 0;
    uint64_t udpSent = 0;
    CUDPManager::instance()->GetTotals(udpRecv, udpSent);
    measure(now, tcpRecv, tcpSent, udpRecv, udpSent);
}

void CTrafficStat::measure(const ACE_Time_Value& now, uint64_t tcpRecv, uint64_t tcpSent,
                           uint64_t udpRecv, uint64_t udpSent) {
    std::lock_guard<std::mutex> lock(m_measureMutex);
    const ACE_Time_Value elapsed = now - m_last;
    if (elapsed.sec() <= 0) {
        return;
    }
    const uint64_t totals[4] = {m_closedTcpRecv + tcpRecv, m_closedTcpSent + tcpSent,
                                m_closedUdpRecv + udpRecv, m_closedUdpSent + udpSent};
    const uint64_t ms = static_cast<uint64_t>(elapsed.msec());
    for (int i = 0; i < 4; ++i) {
        m_total[i] = totals[i];
        m_rate[i] =
            (totals[i] > m_previous[i] && ms > 0) ? (totals[i] - m_previous[i]) * 8 * 1000 / ms : 0;
        m_previous[i] = totals[i];
    }
    m_last = now;
}

int queryPerformance() {
    CTrafficStat::instance()->measure();
    return 0;
}

uint64_t recvBytesTCP() {
    return CTrafficStat::instance()->recvBytesTCP();
}
uint64_t sendBytesTCP() {
    return CTrafficStat::instance()->sendBytesTCP();
}
uint64_t recvBytesUDP() {
    return CTrafficStat::instance()->recvBytesUDP();
}
uint64_t sendBytesUDP() {
    return CTrafficStat::instance()->sendBytesUDP();
}
uint64_t recvBitrateTCP() {
    return CTrafficStat::instance()->recvBitrateTCP();
}
uint64_t sendBitrateTCP() {
    return CTrafficStat::instance()->sendBitrateTCP();
}
uint64_t recvBitrateUDP() {
    return CTrafficStat::instance()->recvBitrateUDP();
}
uint64_t sendBitrateUDP() {
    return CTrafficStat::instance()->sendBitrateUDP();
}

}  // namespace Net
}  // namespace ORLEX
