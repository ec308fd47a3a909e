// The watermark region page (page 73): the channels the ability offers, the
// rectangles of command 421 shown in editor pixels over a snapshot, drawn,
// moved, cleared and saved (exact records), an untouched save writing back
// the bytes read, maxima of 0 and above 8, a failed reading, and the same
// page against devsim's watermark profile.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgCfgWaterMark.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using Page = CDlgCfgWaterMark;
using ORLEX::Bytes::loadLE32;
using ORLEX::Bytes::storeLE16;
using ORLEX::Bytes::storeLE32;

constexpr int kChannels = 4;

size_t RectAt(int ch, int k) {
    return static_cast<size_t>(ch) * Page::kEntryBytes + 4 + static_cast<size_t>(k) * 32;
}

void SetRect(std::vector<uint8_t>& r, int ch, int k, int l, int t, int rt, int b) {
    const size_t at = RectAt(ch, k);
    storeLE32(&r[at + 8], static_cast<uint32_t>(l));
    storeLE32(&r[at + 12], static_cast<uint32_t>(t));
    storeLE32(&r[at + 16], static_cast<uint32_t>(rt));
    storeLE32(&r[at + 20], static_cast<uint32_t>(b));
    storeLE32(&r[at + 28], 1);
}

void SetCount(std::vector<uint8_t>& r, int ch, int n) {
    storeLE16(&r[static_cast<size_t>(ch) * Page::kEntryBytes + 2], static_cast<uint16_t>(n));
}

// The records of devsim's watermark profile, for the memory device.
std::vector<uint8_t> Regions() {
    std::vector<uint8_t> r(kChannels * Page::kEntryBytes, 0);
    storeLE16(&r[0], 0x5A5A);
    SetCount(r, 0, 2);
    storeLE32(&r[4], 0x11111111);
    storeLE32(&r[8], 0x22222222);
    SetRect(r, 0, 0, 1000, 500, 3000, 2000);
    storeLE32(&r[28], 0x33333333);
    SetRect(r, 0, 1, 5000, 4000, 8175, 8124);
    SetCount(r, 1, 1);
    SetRect(r, 1, 0, 200, 300, 1500, 1300);
    storeLE16(&r[2 * Page::kEntryBytes], 0x7777);
    SetCount(r, 2, 1);
    storeLE32(&r[RectAt(2, 0)], 0x44444444);
    SetRect(r, 2, 0, 100, 100, 900, 900);
    return r;
}

std::vector<uint8_t> Ability(uint32_t mask, std::vector<uint8_t> maxima) {
    std::vector<uint8_t> a(Page::kAbilityBytes, 0);
    storeLE32(a.data(), mask);
    std::memcpy(a.data() + 16, maxima.data(), maxima.size());
    return a;
}

PageCase WaterMarkCase(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = Page::kPageId;
    c.channels = kChannels;
    c.seed = [](HarnessDevice& d) {
        d.SeedRecord(Page::kCommand, -1, Regions());
        d.SeedAbility(Page::kAbility, Ability(0xB, {4, 12, 6, 0}));
    };
    return c;
}

std::vector<CRect> EditorRects(CWnd& page) {
    CRectSetCtrl& editor = static_cast<Page&>(page).Editor();
    std::vector<CRect> out;
    for (int s = 0; s < editor.Capacity(); ++s) {
        CRect r;
        if (editor.RectAt(s, r)) {
            out.push_back(r);
        }
    }
    return out;
}

class WaterMarkPageTest : public PageHarnessTest {
protected:
    std::unique_ptr<HarnessDevice> Device() {
        auto device = MakeMemoryDevice();
        auto* fake = dynamic_cast<FakePageControl*>(&device->Control());
        EXPECT_NE(fake, nullptr);
        if (fake) {
            fake->picture = QuarterBitmap(352, 288);
        }
        return device;
    }
};

