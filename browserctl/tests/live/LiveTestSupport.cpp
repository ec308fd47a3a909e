#include "LiveTestSupport.h"

namespace kq410test {

void LiveEngineTest::SetUp() {
    EngineTest::SetUp();
    m_events.control = m_panel.GetSafeHwnd();
    m_events.panel = m_panel.GetSafeHwnd();
    m_engine = std::make_unique<CCtl>(&m_events, FakeFactory(&m_sdk));
    ASSERT_EQ(InitEngine(*m_engine), 1);
    m_sdk.SetChannels(4);
    m_loginA = LoginDevice("10.0.0.5");
    m_loginB = LoginDevice("10.0.0.6");
    m_sdk.ClearCalls();
}

void LiveEngineTest::TearDown() {
    m_engine.reset();
    EngineTest::TearDown();
}

int LiveEngineTest::LoginDevice(const char* address) {
    int login = 0;
    int channels = 0;
    EXPECT_EQ(m_engine->Login("cam", address, 37777, "admin", "pw", &login, &channels), 1);
    return login;
}

}  // namespace kq410test
