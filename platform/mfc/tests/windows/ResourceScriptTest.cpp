#include <gtest/gtest.h>

#include "platform/mfc/CMenu.h"
#include "platform/mfc/CResourceScript.h"
#include "platform/mfc/WinUser.h"

namespace {

TEST(ResourceScriptTest, ParsesDialogsStringsAndIcons) {
    const char* text =
        "// sample\nSTRINGTABLE\nBEGIN\n 101 \"关于 \"\"Q\"\" \\t(&A)\"\nEND\nICON 128 \"a.png\"\n"
        "DIALOG 102 0 0 330 200\nCAPTION \"产测工具\"\nFONT 9 \"MS Shell Dlg\"\n"
        "STYLE WS_POPUP | WS_CAPTION | 0x10\nBEGIN\n"
        "  CONTROL 1002, Button, \"搜索\", 250, 6, 35, 14, BS_DEFPUSHBUTTON | WS_TABSTOP\n"
        "  CONTROL IDC_STATIC Static \"x\" 1 2 3 4 SS_NOTIFY | NOT WS_VISIBLE EXSTYLE "
        "WS_EX_CLIENTEDGE\n"
        "END\n";
    mfc::ResourceScript s;
    std::string error;
    ASSERT_TRUE(mfc::ParseResourceScript(text, s, error)) << error;
    EXPECT_EQ(s.strings[101], "关于 \"Q\" \t(&A)");
    EXPECT_EQ(s.icons[128], "a.png");
    ASSERT_EQ(s.dialogs.size(), 1u);
    const auto& d = s.dialogs[0];
    EXPECT_EQ(d.id, 102u);
    EXPECT_EQ(d.caption, "产测工具");
    EXPECT_EQ(d.cx, 330);
    EXPECT_EQ(d.style, WS_POPUP | WS_CAPTION | 0x10);
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].id, 1002);
    EXPECT_EQ(d.controls[0].className, "Button");
    EXPECT_EQ(d.controls[0].style, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(d.controls[1].id, -1);
    EXPECT_EQ(d.controls[1].style, WS_CHILD | SS_NOTIFY);
    EXPECT_EQ(d.controls[1].exStyle, WS_EX_CLIENTEDGE);
}

TEST(ResourceScriptTest, NamesFromAHeaderMenusAndPictures) {
    const char* text = R"(#include "resource.h"
#include "resource.h"
#include "resource.h"
/* ids by name, as the C++ code has them */
#define IDC_LOCAL 1500
#define IDC_ALIAS IDC_LOCAL
#define TITLE "not an id"
ICON IDI_APP "app.png"
BITMAP IDB_LOGO "logo.bmp"
DIALOG IDD_MAIN 0 0 100 50
BEGIN
    CONTROL IDC_ALIAS Button "x" 1 2 3 4
    CONTROL IDC_STATIC Static IDI_APP 5 5 32 32 SS_ICON
    CONTROL 1501 Static 200 5 5 32 32 SS_BITMAP
END
MENU IDR_MAIN
BEGIN
    POPUP "Fluency"
    BEGIN
        MENUITEM "流畅等级高" 32782
        MENUITEM SEPARATOR
        MENUITEM "x" 32770 GRAYED | CHECKED
        POPUP "Sub"
        BEGIN
            MENUITEM "y" IDC_LOCAL
        END
    END
    POPUP "Talk"
    BEGIN
        MENUITEM "G711A" 32783
    END
END
)";
    mfc::IncludeReader reader = [](const std::string& name) -> std::optional<std::string> {
        if (name != "resource.h") {
            return std::nullopt;
        }
        // It includes itself, as a careless header may: read once.
        return std::string(
            "#pragma once\n#include \"resource.h\"\n#define IDI_APP 128 // the icon\n#define "
            "IDB_LOGO (200)\n"
            "#define IDD_MAIN 102\n#define IDR_MAIN 264\n");
    };
    mfc::ResourceScript s;
    std::string error;
    ASSERT_TRUE(mfc::ParseResourceScript(text, reader, s, error)) << error;
    EXPECT_EQ(s.symbols.at("IDC_ALIAS"), 1500);
    EXPECT_EQ(s.symbols.at("IDB_LOGO"), 200);
    EXPECT_EQ(s.symbols.count("TITLE"), 0u);
    EXPECT_EQ(s.icons.at(128), "app.png");
    EXPECT_EQ(s.bitmaps.at(200), "logo.bmp");
    ASSERT_EQ(s.dialogs.size(), 1u);
    EXPECT_EQ(s.dialogs[0].id, 102u);
    ASSERT_EQ(s.dialogs[0].controls.size(), 3u);
    EXPECT_EQ(s.dialogs[0].controls[0].id, 1500);
    EXPECT_EQ(s.dialogs[0].controls[1].text, "128");  // the picture's id
    EXPECT_EQ(s.dialogs[0].controls[2].text, "200");
    ASSERT_EQ(s.menus.count(264), 1u);
    const mfc::MenuTemplate& menu = s.menus.at(264);
    ASSERT_EQ(menu.items.size(), 2u);
    const mfc::MenuTemplate& fluency = menu.items[0];
    EXPECT_EQ(fluency.text, "Fluency");
    EXPECT_NE(fluency.flags & MF_POPUP, 0u);
    ASSERT_EQ(fluency.items.size(), 4u);
    EXPECT_EQ(fluency.items[0].id, 32782u);
    EXPECT_EQ(fluency.items[0].text, "流畅等级高");
    EXPECT_NE(fluency.items[1].flags & MF_SEPARATOR, 0u);
    EXPECT_EQ(fluency.items[2].flags & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    ASSERT_EQ(fluency.items[3].items.size(), 1u);
    EXPECT_EQ(fluency.items[3].items[0].id, 1500u);
    EXPECT_EQ(menu.items[1].items[0].text, "G711A");
}

