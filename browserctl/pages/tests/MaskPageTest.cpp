// The privacy mask page in the configuration window, on the memory device's
// control and on devsim with live video: the selected entry over the
// picture (size, colour, centre), entry switches that drop unsaved edits, the
// one-entry save and its refusal, the six PTZ buttons, a preview that does not
// start, the mask following the window, and the pictures.

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgCfgCameraImageMJBlind.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CVideoSurface.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/Simulator.h"

namespace {

using pagestest::DeviceCall;
using pagestest::FakePageControl;
using Page = CDlgCfgCameraImageMJBlind;

constexpr uint32_t kCmd = Page::kCommand;
constexpr int kLogin = 7;
const std::string kSaved = "strTishi|SaveSucess|64";
const std::string kRefused = "Error|SaveFail|16";

struct EntryValues {
    uint8_t action;
    int32_t colour;
    int32_t height;
    int32_t width;
};

void PutEntry(std::vector<uint8_t>& record, int index, const EntryValues& v) {
    uint8_t* e = record.data() + index * Page::kEntrySize;
    e[0] = v.action;
    e[1] = static_cast<uint8_t>(index + 1);
    ORLEX::Bytes::storeLE32(e + 4, static_cast<uint32_t>(v.colour));
    ORLEX::Bytes::storeLE32(e + 8, static_cast<uint32_t>(v.height));
    ORLEX::Bytes::storeLE32(e + 12, static_cast<uint32_t>(v.width));
}

// Patterned, with the entries the tests read: 1 white 128 x 51, 2 grey, 3..6 colours
// the list lacks or sizes at the edges.
std::vector<uint8_t> MaskRecord() {
    std::vector<uint8_t> r = pagestest::Pattern(85, Page::kRecordSize);
    PutEntry(r, 0, {2, 2, 51, 128});
    PutEntry(r, 1, {3, 3, 255, 255});
    PutEntry(r, 2, {2, 0, 100, 100});
    PutEntry(r, 3, {2, 4, 5, 5});
    PutEntry(r, 4, {2, 13, 0, 0});
    PutEntry(r, 5, {2, 1, 3000, -5});
    return r;
}

CRect WindowRect(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

class MaskPageTest : public pagestest::PagesUiTest {
protected:
    // The window on control, showing the mask page.
    Page& Open(IPageControl& control, int login) {
        m_window = std::make_unique<CDlgConfig>();
        m_window->SetLogin(login);
        uint8_t info[53] = {};
        info[52] = 1;
        m_window->SetDeviceInfo(info);
        m_window->SetControl(&control);
        m_window->SetNameMode("admin", {});
        EXPECT_TRUE(driver.OpenModeless(*m_window, CDlgConfig::IDD));
        m_window->ShowPage(Page::kPageId);
        driver.PumpUntilIdle();
        EXPECT_EQ(m_window->CurrentPageId(), Page::kPageId);
        return *static_cast<Page*>(m_window->CurrentPage());
    }
    void TearDown() override {
        if (m_window && m_window->GetSafeHwnd()) {
            m_window->DestroyWindow();
        }
        m_window.reset();
        PagesUiTest::TearDown();
    }
    static CRect Picture(Page& page) { return WindowRect(*page.GetDlgItem(Page::kPicture)); }
    // The mask sits on the picture's centre (integer halves: within a pixel).
    static void ExpectCentred(Page& page) {
        const CPoint want = Picture(page).CenterPoint();
        const CPoint got = WindowRect(page.Mask()).CenterPoint();
        EXPECT_LE(std::abs(got.x - want.x), 1) << got.x << " vs " << want.x;
        EXPECT_LE(std::abs(got.y - want.y), 1) << got.y << " vs " << want.y;
    }
    // A drag of the slider's thumb to position (the notifications a drag sends).
    static void Slide(Page& page, int slider, int position) {
        CWnd* s = page.GetDlgItem(slider);
        s->SendMessage(TBM_SETPOS, TRUE, position);
        for (UINT code : {TB_THUMBTRACK, TB_ENDTRACK}) {
            page.SendMessage(WM_HSCROLL, MAKEWPARAM(code, position),
                             reinterpret_cast<LPARAM>(s->GetSafeHwnd()));
        }
    }
    std::vector<DeviceCall> Writes(FakePageControl& control) { return control.CallsOf("set"); }

    std::unique_ptr<CDlgConfig> m_window;
};

class MemoryMaskPageTest : public MaskPageTest {
protected:
    void SetUp() override {
        MaskPageTest::SetUp();
        control.SetRecord(kCmd, -1, MaskRecord());
    }
    FakePageControl control;
};

TEST_F(MemoryMaskPageTest, TheSelectedEntryLiesOverTheLivePicture) {
    Page& page = Open(control, kLogin);
    EXPECT_EQ(control.previews, (std::vector<std::string>{"start 0"}));
    EXPECT_TRUE(page.Playing());
    const auto reads = control.CallsOf("get");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].id, kCmd);
    EXPECT_EQ(reads[0].channel, -1);
    EXPECT_EQ(reads[0].size, Page::kRecordSize);
    EXPECT_EQ(Text(page, Page::kChannelList), "Channel1");
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, Page::kChannelList));
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, 1173));
    EXPECT_TRUE(page.Mask().IsWindowVisible());
    Screenshot(page, "mask_page");

    const CRect pic = Picture(page);
    struct Row {
        const char* name;
        int index;
        const char* action;
        int colourSelection;
        COLORREF colour;
        int width;  // pixels
        int height;
        const char* widthText;
        const char* heightText;
    } rows[] = {
        {"white", 0, "Add", 1, RGB(255, 255, 255), pic.Width() * 128 / 255, pic.Height() * 51 / 255,
         "128", "51"},
        {"grey, the whole picture", 1, "Delete", 2, RGB(128, 128, 128), pic.Width(), pic.Height(),
         "255", "255"},
        {"colour 0: none chosen, black", 2, "Add", -1, RGB(0, 0, 0), pic.Width() * 100 / 255,
         pic.Height() * 100 / 255, "100", "100"},
        {"colour 4, a size of a few pixels: ten", 3, "Add", -1, RGB(0, 0, 0), 10, 10, "5", "5"},
        {"colour 13, no size", 4, "Add", -1, RGB(0, 0, 0), 0, 0, "1", "1"},
        {"black, sizes past the slider's range", 5, "Add", 0, RGB(0, 0, 0), 0, pic.Height(), "1",
         "255"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, r.index));
        EXPECT_EQ(page.SelectedEntry(), r.index);
        EXPECT_EQ(Text(page, Page::kActionList), r.action);
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, Page::kColourList), r.colourSelection);
        EXPECT_EQ(page.Mask().GetMaskColor(), r.colour);
        const CRect mask = WindowRect(page.Mask());
        EXPECT_EQ(mask.Width(), r.width);
        EXPECT_EQ(mask.Height(), r.height);
        EXPECT_EQ(Text(page, Page::kWidthText), r.widthText);
        EXPECT_EQ(Text(page, Page::kHeightText), r.heightText);
        if (r.width > 0) {
            ExpectCentred(page);
        }
    }
    EXPECT_TRUE(Writes(control).empty());
}

