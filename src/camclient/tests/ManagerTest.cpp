// The manager's own state: defaults, local address, device table and sweep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camclient/CQELSdkDevice.h"
#include "camclient/CQELSdkManger.h"

namespace {

std::vector<std::string> g_calls;

class FakeDevice : public CQELSdkDevice {
public:
    explicit FakeDevice(std::string name)
        : CQELSdkDevice(0, ORLEX::Net::CNetAddr("127.0.0.1", 1), "", ""), m_name(std::move(name)) {}
    int Close() override {
        g_calls.push_back("close " + m_name);
        return 0;
    }
    void CheckDevice() override { g_calls.push_back("check " + m_name); }

private:
    std::string m_name;
};

TEST(Manager, Defaults) {
    CQELSdkManger* m = CQELSdkManger::Instance();
    EXPECT_EQ(m, CQELSdkManger::Instance());
    EXPECT_EQ(m->searchMode(), 4);  // configuration goes by broadcast before any search
    EXPECT_EQ(m->GetLastError(), 0);
    EXPECT_EQ(m->localNicAddr(), "");
    m->SetLocalNicAddr(nullptr);
    EXPECT_EQ(m->localNicAddr(), "0.0.0.0");
    m->SetLocalNicAddr("192.168.3.4");
    EXPECT_EQ(m->localNicAddr(), "192.168.3.4");
    CQELSdkManger::RecvHandler h = [](const char*, int) { return true; };
    EXPECT_EQ(m->_sendAndReceive(nullptr, 0, 0, h, 10, 0), -1);
    EXPECT_EQ(m->_sendAndReceive(nullptr, 0, 0, h, 10, 5), -1);
}

TEST(Manager, SweepEveryThirtySecondsInKeyOrder) {
    CQELSdkManger* m = CQELSdkManger::Instance();
    ASSERT_TRUE(m->AddDevice(7, new FakeDevice("seven")));
    ASSERT_TRUE(m->AddDevice(3, new FakeDevice("three")));
    auto* dup = new FakeDevice("dup");
    EXPECT_FALSE(m->AddDevice(3, dup));
    delete dup;
    for (int i = 0; i < 5; ++i) {
        m->sweep(5);
    }
    EXPECT_TRUE(g_calls.empty());
    m->sweep(5);  // 30 s
    EXPECT_EQ(g_calls, (std::vector<std::string>{"check three", "check seven"}));
    g_calls.clear();
    m->DeviceLogout(3);
    m->DeviceLogout(3);  // gone already
    m->DeviceLogout(42);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close three"}));
    g_calls.clear();
    for (int i = 0; i < 6; ++i) {
        m->sweep(5);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"check seven"}));
    m->RemoveDevice(7);
}

TEST(Manager, TimerStartsAndStops) {
    CQELSdkManger* m = CQELSdkManger::Instance();
    EXPECT_EQ(m->startTimer(), 0);
    EXPECT_EQ(m->startTimer(), -1);  // already running
    m->stopTimer();
    EXPECT_EQ(m->startTimer(), 0);
    m->stopTimer();
}

}  // namespace
