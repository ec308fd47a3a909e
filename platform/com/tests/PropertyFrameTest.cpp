// The property frame: one tab per page class with the page's caption, the
// pages over the objects handed in, Apply enabled only while a page changed
// and applying only changed pages, OK applying every page, Cancel none, and
// the frame's refusals (no pages, a class that is not registered).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/COlePropertyPage.h"
#include "platform/com/CRegistry.h"
#include "platform/com/Com.h"
#include "platform/com/tests/TestServer.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/TempDir.h"

namespace {

constexpr CLSID CLSID_NamePage = {
    0x7C11A0E1, 0x2B3D, 0x4F10, {0x8E, 0x41, 0x12, 0x9A, 0x3C, 0x55, 0x07, 0x01}};
constexpr CLSID CLSID_NotePage = {
    0x7C11A0E2, 0x2B3D, 0x4F10, {0x8E, 0x41, 0x12, 0x9A, 0x3C, 0x55, 0x07, 0x01}};
constexpr IID IID_TestPage = {
    0x7C11A0E3, 0x2B3D, 0x4F10, {0x8E, 0x41, 0x12, 0x9A, 0x3C, 0x55, 0x07, 0x01}};
constexpr int kEdit = 511;

struct Applied {
    UINT page;
    std::string value;
    IDispatch* object;
};
std::vector<Applied> g_applied;
auto* const g_environment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

// A page that records what it applies; its edit marks it changed.
class CTestPage : public COlePropertyPage {
public:
    CTestPage(UINT dialog) : COlePropertyPage(dialog, dialog) {}
    const com::CDispatchTable& GetDispatchTable() const override {
        static const com::CDispatchTable table("_DTestPage", IID_TestPage, {});
        return table;
    }
    void DoDataExchange(CDataExchange* dx) override {
        if (GetTemplateId() == 500) {
            DDX_Text(dx, kEdit, m_value);
        }
    }
    BOOL Apply() override {
        if (!COlePropertyPage::Apply()) {
            return FALSE;
        }
        g_applied.push_back({GetTemplateId(), m_value.str(),
                             GetObjects().empty() ? nullptr : GetObjects().front()});
        return TRUE;
    }
    void OnNameChanged() { SetModifiedFlag(TRUE); }

private:
    CString m_value;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPage, COlePropertyPage)
ON_EN_CHANGE(kEdit, &CTestPage::OnNameChanged)
END_MESSAGE_MAP()

class CNamePage : public CTestPage {
public:
    CNamePage() : CTestPage(500) {}
};
class CNotePage : public CTestPage {
public:
    CNotePage() : CTestPage(501) {}
};

com::ClassRegistration Registration(const CLSID& clsid, const char* progId) {
    com::ClassRegistration r;
    r.clsid = clsid;
    r.progId = progId;
    r.typeName = progId;
    return r;
}
com::CObjectFactory<CNamePage> g_nameFactory(com::ProcessModule(),
                                             Registration(CLSID_NamePage, "Orlex.NamePage.1"));
com::CObjectFactory<CNotePage> g_noteFactory(com::ProcessModule(),
                                             Registration(CLSID_NotePage, "Orlex.NotePage.1"));

// The frame's page windows, in creation order.
std::vector<COlePropertyPage*> Pages(CWnd& frame) {
    std::vector<COlePropertyPage*> out;
    for (CWnd* c = frame.GetWindow(GW_CHILD); c != nullptr; c = c->GetWindow(GW_HWNDNEXT)) {
        if (auto* page = dynamic_cast<COlePropertyPage*>(c)) {
            out.push_back(page);
        }
    }
    return out;
}

class PropertyFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        mfc::CUiDriver::EnsureApplication();
        ASSERT_GE(CoInitialize(nullptr), S_OK);
        com::CRegistry::Instance().SetFolder(m_registry.path());
        ASSERT_TRUE(g_nameFactory.UpdateRegistry(TRUE));
        ASSERT_TRUE(g_noteFactory.UpdateRegistry(TRUE));
        ASSERT_TRUE(
            m_owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(100, 80, 700, 500), nullptr, 0));
        m_object = com::CreateObject<comtest::CTestServer>(com::ProcessModule());
        g_applied.clear();
    }
    void TearDown() override {
        m_object.Release();
        m_owner.DestroyWindow();
        com::CRegistry::Instance().SetFolder("");
        CoUninitialize();
    }
    HRESULT Show(std::vector<CLSID> pages) {
        IUnknown* object = m_object;
        return OleCreatePropertyFrame(m_owner.GetSafeHwnd(), 10, 20, "Sample", 1, &object,
                                      static_cast<ULONG>(pages.size()), pages.data(), 0, 0,
                                      nullptr);
    }

    orlextest::TempDir m_registry;
    mfc::CUiDriver driver;
    CWnd m_owner;
    CComPtr<IDispatch> m_object;
};

