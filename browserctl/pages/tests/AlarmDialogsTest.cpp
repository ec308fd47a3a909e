// The PTZ linkage dialog headless: rows by channel count, the kinds and
// numbers in and out, the number limits while typing, Cancel, the layout.

#include <gtest/gtest.h>

#include <string>

#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pages::alarm::SDK_PTZ_BLOCK;
using pagestest::FakePageControl;

class PtzDialogTest : public pagestest::PagesUiTest {
protected:
    void Prepare(CDlgYuntaiPeizhi& dlg, int channels, int digital) {
        dlg.m_control = &control;
        dlg.m_deviceInfo[52] = static_cast<uint8_t>(channels);
        dlg.m_digitalChannels = digital;
    }
    static int Top(CWnd& d, int id) { return Rect(d, id).top; }
    static int Bottom(CWnd& d, int id) { return Rect(d, id).bottom; }
    static CRect Rect(CWnd& d, int id) {
        CRect rect;
        mfc::CUiDriver::Item(d, id)->GetWindowRect(&rect);
        d.ScreenToClient(&rect);
        return rect;
    }

    FakePageControl control;
};

TEST_F(PtzDialogTest, ShowsOneRowPerChannelUpToSixteenWithTheBlockAsGiven) {
    CDlgYuntaiPeizhi dlg;
    Prepare(dlg, 12, 8);  // 20 channels
    dlg.m_ptz.links[0] = {1, 12};
    dlg.m_ptz.links[1] = {5, 77};  // an unknown kind
    dlg.m_ptz.links[2] = {3, 255};
    dlg.m_ptz.links[3] = {0, 9};
    dlg.m_ptz.links[15] = {2, 4};
    INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "T545");  // ytpzWnd
        EXPECT_EQ(Text(d, 441), "T955");   // str_SHIJIANLEIXING
        for (int row = 0; row < CDlgYuntaiPeizhi::kRows; ++row) {
            bool shown = row < 16;
            EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CDlgYuntaiPeizhi::ComboId(row)), shown) << row;
            EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CDlgYuntaiPeizhi::EditId(row)), shown) << row;
            EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CDlgYuntaiPeizhi::LabelId(row)), shown) << row;
        }
        struct Row {
            int row, selection;
            std::string number;
            bool enabled;
        } rows[] = {{0, 1, "12", true},
                    {1, 0, "0", false},
                    {2, 3, "255", true},
                    {3, 0, "0", false},
                    {15, 2, "4", true}};
        for (const Row& r : rows) {
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, CDlgYuntaiPeizhi::ComboId(r.row)),
                      r.selection)
                << r.row;
            EXPECT_EQ(Text(d, CDlgYuntaiPeizhi::EditId(r.row)), r.number) << r.row;
            EXPECT_EQ(mfc::CUiDriver::IsEnabled(d, CDlgYuntaiPeizhi::EditId(r.row)), r.enabled)
                << r.row;
        }
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_ptz.links[1].kind, 0);  // kind 5 comes back as {0, 0}
    EXPECT_EQ(dlg.m_ptz.links[1].number, 0);
    EXPECT_EQ(dlg.m_ptz.links[3].number, 0);
    EXPECT_EQ(dlg.m_ptz.links[15].kind, 2);
}

TEST_F(PtzDialogTest, NumbersStayInsideZeroTo255WhileTypingAndOkStoresThem) {
    CDlgYuntaiPeizhi dlg;
    Prepare(dlg, 4, 0);
    dlg.m_ptz.links[0] = {1, 1};
    dlg.m_ptz.links[1] = {2, 1};
    dlg.m_ptz.links[2] = {1, 1};
    dlg.m_ptz.links[10] = {3, 99};  // beyond the channels: left as given
    driver.RunModal(dlg, [&](CDialog& d) {
        struct Typed {
            int row;
            std::string keys, shown;
        } typed[] = {{0, "300", "255"}, {1, "007", "7"}, {2, "0", "0"}};
        for (const Typed& t : typed) {
            int edit = CDlgYuntaiPeizhi::EditId(t.row);
            d.SetDlgItemText(edit, "");
            driver.Type(d, edit, t.keys);
            EXPECT_EQ(Text(d, edit), t.shown) << t.keys;
        }
        // A row whose kind is switched to none stores 0 whatever its edit shows.
        driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(2), 0);
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgYuntaiPeizhi::EditId(2)));
        driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(3), 3);
        EXPECT_TRUE(mfc::CUiDriver::IsEnabled(d, CDlgYuntaiPeizhi::EditId(3)));
        d.SetDlgItemText(CDlgYuntaiPeizhi::EditId(3), "");
        driver.Type(d, CDlgYuntaiPeizhi::EditId(3), "42");
        driver.Click(d, IDOK);
    });
    struct Link {
        int row, kind, number;
    } expected[] = {{0, 1, 255}, {1, 2, 7}, {2, 0, 0}, {3, 3, 42}, {10, 3, 99}};
    for (const Link& e : expected) {
        EXPECT_EQ(dlg.m_ptz.links[e.row].kind, e.kind) << e.row;
        EXPECT_EQ(dlg.m_ptz.links[e.row].number, e.number) << e.row;
    }
}

TEST_F(PtzDialogTest, CancelLeavesTheBlock) {
    CDlgYuntaiPeizhi dlg;
    Prepare(dlg, 2, 0);
    dlg.m_ptz.links[0] = {1, 5};
    driver.RunModal(dlg, [&](CDialog& d) {
        driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(0), 0);
        driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.m_ptz.links[0].kind, 1);
    EXPECT_EQ(dlg.m_ptz.links[0].number, 5);
}

TEST_F(PtzDialogTest, ButtonsSitTenPixelsBelowTheLastRowAndTheDialogFitsThem) {
    // Real Chinese texts for the picture.
    const tagBuiltinLangRecord* records = BuiltinLangRecords();
    for (int i = 0; i < kBuiltinLangRecordCount; ++i) {
        control.texts[records[i].id] = records[i].text;
    }
    struct Case {
        int channels, digital;
        int lastRow;  // -1: the header row
        const char* picture;
    } cases[] = {{0, 0, -1, nullptr}, {3, 0, 2, "ptz-linkage-3"}, {16, 4, 15, "ptz-linkage-20"}};
    for (const Case& c : cases) {
        CDlgYuntaiPeizhi dlg;
        Prepare(dlg, c.channels, c.digital);
        dlg.m_ptz.links[1] = {1, 3};
        driver.RunModal(dlg, [&](CDialog& d) {
            int above =
                c.lastRow < 0 ? Bottom(d, 441) : Bottom(d, CDlgYuntaiPeizhi::ComboId(c.lastRow));
            EXPECT_EQ(Top(d, IDOK), above + 10) << c.channels;
            EXPECT_EQ(Top(d, IDCANCEL), above + 10) << c.channels;
            CRect client;
            d.GetClientRect(&client);
            EXPECT_EQ(client.bottom, Bottom(d, IDOK) + 10) << c.channels;
            if (c.picture != nullptr) {
                Screenshot(d, c.picture);
            }
            d.EndDialog(IDCANCEL);
        });
    }
}

}  // namespace
