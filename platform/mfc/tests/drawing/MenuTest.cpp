// Menus from the resource script: loaded by id, pop-ups taken by position,
// texts and checks changed by position before tracking, greyed items not
// choosable, the choice as WM_COMMAND or as the result, and the picture.

#include <string>
#include <vector>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/tests/drawing/DrawingTestSupport.h"

namespace {

using drawtest::DrawingTest;

std::string TextAt(const CMenu& menu, UINT position) {
    char buffer[64] = {};
    menu.GetMenuString(position, buffer, sizeof(buffer), MF_BYPOSITION);
    return buffer;
}

TEST_F(DrawingTest, MenuResourcesLoadWithTheirStructure) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(drawtest::IDR_PTZ_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(TextAt(menu, 0), "云台");
    CMenu* ptz = menu.GetSubMenu(0);
    ASSERT_NE(ptz, nullptr);
    ASSERT_EQ(ptz->GetMenuItemCount(), 5u);
    struct Expect {
        UINT id;
        const char* text;
        UINT state;
    } items[] = {{drawtest::ID_PRESET, "预置点", 0},
                 {0, "", MF_SEPARATOR},
                 {drawtest::ID_CRUISE, "巡航", MF_CHECKED},
                 {drawtest::ID_STOP, "停止", MF_GRAYED}};
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(ptz->GetMenuItemID(static_cast<int>(i)), items[i].id) << i;
        EXPECT_EQ(TextAt(*ptz, i), items[i].text) << i;
        EXPECT_EQ(ptz->GetMenuState(i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_SEPARATOR),
                  items[i].state)
            << i;
    }
    // A pop-up inside: its id is -1, its items are its sub-menu's.
    EXPECT_EQ(ptz->GetMenuItemID(4), static_cast<UINT>(-1));
    CMenu* speed = ptz->GetSubMenu(4);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetMenuItemID(1), drawtest::ID_SLOW);
    EXPECT_EQ(ptz->GetSubMenu(0), nullptr);
    // By the Win32 functions too; an id without a menu gives none.
    HMENU h = ::LoadMenu(nullptr, MAKEINTRESOURCE(drawtest::IDR_PTZ_MENU));
    ASSERT_NE(h, nullptr);
    EXPECT_NE(::GetSubMenu(h, 0), nullptr);
    EXPECT_TRUE(::DestroyMenu(h));
    CMenu none;
    EXPECT_FALSE(none.LoadMenu(drawtest::IDR_PTZ_MENU + 1));
    EXPECT_EQ(::LoadMenu(nullptr, MAKEINTRESOURCE(9)), nullptr);
}

// The panel's pattern: texts replaced and one item checked by position,
// then tracked at the corner of a button; the choice comes as WM_COMMAND.
class CMenuPanel : public CDialog {
public:
    CMenuPanel() : CDialog(drawtest::IDD_PANEL) {}
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        UINT id = LOWORD(wParam);
        if (id >= drawtest::ID_PRESET && id <= drawtest::ID_SLOW) {
            commands.push_back(id);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST_F(DrawingTest, PopupsAreChangedByPositionTrackedAndAnswered) {
    CMenuPanel dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, drawtest::IDD_PANEL));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(drawtest::IDR_PTZ_MENU));
    CMenu* ptz = menu.GetSubMenu(0);
    ASSERT_NE(ptz, nullptr);
    ASSERT_TRUE(ptz->ModifyMenu(0, MF_BYPOSITION | MF_STRING, drawtest::ID_PRESET, "预置点 1"));
    ptz->CheckMenuItem(2, MF_BYPOSITION | MF_UNCHECKED);
    ptz->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED);
    ptz->EnableMenuItem(drawtest::ID_STOP, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_EQ(TextAt(*ptz, 0), "预置点 1");
    EXPECT_EQ(ptz->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(ptz->GetMenuState(2, MF_BYPOSITION) & MF_CHECKED, 0u);
    // The picture of the menu as it pops up.
    const std::string png = uitest::ScreenshotFile("mfc_menu.png");
    ASSERT_TRUE(mfc::CUiDriver::MenuScreenshot(*ptz, png));
    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 40);
    EXPECT_GT(shot.height(), 60);
    // The user picks an item of the sub-menu: WM_COMMAND to the window.
    std::vector<std::string> seen;
    mfc::CControlsDriver::SetPopupMenuResponder([&](const CMenu& m) {
        for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
            seen.push_back(TextAt(m, i));
        }
        return UINT_PTR(drawtest::ID_FAST);
    });
    CRect button;
    dlg.GetDlgItem(805)->GetWindowRect(&button);
    ASSERT_TRUE(ptz->TrackPopupMenu(TPM_LEFTALIGN, button.left, button.bottom, &dlg));
    driver.PumpUntilIdle();
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{drawtest::ID_FAST}));
    EXPECT_EQ(seen.front(), "预置点 1");
    // With TPM_RETURNCMD the choice is the result and no command is sent;
    // a greyed item cannot be chosen.
    dlg.commands.clear();
    mfc::CControlsDriver::SetPopupMenuResponder(
        [](const CMenu&) { return UINT_PTR(drawtest::ID_PRESET); });
    EXPECT_EQ(ptz->TrackPopupMenu(TPM_RETURNCMD, button.left, button.bottom, &dlg),
              static_cast<BOOL>(drawtest::ID_PRESET));
    ptz->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(ptz->TrackPopupMenu(TPM_RETURNCMD, button.left, button.bottom, &dlg), 0);
    driver.PumpUntilIdle();
    EXPECT_TRUE(dlg.commands.empty());
    dlg.DestroyWindow();
}

TEST_F(DrawingTest, EachDriverStartsWithMenusDismissed) {
    // A responder left behind by an earlier driver does not answer for this one.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(drawtest::IDR_PTZ_MENU));
    {
        mfc::CUiDriver other;
        mfc::CControlsDriver::SetPopupMenuResponder(
            [](const CMenu&) { return UINT_PTR(drawtest::ID_FAST); });
    }
    mfc::CUiDriver fresh;
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
}

}  // namespace
