// The control module's dialogs: the stock AboutBox method runs the about box
// (dialog 1: icon, caption, version text, OK) modally; the "Properties" verb
// runs the property frame with the control's one page (dialog 200, caption
// string 200) over the control, and fails without showing anything when the
// page class is not registered.

#include <gtest/gtest.h>

#include <QImage>

#include "ControlFixture.h"
#include "browserctl/control/CKQ410PropPage.h"
#include "platform/com/CRegistry.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/TempDir.h"

extern "C" HRESULT DllRegisterServer();

namespace {

using kq410test::ControlTest;

constexpr UINT kAboutBox = 1;

// The Qt application ends before the program does (its input devices outlive it otherwise).
auto* const g_environment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

std::string Shot(CWnd& wnd, const std::string& name) {
    const std::string png = std::string(KQ410_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(mfc::CUiDriver::Screenshot(wnd, png)) << png;
    return png;
}

class ModuleDialogsTest : public ControlTest {
protected:
    void TearDown() override {
        for (const auto& f : driver.Failures()) {
            ADD_FAILURE() << f;
        }
        com::CRegistry::Instance().SetFolder("");
        ControlTest::TearDown();
    }
    void Register() {
        com::CRegistry::Instance().SetFolder(m_registry.path());
        ASSERT_EQ(DllRegisterServer(), S_OK);
    }

    orlextest::TempDir m_registry;
    mfc::CUiDriver driver;
};

TEST_F(ModuleDialogsTest, AboutBoxRunsDialogOneModally) {
    bool ran = false;
    driver.ExpectModal(kAboutBox, [&](CDialog& about) {
        ran = true;
        CString caption;
        about.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "About KQ410 Control");
        EXPECT_EQ(mfc::CUiDriver::Text(about, 1002).str(), "KQ410 Control 1.0 版");
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(about, 1001));
        // The icon is drawn: its body colour inside the icon's place.
        CRect icon;
        mfc::CUiDriver::Item(about, 1001)->GetWindowRect(&icon);
        about.ScreenToClient(&icon);
        QImage picture(QString::fromStdString(Shot(about, "control_about_box")));
        ASSERT_FALSE(picture.isNull());
        int body = 0;
        for (int y = icon.top; y < icon.bottom; ++y) {
            for (int x = icon.left; x < icon.right; ++x) {
                body += picture.pixelColor(x, y).name() == "#476781" ? 1 : 0;
            }
        }
        EXPECT_GT(body, 50);
        EXPECT_TRUE(driver.Click(about, IDOK));
    });
    COleVariant result;
    EXPECT_EQ(Invoke("AboutBox", {}, &result), S_OK);
    EXPECT_TRUE(ran);
}

TEST_F(ModuleDialogsTest, PropertiesShowsThePropertyPageOverTheControl) {
    Register();
    EXPECT_EQ(CKQ410Ctrl::GetPropPageIDs(), std::vector<CLSID>{CLSID_KQ410PropPage});
    bool ran = false;
    driver.ExpectModal([&](CDialog& frame) {
        ran = true;
        CString caption;
        frame.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "Control 属性");
        auto* tabs = static_cast<CTabCtrl*>(mfc::CUiDriver::Item(frame, 0x3020));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->GetItemCount(), 1);
        CKQ410PropPage* page = nullptr;
        for (CWnd* c = frame.GetWindow(GW_CHILD); c != nullptr; c = c->GetWindow(GW_HWNDNEXT)) {
            page = page ? page : dynamic_cast<CKQ410PropPage*>(c);
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTemplateId(), 200U);
        EXPECT_EQ(page->GetCaption().str(), "常规");  // the tab's text
        EXPECT_TRUE(page->IsWindowVisible());
        EXPECT_EQ(mfc::CUiDriver::Text(*page, 201).str(), "此控件没有可设置的属性。");
        ASSERT_EQ(page->GetObjects().size(), 1U);
        EXPECT_EQ(page->GetObjects()[0], static_cast<IDispatch*>(m_dispatch));
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(frame, 0x3021));  // nothing to apply
        Shot(frame, "control_property_page");
        EXPECT_TRUE(driver.Click(frame, IDOK));
    });
    EXPECT_EQ(m_control->OnProperties(), S_OK);
    EXPECT_TRUE(ran);
}

TEST_F(ModuleDialogsTest, PropertiesWithoutTheRegisteredPageShowNothing) {
    com::CRegistry::Instance().SetFolder(m_registry.path());  // empty registry
    EXPECT_EQ(m_control->OnProperties(), REGDB_E_CLASSNOTREG);
}

}  // namespace