TEST_F(WaterMarkPageTest, UntouchedRectanglesGoBackAsRead) {
    PageCase c = WaterMarkCase("shown in pixels, saved without drift");
    // Channel 3 has no ability bit.
    c.shown = {ExpectText(Page::kChannelList, "strTongdao01"), ExpectEnabled(Page::kSave, true)};
    c.inspect = [](CWnd& page) {
        auto& p = static_cast<Page&>(page);
        CRect client;
        p.Editor().GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 352, 349));
        auto* list = static_cast<CComboBox*>(page.GetDlgItem(Page::kChannelList));
        ASSERT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetItemData(2), 3u);
        EXPECT_EQ(p.ChannelInEditor(), 0);
        EXPECT_TRUE(p.Editor().HasBackgroundPicture());
        // x = 352 / 8175; the bottom 8124 is cut at the editor's 349.
        const std::vector<CRect> shown = EditorRects(page);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], CRect(43, 21, 129, 86));
        EXPECT_EQ(shown[1].TopLeft(), CPoint(215, 172));
        EXPECT_GE(shown[1].right, 351);
        EXPECT_LE(shown[1].right, 352);
        EXPECT_EQ(shown[1].bottom, 349);
        EXPECT_EQ(p.Editor().Capacity(), 4);
    };
    c.screenshot = "watermark_page";
    // Looking at every channel changes nothing either.
    c.edits = {SelectItem(Page::kChannelList, 1), SelectItem(Page::kChannelList, 2),
               SelectItem(Page::kChannelList, 0)};
    c.saveButton = Page::kSave;
    c.writes = {{Page::kCommand, -1, {}}};
    c.boxes = {"Save|SaveSucess|0"};
    auto device = Device();
    Run(c, *device);
}

TEST_F(WaterMarkPageTest, DrawnMovedAndClearedRectanglesAreSaved) {
    PageCase c = WaterMarkCase("a new rectangle, one moved to the bottom, a channel cleared");
    c.withPage = [this](CWnd& page) {
        auto& p = static_cast<Page&>(page);
        // Channel 2: cleared.
        ASSERT_TRUE(driver.SelectCombo(page, Page::kChannelList, 1));
        EXPECT_EQ(EditorRects(page).size(), 1u);
        ASSERT_TRUE(driver.Click(page, Page::kClear));
        EXPECT_TRUE(EditorRects(page).empty());
        // Channel 4: maximum 0, no rectangle is taken.
        ASSERT_TRUE(driver.SelectCombo(page, Page::kChannelList, 2));
        driver.ClickAt(p.Editor(), CPoint(100, 100));
        EXPECT_TRUE(EditorRects(page).empty());
        // Channel 1: a click adds 35 x 34, the first rectangle moved down to the edge
        // (the confined cursor stops on the last pixel row: one short of it).
        ASSERT_TRUE(driver.SelectCombo(page, Page::kChannelList, 0));
        driver.ClickAt(p.Editor(), CPoint(20, 250));
        driver.Drag(p.Editor(), CPoint(80, 50), CPoint(80, 500));
        const std::vector<CRect> drawn = EditorRects(page);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[0], CRect(43, 283, 129, 348));
        EXPECT_EQ(drawn[2], CRect(20, 250, 55, 284));
        // A fourth one is deleted again by the button.
        driver.ClickAt(p.Editor(), CPoint(150, 30));
        EXPECT_EQ(EditorRects(page).size(), 4u);
        ASSERT_TRUE(driver.Click(page, Page::kDelete));
        EXPECT_EQ(EditorRects(page).size(), 3u);
        Screenshot(page, "watermark_page_drawn");
    };
    std::vector<uint8_t> expected = Regions();
    SetCount(expected, 0, 3);
    SetRect(expected, 0, 0, 1000, 6572, 3000, 8082);  // left and right untouched
    SetRect(expected, 0, 2, 464, 5806, 1277, 6595);
    SetCount(expected, 1, 0);
    std::memset(&expected[RectAt(1, 0)], 0, 32);
    c.saveButton = Page::kSave;
    c.writes = {{Page::kCommand, -1, Diff(Regions(), expected)}};
    c.boxes = {"Save|SaveSucess|0"};
    c.check = [expected](HarnessDevice& d) {
        const std::vector<uint8_t> stored = d.Stored(Page::kCommand, -1);
        EXPECT_EQ(Diff(stored, expected), std::vector<int>{});
        EXPECT_LE(loadLE32(&stored[RectAt(0, 0) + 20]), 8124u);
    };
    auto device = Device();
    Run(c, *device);
}