TEST_F(MemoryMaskPageTest, AnotherEntryDropsTheUnsavedEditsOfTheOneLeft) {
    Page& page = Open(control, kLogin);
    const CRect pic = Picture(page);
    Slide(page, Page::kWidthSlider, 200);
    ASSERT_TRUE(driver.SelectCombo(page, Page::kColourList, 2));
    EXPECT_EQ(WindowRect(page.Mask()).Width(), pic.Width() * 200 / 255);
    EXPECT_EQ(Text(page, Page::kWidthText), "200");
    EXPECT_EQ(page.Mask().GetMaskColor(), RGB(128, 128, 128));
    EXPECT_EQ(ORLEX::Bytes::loadLE32(page.EditEntry() + Page::kWidthOffset), 200u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(page.EditEntry() + Page::kColourOffset), 3u);
    ExpectCentred(page);

    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 1));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 0));
    EXPECT_EQ(Text(page, Page::kWidthText), "128");
    EXPECT_EQ(WindowRect(page.Mask()).Width(), pic.Width() * 128 / 255);
    EXPECT_EQ(page.Mask().GetMaskColor(), RGB(255, 255, 255));
    EXPECT_EQ(std::vector<uint8_t>(page.EditEntry(), page.EditEntry() + Page::kEntrySize),
              std::vector<uint8_t>(page.DeviceEntry(0), page.DeviceEntry(0) + Page::kEntrySize));
    EXPECT_TRUE(Writes(control).empty());
}

