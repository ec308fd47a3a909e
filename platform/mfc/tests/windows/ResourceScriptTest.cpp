#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) {
        mfc::ResourceScript s;
        std::string error;
        EXPECT_FALSE(mfc::ParseResourceScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
