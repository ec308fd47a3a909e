// The video-analysis event list (dialog 425) by posted messages, as the
// device engine posts them: rows, counters, the state lamps of the shown
// channel, Clear, and the blocks freed by the window (ASan sees a leak).

#include <string>

#include <QImage>

#include "browserctl/core/CDlgSUVAInfo.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using S = CDlgSUVAInfo;

class SuvaInfoTest : public pagestest::PagesUiTest {
protected:
    void SetUp() override {
        PagesUiTest::SetUp();
        m_dialog.m_channelCount = 40;  // clamped to 32
        ASSERT_TRUE(m_dialog.Create(S::IDD, nullptr));
        m_dialog.ShowWindow(SW_HIDE);
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        PagesUiTest::TearDown();
    }
    void Post(int channel, uint32_t first, uint32_t second) {
        auto* words = new int32_t[5]{0, static_cast<int32_t>(first), static_cast<int32_t>(second),
                                     7, channel};
        ASSERT_TRUE(PostMessage(m_dialog.GetSafeHwnd(), WM_SDK_NOTIFY, static_cast<WPARAM>(channel),
                                reinterpret_cast<LPARAM>(words)));
        driver.PumpUntilIdle();
    }
    CListCtrl& List() { return *static_cast<CListCtrl*>(m_dialog.GetDlgItem(S::kList)); }
    std::string Cell(int row, int column) { return List().GetItemText(row, column).str(); }
    // The lamp's colour in a picture of the window.
    COLORREF Lamp(int id, const char* picture) {
        Screenshot(m_dialog, picture);
        QImage shot(
            QString::fromStdString(std::string(PAGES_SCREENSHOT_DIR) + "/" + picture + ".png"));
        CRect r;
        m_dialog.GetDlgItem(id)->GetWindowRect(&r);
        m_dialog.ScreenToClient(&r);
        const QColor c = shot.pixelColor(r.CenterPoint().x, r.CenterPoint().y);
        return RGB(c.red(), c.green(), c.blue());
    }
    S m_dialog;
};

TEST_F(SuvaInfoTest, EventsAddRowsCountersAndLamps) {
    auto* combo = static_cast<CComboBox*>(m_dialog.GetDlgItem(S::kChannelCombo));
    EXPECT_EQ(combo->GetCount(), 32);
    CString item;
    combo->GetLBText(1, item);
    EXPECT_EQ(item.str(), "strTongdao02");
    EXPECT_EQ(Text(m_dialog, S::kCount), "0");
    EXPECT_FALSE(m_dialog.IsWindowVisible());

    Post(40, 0x8, 0);  // channel outside 0..31: ignored
    Post(0, 0, 0);     // no bit: ignored
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    EXPECT_EQ(List().GetItemCount(), 0);

    // Focus lost on channel 1 (bit 17 of the first mask): "Ready", lamp red.
    Post(0, 1u << 17, 0);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(0, 2).size(), 19u);  // yyyy-mm-dd hh:mm:ss
    EXPECT_EQ(Cell(0, 3), "TFLOST");
    EXPECT_EQ(Cell(0, 4), "Ready");
    EXPECT_EQ(Cell(0, 5), "--");
    EXPECT_EQ(Lamp(S::kFocusLamp, "suva-list-focus-lost"), S::kRed);
    EXPECT_EQ(Lamp(S::kShakeLamp, "suva-list-focus-lost"), S::kGreen);

    // Alarm input 4 (bit 3 of the second mask) twice, and bit 15 (not in the total).
    Post(0, 0, 1u << 3);
    Post(0, 0, (1u << 3) | (1u << 17));  // the lowest bit wins
    Post(0, 0, 1u << 15);
    EXPECT_EQ(Cell(1, 3), "R/LAlarm[4]");
    EXPECT_EQ(Cell(1, 4), "alaStop");
    EXPECT_EQ(Cell(2, 5), "2");
    EXPECT_EQ(m_dialog.Counter(0, 3), 2);
    EXPECT_EQ(m_dialog.Counter(0, 15), 1);
    EXPECT_EQ(Text(m_dialog, S::kCount), "2");
    // A first-mask alarm input shows but does not count.
    Post(0, 1u << 3, 0);
    EXPECT_EQ(Cell(4, 4), "Ready");
    EXPECT_EQ(Cell(4, 5), "2");

    // The same state bit in the second mask: the lamp turns green, "alaStop".
    Post(0, 0, 1u << 17);
    EXPECT_EQ(Cell(5, 3), "TFLOST");
    EXPECT_EQ(Cell(5, 4), "alaStop");
    EXPECT_EQ(Lamp(S::kFocusLamp, "suva-list"), S::kGreen);

    // Another channel's events leave the shown count; choosing it shows its own.
    Post(5, 0, 1u << 0);
    EXPECT_EQ(Text(m_dialog, S::kCount), "2");
    driver.SelectCombo(m_dialog, S::kChannelCombo, 5);
    EXPECT_EQ(Text(m_dialog, S::kCount), "1");

    EXPECT_TRUE(driver.Click(m_dialog, S::kClear));
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Text(m_dialog, S::kCount), "0");
    EXPECT_EQ(m_dialog.Counter(0, 3), 0);

    // Cancel (Escape) hides the window; the next event shows it again.
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    Post(2, 1u << 19, 0);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    EXPECT_EQ(Cell(0, 3), "TDARK");
}

}  // namespace