TEST_F(MemoryMaskPageTest, SaveWritesTheSelectedEntryAloneAndKeepsOnlyWhatTheDeviceTook) {
    Page& page = Open(control, kLogin);
    const std::vector<uint8_t> seeded = MaskRecord();
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 4));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kActionList, 1));  // Delete
    ASSERT_TRUE(driver.SelectCombo(page, Page::kColourList, 1));  // White
    Slide(page, Page::kWidthSlider, 40);
    Slide(page, Page::kHeightSlider, 30);
    ASSERT_TRUE(driver.Click(page, Page::kSave));
    auto writes = Writes(control);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].id, kCmd);
    EXPECT_EQ(writes[0].channel, 0);
    ASSERT_EQ(writes[0].bytes.size(), 32u);
    std::vector<uint8_t> want(seeded.begin() + 4 * 32, seeded.begin() + 5 * 32);
    want[0] = 3;
    want[1] = 5;
    ORLEX::Bytes::storeLE32(want.data() + 4, 2);
    ORLEX::Bytes::storeLE32(want.data() + 8, 30);
    ORLEX::Bytes::storeLE32(want.data() + 12, 40);
    EXPECT_EQ(writes[0].bytes, want);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{kSaved}));
    EXPECT_EQ(std::vector<uint8_t>(page.DeviceEntry(4), page.DeviceEntry(4) + 32), want);

    // A refused write leaves the device copy as the device has it.
    control.FailWrite(kCmd);
    Slide(page, Page::kWidthSlider, 90);
    ASSERT_TRUE(driver.Click(page, Page::kSave));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{kSaved, kRefused}));
    EXPECT_EQ(std::vector<uint8_t>(page.DeviceEntry(4), page.DeviceEntry(4) + 32), want);
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 0));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 4));
    EXPECT_EQ(Text(page, Page::kWidthText), "40");
    // Refresh reads all 24 entries again and shows the selected one (the memory
    // device answers its seeded table: it does not apply entry writes).
    control.ClearFaults();
    control.SetRecord(kCmd, -1, seeded);
    ASSERT_TRUE(driver.Click(page, Page::kRefresh));
    EXPECT_EQ(control.CallsOf("get").size(), 2u);
    EXPECT_EQ(page.SelectedEntry(), 4);
    EXPECT_EQ(Text(page, Page::kActionList), "Add");
    EXPECT_EQ(page.Mask().GetMaskColor(), RGB(0, 0, 0));
}

