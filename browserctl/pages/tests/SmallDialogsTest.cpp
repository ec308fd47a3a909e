// The copy-to-channels dialog in its numbering modes with the all-channels
// button, and the about, text, note and progress boxes.

#include <QImage>

#include <string>
#include <vector>

#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgCtlAbout.h"
#include "browserctl/pages/frame/CDlgInfo.h"
#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/frame/CDlgProcess.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pagestest::FakePageControl;

constexpr int kFirst = CDlgChanSel::kFirstBoxId;

class SmallDialogsTest : public pagestest::PagesUiTest {
protected:
    // Runs the copy dialog with script, which sees the open dialog.
    void RunChanSel(CDlgChanSel& dlg, const std::function<void(CDialog&)>& script) {
        dlg.m_control = &control;
        driver.RunModal(dlg, [&](CDialog& d) {
            script(d);
            d.EndDialog(IDOK);
        });
    }
    std::vector<int> Visible(CDialog& d) {
        std::vector<int> out;
        for (int i = 0; i < CDlgChanSel::kBoxes; ++i) {
            if (mfc::CUiDriver::IsVisible(d, kFirst + i)) {
                out.push_back(i);
            }
        }
        return out;
    }
    std::vector<int> Range(int first, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(first + i);
        }
        return out;
    }

    FakePageControl control;
};

TEST_F(SmallDialogsTest, ChanSelLocksTheOwnChannel) {
    CDlgChanSel dlg;
    dlg.m_channelCount = 8;
    dlg.m_ownChannel = 2;
    RunChanSel(dlg, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "T538");
        EXPECT_EQ(Text(d, CDlgChanSel::kAllChannelsId), "T539");
        EXPECT_EQ(Text(d, IDOK), "T100");
        EXPECT_EQ(Text(d, IDCANCEL), "T101");
        EXPECT_EQ(Visible(d), Range(0, 8));
        EXPECT_EQ(Text(d, kFirst + 31), "32");
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, kFirst + 2));
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, kFirst + 2), 1);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kFirst + 2, BN_CLICKED), 0);  // the own box: nothing
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, kFirst + 2), 1);
        driver.Click(d, kFirst + 5);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, kFirst + 5), 1);
        driver.Click(d, kFirst + 6);
        driver.Click(d, kFirst + 6);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, kFirst + 6), 0);
    });
    std::vector<int> checked;
    for (int i = 0; i < CDlgChanSel::kBoxes; ++i) {
        if (dlg.m_checked[i]) {
            checked.push_back(i);
        }
    }
    EXPECT_EQ(checked, (std::vector<int>{2, 5}));
}

TEST_F(SmallDialogsTest, AllChannelsChecksHiddenBoxesAndTogglesBack) {
    CDlgChanSel dlg;
    dlg.m_channelCount = 4;
    dlg.m_ownChannel = 0;
    RunChanSel(dlg, [&](CDialog& d) {
        for (int i = 1; i < 4; ++i) {
            driver.Click(d, kFirst + i);  // every visible box checked, the hidden ones not
        }
        driver.Click(d, CDlgChanSel::kAllChannelsId);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgChanSel::kAllChannelsId), 1);
        for (int i = 0; i < CDlgChanSel::kBoxes; ++i) {
            EXPECT_EQ(dlg.m_checked[i], 1) << i;
        }
        driver.Click(d, CDlgChanSel::kAllChannelsId);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgChanSel::kAllChannelsId), 0);
        for (int i = 0; i < CDlgChanSel::kBoxes; ++i) {
            EXPECT_EQ(dlg.m_checked[i], i == 0 ? 1 : 0) << i;
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, kFirst + i), i == 0 ? 1 : 0) << i;
        }
    });
}