TEST_F(PropertyFrameTest, TabsPerPageApplyWhileChangedOkAppliesAll) {
    driver.ExpectModal([&](CDialog& frame) {
        CString caption;
        frame.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "Sample 属性");
        CRect at;
        frame.GetClientRect(&at);
        frame.ClientToScreen(&at);
        CPoint owner(10, 20);
        m_owner.ClientToScreen(&owner);
        EXPECT_GE(at.left, owner.x);
        auto* tabs = static_cast<CTabCtrl*>(mfc::CUiDriver::Item(frame, 0x3020));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->GetItemCount(), 2);
        char text[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(tabs->GetItem(1, &item));
        EXPECT_STREQ(text, "Second");

        const auto pages = Pages(frame);
        ASSERT_EQ(pages.size(), 2U);
        EXPECT_TRUE(pages[0]->IsWindowVisible());
        EXPECT_FALSE(pages[1]->IsWindowVisible());
        // The tab holds the larger page whole, and the buttons sit below it.
        CRect tabRect, second, ok;
        tabs->GetWindowRect(&tabRect);
        pages[1]->GetWindowRect(&second);
        mfc::CUiDriver::Item(frame, IDOK)->GetWindowRect(&ok);
        EXPECT_TRUE(tabRect.PtInRect(second.TopLeft()) &&
                    tabRect.PtInRect(CPoint(second.right - 1, second.bottom - 1)));
        EXPECT_GE(ok.top, tabRect.bottom);

        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(frame, 0x3021));
        EXPECT_TRUE(driver.Type(*pages[0], kEdit, "abc"));
        EXPECT_TRUE(mfc::CUiDriver::IsEnabled(frame, 0x3021));
        EXPECT_TRUE(driver.Click(frame, 0x3021));  // Apply: the changed page only
        ASSERT_EQ(g_applied.size(), 1U);
        EXPECT_EQ(g_applied[0].page, 500U);
        EXPECT_EQ(g_applied[0].value, "abc");
        EXPECT_EQ(g_applied[0].object, static_cast<IDispatch*>(m_object));
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(frame, 0x3021));

        EXPECT_TRUE(mfc::CControlsDriver::SelectTab(*tabs, 1));
        EXPECT_FALSE(pages[0]->IsWindowVisible());
        EXPECT_TRUE(pages[1]->IsWindowVisible());
        mfc::CUiDriver::Screenshot(frame, uitest::ScreenshotFile("property_frame_two_pages.png"));
        EXPECT_TRUE(driver.Click(frame, IDOK));
    });
    EXPECT_EQ(Show({CLSID_NamePage, CLSID_NotePage}), S_OK);
    EXPECT_TRUE(driver.Failures().empty());
    ASSERT_EQ(g_applied.size(), 3U);
    EXPECT_EQ(g_applied[1].page, 500U);
    EXPECT_EQ(g_applied[2].page, 501U);
}

TEST_F(PropertyFrameTest, CancelAppliesNothing) {
    driver.ExpectModal([&](CDialog& frame) {
        EXPECT_TRUE(driver.Type(*Pages(frame).at(0), kEdit, "x"));
        frame.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(Show({CLSID_NamePage}), S_OK);
    EXPECT_TRUE(driver.Failures().empty());
    EXPECT_TRUE(g_applied.empty());
}

TEST_F(PropertyFrameTest, RefusalsShowNothing) {
    const CLSID unknown = {
        0x7C11A0EF, 0x2B3D, 0x4F10, {0x8E, 0x41, 0x12, 0x9A, 0x3C, 0x55, 0x07, 0x01}};
    EXPECT_EQ(Show({}), E_INVALIDARG);
    EXPECT_EQ(Show({CLSID_NamePage, unknown}), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(driver.Failures().empty());  // no frame ran
    EXPECT_TRUE(g_applied.empty());
}

}  // namespace