TEST_F(MemoryMaskPageTest, EachPtzButtonSendsItsCodesOnChannelZero) {
    Page& page = Open(control, kLogin);
    for (const Page::PtzRow& r : Page::kPtzRows) {
        control.ptz.clear();
        ASSERT_TRUE(driver.Click(page, r.control)) << r.control;
        EXPECT_EQ(control.ptz,
                  (std::vector<std::string>{"7,0," + std::to_string(r.press) + ",3",
                                            "7,0," + std::to_string(r.release) + ",0"}))
            << r.control;
    }
    // Held while the page goes (another page is shown): the release goes out,
    // as every button's does, the preview stops and the mask goes.
    control.ptz.clear();
    control.previews.clear();
    ASSERT_TRUE(driver.Press(page, 1172));
    EXPECT_EQ(control.ptz, (std::vector<std::string>{"7,0,1,3"}));
    CDlgCfgBlind* mask = const_cast<CDlgCfgBlind*>(&page.Mask());
    m_window->ShowPage(86);
    driver.PumpUntilIdle();
    std::vector<std::string> sent = control.ptz;
    std::sort(sent.begin() + 1, sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"7,0,1,3", "7,0,30,0", "7,0,31,0", "7,0,32,0",
                                              "7,0,33,0", "7,0,40,0", "7,0,41,0"}));
    EXPECT_EQ(control.previews, (std::vector<std::string>{"stop 77"}));
    EXPECT_EQ(mask->GetSafeHwnd(), nullptr);
    CRect clip;
    ::GetClipCursor(&clip);
    EXPECT_NE(clip, WindowRect(*m_window)) << "the cursor is free again";
    // Shown again, the page starts its preview and buttons anew.
    control.previews.clear();
    control.ptz.clear();
    Page& again = Open(control, kLogin);
    EXPECT_EQ(control.previews, (std::vector<std::string>{"start 0"}));
    ASSERT_TRUE(driver.Click(again, 313));
    EXPECT_EQ(control.ptz, (std::vector<std::string>{"7,0,10,3", "7,0,41,0"}));
}

TEST_F(MemoryMaskPageTest, APreviewThatDoesNotStartLeavesThePageUsable) {
    control.failPreview = true;
    Page& page = Open(control, kLogin);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Error|OpenVideoError|16"}));
    EXPECT_FALSE(page.Playing());
    EXPECT_EQ(Text(page, Page::kWidthText), "128");
    ASSERT_TRUE(driver.Click(page, Page::kSave));
    EXPECT_EQ(Writes(control).size(), 1u);
    EXPECT_EQ(Prompts().back(), kSaved);
    m_window->DestroyWindow();
    EXPECT_EQ(control.previews, (std::vector<std::string>{"start 0"})) << "nothing to stop";
}

TEST_F(MemoryMaskPageTest, TheMaskFollowsTheWindow) {
    Page& page = Open(control, kLogin);
    const CRect before = WindowRect(page.Mask());
    ExpectCentred(page);
    const CRect w = WindowRect(*m_window);
    m_window->MoveWindow(w.left + 57, w.top + 33, w.Width(), w.Height());
    driver.PumpUntilIdle();
    const CRect after = WindowRect(page.Mask());
    EXPECT_EQ(after.Size(), before.Size());
    EXPECT_EQ(after.left, before.left + 57);
    EXPECT_EQ(after.top, before.top + 33);
    ExpectCentred(page);
}

// ---- devsim ----

bool Near(QRgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
}

class DevsimMaskPageTest : public MaskPageTest {
protected:
    // The window with the mask laid in where it lies on the screen.
    QImage Picture(Page& page, const std::string& name) {
        const std::string dir = PAGES_SCREENSHOT_DIR;
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(*m_window, dir + "/" + name + "_window.png"));
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(const_cast<CDlgCfgBlind&>(page.Mask()),
                                               dir + "/" + name + "_mask.png"));
        QImage shot(QString::fromStdString(dir + "/" + name + "_window.png"));
        shot = shot.convertToFormat(QImage::Format_RGB32);
        const QImage mask(QString::fromStdString(dir + "/" + name + "_mask.png"));
        CRect window;
        m_window->GetWindowRect(&window);
        CPoint origin(0, 0);
        m_window->ClientToScreen(&origin);
        const CRect m = WindowRect(page.Mask());
        {
            QPainter p(&shot);
            p.drawImage(m.left - origin.x, m.top - origin.y, mask);
        }
        shot.save(QString::fromStdString(dir + "/" + name + ".png"));
        return shot;
    }
};

