#include "wirecore/CNetAddr.h"

#include <gtest/gtest.h>

#include <string>

using ORLEX::Net::CNetAddr;

TEST(NetAddr, TextFormAndEquality) {
    EXPECT_EQ("192.168.1.10:554", CNetAddr("192.168.1.10", 554).ToString());
    EXPECT_EQ(":0", CNetAddr().ToString());
    EXPECT_EQ(":7", CNetAddr(nullptr, 7).ToString());
    struct Case {
        CNetAddr a, b;
        bool equal;
    } cases[] = {
        {CNetAddr("10.0.0.1", 80), CNetAddr("10.0.0.1", 80), true},
        {CNetAddr("10.0.0.1", 80), CNetAddr("10.0.0.1", 81), false},
        {CNetAddr("10.0.0.1", 80), CNetAddr("10.0.0.01", 80), false},
        {CNetAddr("Host", 1), CNetAddr("host", 1), false},
        {CNetAddr(), CNetAddr("", 0), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.ToString() << " vs " << c.b.ToString();
    }
}

TEST(NetAddr, LongTextIsCutTo49Characters) {
    std::string sixty(60, '9');
    CNetAddr a;
    EXPECT_EQ(0, a.SetIPAddr(sixty.c_str()));
    EXPECT_EQ(std::string(49, '9'), a.GetIP());
    CNetAddr b(sixty.c_str(), 1);
    EXPECT_EQ(std::string(49, '9'), b.GetIP());
    CNetAddr c = b;
    EXPECT_TRUE(c == b);
    EXPECT_EQ(0, a.SetIPAddr(nullptr));
    EXPECT_STREQ("", a.GetIP());
    EXPECT_EQ(0, a.SetPortAddr(65535));
    EXPECT_EQ(65535, a.GetPort());
}

TEST(NetAddr, FromAceAddress) {
    ACE_INET_Addr ace(static_cast<u_short>(60000), "127.0.0.1");
    CNetAddr a;
    EXPECT_EQ(0, a.FromINetAddr(ace));
    EXPECT_STREQ("127.0.0.1", a.GetIP());
    EXPECT_EQ(60000, a.GetPort());  // the 16-bit port widened without sign
    EXPECT_EQ("127.0.0.1:60000", CNetAddr::INetAddrToString(ace));
}
