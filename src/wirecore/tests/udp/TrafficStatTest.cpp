#include "wirecore/CTrafficStat.h"

#include <gtest/gtest.h>

using ORLEX::Net::CTrafficStat;

TEST(TrafficStat, RatesFollowTheGrowthOverElapsedTime) {
    CTrafficStat s;
    EXPECT_EQ(0u, s.recvBytesTCP());  // nothing before the first measurement
    s.addClosedTCP(100, 0);
    s.addClosedUDP(0, 50);
    s.measure(ACE_Time_Value(10), 900, 0, 0, 0);
    EXPECT_EQ(1000u, s.recvBytesTCP());
    EXPECT_EQ(50u, s.sendBytesUDP());
    EXPECT_EQ(1000u * 8 * 1000 / 10000, s.recvBitrateTCP());  // over the clock since 0
    // Less than a second later: nothing changes.
    s.measure(ACE_Time_Value(10, 900000), 5000, 0, 0, 0);
    EXPECT_EQ(1000u, s.recvBytesTCP());
    // Two seconds later: 1000 more bytes, 4000 bit/s; a total that did not grow is 0.
    s.measure(ACE_Time_Value(12), 1900, 0, 0, 0);
    EXPECT_EQ(2000u, s.recvBytesTCP());
    EXPECT_EQ(4000u, s.recvBitrateTCP());
    EXPECT_EQ(0u, s.sendBitrateUDP());
    EXPECT_EQ(0u, s.sendBitrateTCP());
    // Retired bytes stay in the totals after the live counter is gone.
    s.addClosedTCP(1900, 0);
    s.measure(ACE_Time_Value(14), 0, 0, 0, 0);
    EXPECT_EQ(2000u, s.recvBytesTCP());
    EXPECT_EQ(0u, s.recvBitrateTCP());
}

TEST(TrafficStat, QueryPerformanceRightAfterAMeasurementChangesNothing) {
    EXPECT_EQ(0, ORLEX::Net::queryPerformance());
    const uint64_t before = ORLEX::Net::recvBytesUDP();
    EXPECT_EQ(0, ORLEX::Net::queryPerformance());
    EXPECT_EQ(before, ORLEX::Net::recvBytesUDP());
}
