#include "EngineTestSupport.h"

#include <algorithm>

namespace kq410test {

namespace {

constexpr UINT kPanelDialog = 9001;

// Ends the Qt application after the last test of the program.
class UiEnvironment : public ::testing::Environment {
public:
    void TearDown() override { mfc::CUiDriver::ShutdownApplication(); }
};
::testing::Environment* const g_uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

LRESULT CTestPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    m_messages.push_back(message);
    return CDialog::WindowProc(message, wParam, lParam);
}

size_t CTestPanel::Count(UINT message) const {
    return static_cast<size_t>(std::count(m_messages.begin(), m_messages.end(), message));
}

CtlAdapterFactory FakeFactory(CFakeSdk* fake, std::vector<int>* kinds, int* destroyed) {
    return CtlAdapterFactory{[fake, kinds](int kind) -> CSDKBase* {
                                 if (kinds != nullptr) {
                                     kinds->push_back(kind);
                                 }
                                 return fake;
                             },
                             [destroyed](CSDKBase*) {
                                 if (destroyed != nullptr) {
                                     ++*destroyed;
                                 }
                             }};
}

void EngineTest::SetUp() {
    ControlFoldersTest::SetUp();
    mfc::CUiDriver::EnsureApplication();
    m_driver = std::make_unique<mfc::CUiDriver>();
    ASSERT_TRUE(m_driver->OpenModeless(m_panel, kPanelDialog));
    m_owner.control = m_panel.GetSafeHwnd();
    m_owner.panel = m_panel.GetSafeHwnd();
}

void EngineTest::TearDown() {
    m_panel.DestroyWindow();
    for (const auto& f : m_driver->Failures()) {
        ADD_FAILURE() << f;
    }
    m_driver.reset();
    ControlFoldersTest::TearDown();
}

int LoginDevice(CCtl& engine, const char* address) {
    int login = 0;
    int channels = 0;
    EXPECT_EQ(engine.Login("cam", address, 37777, "admin", "pw", &login, &channels), 1);
    return login;
}

int EngineTest::InitEngine(CCtl& engine) {
    std::vector<HWND> table(kPaneWindowTableSize, m_panel.GetSafeHwnd());
    HWND w = m_panel.GetSafeHwnd();
    return engine.Init(w, w, w, table.data(), 0, CRect(0, 0, 10, 10));
}

}  // namespace kq410test
