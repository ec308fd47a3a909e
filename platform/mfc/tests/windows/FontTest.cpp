// CFont's LOGFONT side: a control's font read as a LOGFONT, changed and set
// back (the result labels of a dialog grow this way).

#include <QWidget>

#include <cstring>

#include "platform/mfc/WindowSystem_p.h"
#include "platform/mfc/tests/UiTestSupport.h"

namespace {

class FontTest : public uitest::UiTest {};

TEST_F(FontTest, TheLogFontOfALabelMadeTallerAndBold) {
    CDialog dlg(102);
    ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    CWnd* label = dlg.GetDlgItem(1099);
    ASSERT_NE(label, nullptr);
    LOGFONT lf;
    ASSERT_EQ(label->GetFont()->GetLogFont(&lf), static_cast<int>(sizeof(LOGFONT)));
    // The template's 9 points at 96 dpi: 12 pixels of character height.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");

    lf.lfHeight = -13;
    lf.lfWeight = 700;
    CFont bigger;
    ASSERT_TRUE(bigger.CreateFontIndirect(&lf));
    label->SetFont(&bigger);
    QWidget* widget = mfc::FindRecord(label->m_hWnd)->widget;
    EXPECT_EQ(widget->font().pixelSize(), 13);
    EXPECT_TRUE(widget->font().bold());
    // What the window keeps reads back the same.
    LOGFONT back;
    label->GetFont()->GetLogFont(&back);
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_STREQ(back.lfFaceName, "MS Shell Dlg");
    dlg.DestroyWindow();
}

TEST_F(FontTest, FacesAreCutWithinTheirFieldAndNullsRefused) {
    CFont font;
    // 40 bytes of face: 31 fit before the terminator, and no character is split.
    std::string face = "A";
    for (int i = 0; i < 13; ++i) {
        face += "宋";  // three bytes each
    }
    font.CreateFont(-20, 0, 0, 0, 400, 1, 1, 0, 0, 0, 0, 0, 0, face.c_str());
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(std::string(lf.lfFaceName), face.substr(0, 1 + 10 * 3));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    // A face that fills the field without a terminator.
    std::memset(lf.lfFaceName, 'x', LF_FACESIZE);
    CFont full;
    ASSERT_TRUE(full.CreateFontIndirect(&lf));
    EXPECT_EQ(full.Face(), std::string(LF_FACESIZE, 'x'));
    EXPECT_EQ(full.PixelHeight(), 20);
    EXPECT_FALSE(full.CreateFontIndirect(nullptr));
    EXPECT_EQ(full.GetLogFont(nullptr), 0);
}

}  // namespace