TEST_F(WaterMarkPageTest, MaximaAboveEightAndAFailedReading) {
    {
        PageCase c = WaterMarkCase("a maximum of 12 counts as 8");
        c.seed = [](HarnessDevice& d) {
            std::vector<uint8_t> r = Regions();
            SetCount(r, 0, 10);  // beyond the eight records: eight are shown
            for (int k = 2; k < 8; ++k) {
                SetRect(r, 0, k, 100 * k, 100, 100 * k + 80, 200);
            }
            d.SeedRecord(Page::kCommand, -1, r);
            d.SeedAbility(Page::kAbility, Ability(0x1, {12}));
        };
        c.inspect = [](CWnd& page) {
            auto& p = static_cast<Page&>(page);
            EXPECT_EQ(p.Editor().Capacity(), 8);
            EXPECT_EQ(EditorRects(page).size(), 8u);
        };
        auto device = Device();
        Run(c, *device);
    }
    {
        PageCase c = WaterMarkCase("a failed reading: no rectangles, nothing to save");
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(Page::kCommand, -1, Regions());
            d.SeedAbility(Page::kAbility, Ability(0xB, {4, 12, 6, 0}));
            d.FailRead(Page::kCommand);
        };
        c.shown = {ExpectEnabled(Page::kSave, false)};
        c.inspect = [](CWnd& page) { EXPECT_TRUE(EditorRects(page).empty()); };
        auto device = Device();
        Run(c, *device);
    }
    {
        PageCase c = WaterMarkCase("a failed cancel keeps the rectangles and the values read");
        c.afterOpen = [](HarnessDevice& d) { d.FailRead(Page::kCommand); };
        c.edits = {ClickOn(Page::kCancel)};
        c.withPage = [](CWnd& page) { EXPECT_EQ(EditorRects(page).size(), 2u); };
        c.beforeSave = [](HarnessDevice& d) { d.ClearFaults(); };
        c.saveButton = Page::kSave;
        c.writes = {{Page::kCommand, -1, {}}};  // no drift from a cleared device copy
        c.boxes = {"Save|SaveSucess|0"};
        auto device = Device();
        Run(c, *device);
    }
    {
        PageCase c = WaterMarkCase("no ability: no channel listed");
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(Page::kCommand, -1, Regions());
            d.FailAbility(Page::kAbility);
        };
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(Page::kChannelList))->GetCount(), 0);
            EXPECT_EQ(static_cast<Page&>(page).ChannelInEditor(), -1);
        };
        c.saveButton = Page::kSave;
        c.writes = {{Page::kCommand, -1, {}}};
        c.boxes = {"Save|SaveSucess|0"};
        auto device = Device();
        Run(c, *device);
    }
}

TEST_F(WaterMarkPageTest, OnDevsim) {
    PageCase c;
    c.name = "devsim: shown and saved unchanged";
    c.pageId = Page::kPageId;
    c.inspect = [](CWnd& page) {
        const std::vector<CRect> shown = EditorRects(page);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], CRect(43, 21, 129, 86));
    };
    c.saveButton = Page::kSave;
    c.writes = {{Page::kCommand, -1, {}}};
    c.screenshot = "watermark_page_devsim";
    c.boxes = {"保存|保存成功！|0"};
    DevsimDevice device("channels=4 profile=recorder,mask-rights,watermark", Host().GetSafeHwnd(),
                        true);
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

}  // namespace