TEST(ResourceScriptTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"DIALOG 1 0 0 10 10\nBEGIN\nCONTROL 5 Edit \"x\" 1 2 3\nEND\n", "line 4: expected height"},
        {"DIALOG 1 0 0 10 10\nSTYLE WS_BOGUS\nBEGIN\nEND\n", "line 2: unknown style WS_BOGUS"},
        {"STRINGTABLE\nBEGIN\n1 \"open\nEND\n", "line 3: unterminated string"},
        {"DIALOG 70000 0 0 1 1\nBEGIN\nEND\n", "line 1: expected resource id 0..65535"},
        {"DIALOG 1 0 0 1 1\nBEGIN\nCONTROL 99999999999 Edit \"\" 0 0 1 1\nEND\n",
         "line 3: number out of range"},
        {"WHAT\n", "line 1: expected STRINGTABLE, ICON, BITMAP, MENU or DIALOG"},
        {"DIALOG 1 0 0 1 1\nBEGIN\n", "line 3: expected CONTROL or END"},
        {"DIALOG 1 0 0 -5 1\nBEGIN\nEND\n", "line 1: expected width"},
        {"ICON 1 \"a\" @", "line 1: unexpected character '@'"},
        {"#include \"resource.h\"\n", "line 1: cannot read #include \"resource.h\""},
        {"#include resource.h\n", "line 1: expected #include \"file\""},
        {"#define 9X 1\n", "line 1: bad #define"},
        {"ICON IDI_NONE \"a.png\"\n", "line 1: expected resource id"},
        {"\n/* never closed\nICON 1 \"a\"\n", "line 2: unterminated comment"},
        {"MENU 1\nBEGIN\nMENUITEM \"x\"\nEND\n", "line 4: expected menu id"},
        {"MENU 1\nBEGIN\nPOPUP \"x\"\nBEGIN\n", "line 5: expected POPUP, MENUITEM or END"},
        {"MENU 1\nBEGIN\nMENUITEM \"x\" 5 BOLD\nEND\n", "line 3: unknown menu flag BOLD"},
    };
    for (const auto& c : cases) {
        mfc::ResourceScript s;
        std::string error;
        EXPECT_FALSE(mfc::ParseResourceScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
