// The press-and-hold PTZ button on a page of its own, through the pages'
// control over the device engine and its scripted adapter: what goes out
// on press, release and destruction, and where the cursor may go meanwhile.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "browserctl/panel/CPTZButton.h"

namespace kq410test {
namespace {

constexpr UINT kPage = 9301;
constexpr int kUp = 9311, kZoomIn = 9312, kBelow = 9313;

using Args = std::vector<long long>;

class PtzPage : public CDialog {
public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        up.SubclassDlgItem(kUp, this);
        zoomIn.SubclassDlgItem(kZoomIn, this);
        return TRUE;
    }
    CPTZButton up;
    CPTZButton zoomIn;
};

class CPTZButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_engine = std::make_unique<CCtl>(&m_owner, FakeFactory(&m_fake));
        ASSERT_EQ(InitEngine(*m_engine), 1);
        m_fake.SetResult("Login", 1);
        m_login = LoginDevice(*m_engine, "10.1.1.2");
        m_fake.SetResult("PTZControl", 1);
        m_control = std::make_unique<CCtlPageControl>(*m_engine, nullptr);
        ASSERT_TRUE(m_driver->OpenModeless(m_page, kPage));
        m_page.up.SetTarget(m_control.get(), m_login, 2);
        m_page.up.SetCommands(1, 30);
        m_page.zoomIn.SetTarget(m_control.get(), m_login, 2);
        m_page.zoomIn.SetCommands(9, 40);
        m_fake.ClearCalls();
    }
    void TearDown() override {
        if (m_page.GetSafeHwnd()) {
            m_page.DestroyWindow();
        }
        m_control.reset();
        m_engine.reset();
        EngineTest::TearDown();
    }

    std::vector<Args> PtzCalls() const {
        std::vector<Args> out;
        for (const auto& c : m_fake.CallsOf("PTZControl")) {
            out.push_back(c.args);
        }
        return out;
    }
    static bool Confined() {
        CRect clip;
        ::GetClipCursor(&clip);
        CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        return clip != screen;
    }
    CRect WindowRect(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }

    CFakeSdk m_fake;
    std::unique_ptr<CCtl> m_engine;
    std::unique_ptr<CCtlPageControl> m_control;
    PtzPage m_page;
    int m_login = 0;
};

TEST_F(CPTZButtonTest, AHeldButtonKeepsTheCursorAndItsReleaseLeavesOutsideToo) {
    ASSERT_TRUE(m_driver->Press(m_page, kUp));
    EXPECT_EQ(PtzCalls(), (std::vector<Args>{{m_login, 2, 1, 3}}));
    CRect clip;
    ASSERT_TRUE(::GetClipCursor(&clip));
    EXPECT_EQ(clip, WindowRect(m_page.up));
    EXPECT_TRUE(m_page.up.GetState() & BST_PUSHED);

    // The user drags towards the static below and lets go there: the cursor
    // stayed on the button, which gets the release.
    CRect below;
    m_page.GetDlgItem(kBelow)->GetWindowRect(&below);
    m_page.ScreenToClient(&below);
    const CPoint outside = below.CenterPoint();
    m_driver->MouseMove(m_page, outside, MK_LBUTTON);
    EXPECT_TRUE(WindowRect(m_page.up).PtInRect(mfc::CUiDriver::CursorPos()));
    m_driver->MouseUp(m_page, outside);
    EXPECT_EQ(PtzCalls(), (std::vector<Args>{{m_login, 2, 1, 3}, {m_login, 2, 30, 0}}));
    EXPECT_FALSE(Confined());
    EXPECT_FALSE(m_page.up.GetState() & BST_PUSHED);

    // The next press goes out with the channel the owner gave last.
    m_fake.ClearCalls();
    m_page.zoomIn.SetChannel(0);
    ASSERT_TRUE(m_driver->Click(m_page, kZoomIn));
    EXPECT_EQ(PtzCalls(), (std::vector<Args>{{m_login, 0, 9, 3}, {m_login, 0, 40, 0}}));
    EXPECT_FALSE(Confined());
}

TEST_F(CPTZButtonTest, DestructionSendsTheReleaseHeldOrNot) {
    struct Row {
        const char* name;
        bool held;
    } rows[] = {{"held", true}, {"never pressed", false}};
    for (const Row& r : rows) {
        if (!m_page.GetSafeHwnd()) {
            ASSERT_TRUE(m_driver->OpenModeless(m_page, kPage));
            m_page.up.SetTarget(m_control.get(), m_login, 2);
            m_page.up.SetCommands(1, 30);
            m_page.zoomIn.SetTarget(m_control.get(), m_login, 2);
            m_page.zoomIn.SetCommands(9, 40);
        }
        if (r.held) {
            ASSERT_TRUE(m_driver->Press(m_page, kUp));
        }
        m_fake.ClearCalls();
        m_page.DestroyWindow();
        std::vector<Args> calls = PtzCalls();
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, (std::vector<Args>{{m_login, 2, 30, 0}, {m_login, 2, 40, 0}})) << r.name;
        EXPECT_FALSE(Confined()) << r.name;
    }
}

}  // namespace
}  // namespace kq410test