TEST_F(DevsimMaskPageTest, LiveVideoUnderTheMaskSavesAndPtz) {
    pagestest::DevsimDevice device("channels=1 profile=camera,dome,name-rights",
                                   Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Page& page = Open(device.Control(), device.Login());
    HWND picture = page.GetDlgItem(Page::kPicture)->GetSafeHwnd();
    ASSERT_TRUE(
        driver.PumpUntil([&] { return mfc::CVideoSurface::Stats(picture).presented >= 3; }, 60000));
    EXPECT_TRUE(Prompts().empty());
    // Entry 1 of the dome: grey, 96/255 wide and 64/255 high.
    const CRect pic = WindowRect(*page.GetDlgItem(Page::kPicture));
    EXPECT_EQ(WindowRect(page.Mask()).Width(), pic.Width() * 96 / 255);
    EXPECT_EQ(WindowRect(page.Mask()).Height(), pic.Height() * 64 / 255);
    ExpectCentred(page);
    const QImage shot = Picture(page, "mask_page_devsim");
    CPoint origin(0, 0);
    m_window->ClientToScreen(&origin);
    const CPoint centre = pic.CenterPoint();
    const QRgb middle = shot.pixel(centre.x - origin.x, centre.y - origin.y);
    EXPECT_TRUE(Near(middle, 128, 128, 128, 2))
        << qRed(middle) << "," << qGreen(middle) << "," << qBlue(middle);
    const devsim::Rgb video = devsim::patternColour(0, 0);
    const QRgb corner =
        shot.pixel(pic.left - origin.x + pic.Width() / 8, pic.top - origin.y + pic.Height() / 8);
    EXPECT_TRUE(Near(corner, video.r, video.g, video.b))
        << qRed(corner) << "," << qGreen(corner) << "," << qBlue(corner);

    // Entry 5 added, then entry 1 deleted: the device keeps what each write says.
    device.NewRequests();
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 4));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kActionList, 0));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kColourList, 1));
    Slide(page, Page::kWidthSlider, 60);
    Slide(page, Page::kHeightSlider, 70);
    ASSERT_TRUE(driver.Click(page, Page::kSave));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kIndexList, 0));
    ASSERT_TRUE(driver.SelectCombo(page, Page::kActionList, 1));
    ASSERT_TRUE(driver.Click(page, Page::kSave));
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"提示|保存成功！|64", "提示|保存成功！|64"}));
    const std::vector<uint8_t> stored = device.Stored(kCmd, -1);
    ASSERT_EQ(stored.size(), 768u);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 32),
              std::vector<uint8_t>(32, 0));
    EXPECT_EQ(stored[4 * 32], 2);
    EXPECT_EQ(stored[4 * 32 + 1], 5);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + 4 * 32 + 4), 2u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + 4 * 32 + 8), 70u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + 4 * 32 + 12), 60u);
    EXPECT_EQ(stored[33], 2) << "entry 2 stays";

    // A held button on devsim's PTZ log: the press once, the release on release.
    device.NewRequests();
    ASSERT_TRUE(driver.Press(page, 311));
    ASSERT_TRUE(driver.Release(page, 311));
    std::vector<std::string> ptz;
    for (const std::string& line : device.NewRequests()) {
        if (line.rfind("ptz", 0) == 0) {
            ptz.push_back(line);
        }
    }
    // The adapter sends "right" as the device's code 3, its end as the same code with stop.
    EXPECT_EQ(ptz, (std::vector<std::string>{"ptz ch=0 code=3 value=3 stop=0",
                                             "ptz ch=0 code=3 value=0 stop=1"}));
    m_window->DestroyWindow();  // while the device is there: the release codes go out
}

TEST_F(DevsimMaskPageTest, ARefusedPreviewOnDevsim) {
    pagestest::DevsimDevice device("channels=1 profile=camera,dome,name-rights",
                                   Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    std::string error;
    ASSERT_TRUE(device.Simulator().faults().replace({"fail-live=0@0"}, &error)) << error;
    Page& page = Open(device.Control(), device.Login());
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"错误|打开视频失败！|16"}));
    EXPECT_FALSE(page.Playing());
    Picture(page, "mask_page_no_video");
    m_window->DestroyWindow();
}

}  // namespace