TEST_F(SmallDialogsTest, ChanSelNumberingModes) {
    struct Case {
        const char* name;
        int mode, subMode, count, total, own;
        std::vector<int> visible;
        std::vector<std::string> labels;  // of the first boxes
        std::vector<int> checked;
    };
    const Case cases[] = {
        {"more than 32 channels", 0, 0, 40, 0, 1, Range(0, 32), {"1", "2"}, {1}},
        {"a negative count", 0, 0, -3, 0, 0, {}, {"1"}, {0}},
        {"total boxes", 2, 0, 8, 20, 3, Range(0, 20), {"1", "2"}, {3}},
        {"the last channels of the total",
         1,
         1,
         4,
         12,
         0,
         Range(0, 4),
         {"9", "10", "11", "12"},
         {0}},
        {"the channels after the count",
         1,
         0,
         4,
         12,
         1,
         Range(0, 4),
         {"5", "6", "7", "8", "9", "10", "11", "12"},
         {1}},
        {"an own channel outside the boxes locks nothing", 0, 0, 4, 0, 40, Range(0, 4), {"1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgChanSel dlg;
        dlg.m_mode = c.mode;
        dlg.m_subMode = c.subMode;
        dlg.m_channelCount = c.count;
        dlg.m_total = c.total;
        dlg.m_ownChannel = c.own;
        RunChanSel(dlg, [&](CDialog& d) {
            EXPECT_EQ(Visible(d), c.visible);
            for (size_t i = 0; i < c.labels.size(); ++i) {
                EXPECT_EQ(Text(d, kFirst + static_cast<int>(i)), c.labels[i]) << i;
            }
        });
        std::vector<int> checked;
        for (int i = 0; i < CDlgChanSel::kBoxes; ++i) {
            if (dlg.m_checked[i]) {
                checked.push_back(i);
            }
        }
        EXPECT_EQ(checked, c.checked);
    }
}

TEST_F(SmallDialogsTest, AboutBoxShowsTheThreeVersions) {
    CDlgCtlAbout about;
    about.m_control = &control;
    driver.RunModal(about, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "T252");
        EXPECT_EQ(Text(d, 655), "T253");
        EXPECT_EQ(Text(d, 657), "T253");
        EXPECT_EQ(Text(d, 1311), "T254");
        EXPECT_EQ(Text(d, IDOK), "T100");
        EXPECT_EQ(Text(d, CDlgCtlAbout::kPluginVersionId), CDlgCtlAbout::PluginVersion().str());
        EXPECT_FALSE(Text(d, CDlgCtlAbout::kPluginVersionId).empty());
        EXPECT_EQ(Text(d, CDlgCtlAbout::kSdkVersionId), "2.1.12.35");
        EXPECT_EQ(Text(d, CDlgCtlAbout::kPlayerVersionId), "1.2.3.4");
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, IDCANCEL));
        Screenshot(d, "about_box");
        d.EndDialog(IDOK);
    });
    control.versionsAnswer = false;
    driver.RunModal(about, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgCtlAbout::kSdkVersionId), "");
        EXPECT_EQ(Text(d, CDlgCtlAbout::kPlayerVersionId), "");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(CDlgCtlAbout::FormatLibraryVersion(0xFF000102u).str(), "255.0.1.2");
}

TEST_F(SmallDialogsTest, TextBoxShowsItsTextWithTheCaretAtTheStart) {
    CDlgInfo info;
    info.m_text = "第一行\r\nsecond line";
    driver.RunModal(info, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgInfo::kTextId), "第一行\r\nsecond line");
        auto selection = static_cast<DWORD>(d.SendDlgItemMessage(CDlgInfo::kTextId, EM_GETSEL));
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), 0);
        Screenshot(d, "text_box");
        d.EndDialog(IDOK);
    });
}

TEST_F(SmallDialogsTest, NoteBoxIsGreyWithItsTextOnATransparentBackground) {
    CDlgNote note;
    note.m_text = "正在测试坏点，请稍候";
    driver.RunModal(note, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgNote::kTextId), "正在测试坏点，请稍候");
        std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/note_box.png";
        ASSERT_TRUE(mfc::CUiDriver::Screenshot(d, png));
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        for (QPoint at : {QPoint(3, 3), QPoint(picture.width() - 4, picture.height() / 2)}) {
            QColor c = picture.pixelColor(at);
            EXPECT_EQ(c.red(), 220);
            EXPECT_EQ(c.green(), 220);
            EXPECT_EQ(c.blue(), 220);
        }
        d.EndDialog(IDOK);
    });
}

TEST_F(SmallDialogsTest, ProgressPopupTranslatesItselfAndSetsItsRange) {
    CDlgProcess popup;
    popup.m_control = &control;
    control.keys["进度"] = "Progress";
    driver.RunModal(popup, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "Progress");
        int lower = -1, upper = -1;
        popup.m_progress.GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 100);
        popup.m_progress.SetPos(40);
        EXPECT_EQ(popup.m_progress.GetPos(), 40);
        Screenshot(d, "progress_popup");
        d.SendMessage(WM_CLOSE);
    });
}

}  // namespace
