// The camera image page through the page harness on the memory device and on
// devsim: the rows its ability answer lays out (positions checked), the
// lists that offer only what the device offers, the white-balance gains and
// their record, the wide-dynamic level switch with its restart question
// answered both ways, and saves that give back every byte they do not edit.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgCfgCameraImage.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using ORLEX::Bytes::storeLE32;

constexpr int kPage = 70;
constexpr uint32_t kCmdImage = 231, kCmdGain = 232, kCmdWdr = 0x80000260;
constexpr int kAbility = 129;
constexpr int kSave = CDlgCfgCameraImage::kSaveButton;
constexpr int kMirror = 981, kFlip = 982, kExposure = 978, kShutter = 1103, kShutterText = 1243,
              kWhiteBalance = 965, kLight = 983, kLightLabel = 1022, kLevelBox = 1219,
              kLevelSlider = 1104, kLevelText = 1218, kWdrBox = 1216, kR = 1099, kG = 1100,
              kB = 1101;
constexpr uint32_t kAllFeatures = 0x40FFFFF;

const std::string kSaved = "Save|SaveSucess|0";
const std::string kFailed = "Save|SaveFail|16";
const std::string kRebootQuestion = "effectting after reboot|NeedRebootSet|48";

struct Ability {
    uint32_t features = kAllFeatures;
    uint32_t withheld = 0;
    uint32_t whiteBalanceModes = 0x1FF;
    uint32_t antiFlickerModes = 0x7FF;
};

std::vector<uint8_t> AbilityRecord(const Ability& a) {
    std::vector<uint8_t> r(40, 0);
    storeLE32(r.data() + 0, a.features);
    storeLE32(r.data() + 4, a.withheld);
    storeLE32(r.data() + 8, 100);
    storeLE32(r.data() + 12, 15);
    storeLE32(r.data() + 16, 10000);
    storeLE32(r.data() + 20, 25);
    storeLE32(r.data() + 24, a.antiFlickerModes);
    storeLE32(r.data() + 28, a.whiteBalanceModes);
    return r;
}

// Command 231 over a pattern (bytes 23..35 carry it), with valid list values.
std::vector<uint8_t> ImageRecord(uint8_t exposure = 2, uint8_t whiteBalance = 1) {
    std::vector<uint8_t> r = Pattern(23, 36);
    const uint8_t values[23] = {
        1, 0, exposure, 50, 7, whiteBalance, 3, 4, 0, 0, 0, 0, 2, 1, 1, 0, 1, 2, 0, 1, 3, 0, 2};
    std::copy(values, values + 23, r.begin());
    storeLE32(r.data() + 8, 250);  // shutter 1/250
    return r;
}

std::vector<uint8_t> GainRecord() {
    std::vector<uint8_t> r = Pattern(32, 8);
    r[0] = 1;
    r[1] = 10;
    r[2] = 20;
    r[3] = 30;
    return r;
}

// Wide dynamic on at 60, level switch off at level 40; bytes 11..23 patterned.
std::vector<uint8_t> WdrRecord(uint8_t levelSwitch = 0) {
    std::vector<uint8_t> r = Pattern(26, 24);
    storeLE32(r.data() + 0, 1);
    storeLE32(r.data() + 4, 60);
    r[8] = 3;
    r[9] = levelSwitch;
    r[10] = 40;
    return r;
}

PageCase CameraCase(const char* name, Ability a = {}, uint8_t exposure = 2,
                    uint8_t whiteBalance = 1) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = [a, exposure, whiteBalance](HarnessDevice& d) {
        d.SeedAbility(kAbility, AbilityRecord(a));
        d.SeedRecord(kCmdImage, -1, ImageRecord(exposure, whiteBalance));
        d.SeedRecord(kCmdGain, -1, GainRecord());
        d.SeedRecord(kCmdWdr, -1, WdrRecord());
    };
    return c;
}

FakePageControl& Fake(HarnessDevice& d) {
    return dynamic_cast<FakePageControl&>(d.Control());
}

// Where a control stands in its page (pixels), or {-1, -1} when hidden.
struct Spot {
    int id, x, y;
};

void ExpectSpots(CWnd& page, const std::vector<Spot>& spots) {
    for (const Spot& s : spots) {
        SCOPED_TRACE("control " + std::to_string(s.id));
        CWnd* c = page.GetDlgItem(s.id);
        ASSERT_NE(c, nullptr);
        if (s.x < 0) {
            EXPECT_FALSE(c->IsWindowVisible());
            continue;
        }
        EXPECT_TRUE(c->IsWindowVisible());
        CRect r;
        c->GetWindowRect(&r);
        page.ScreenToClient(&r);
        EXPECT_EQ(r.left, s.x);
        EXPECT_EQ(r.top, s.y);
    }
}

std::vector<int> ItemData(CWnd& page, int id) {
    std::vector<int> data;
    auto* list = static_cast<CComboBox*>(page.GetDlgItem(id));
    for (int i = 0; list && i < list->GetCount() && i < 32; ++i) {
        data.push_back(static_cast<int>(list->GetItemData(i)));
    }
    return data;
}

class CameraImagePageTest : public PageHarnessTest {};

TEST_F(CameraImagePageTest, RowsFollowTheAbility) {
    struct Row {
        const char* name;
        Ability ability;
        bool failAbility;
        std::vector<Spot> spots;
    };
    const Row rows[] = {
        {"every feature",
         {},
         false,
         {{kMirror, 100, 20},
          {kFlip, 100, 48},
          {997, 10, 76},
          {kExposure, 100, 73},
          {998, 10, 104},
          {kShutter, 92, 102},
          {kShutterText, 225, 104},
          {999, 10, 132},
          {307, 100, 130},
          {994, 225, 132},
          {1000, 10, 160},
          {1002, 10, 188},
          {1003, 10, 216},
          {1005, 10, 244},
          {1014, 10, 412},
          {1015, 10, 440},
          {kWdrBox, 100, 440},
          {1217, 180, 438},
          {1017, 10, 468},
          {kLightLabel, 10, 552},
          {kLight, 100, 549},
          {1020, 10, 580},
          {kLevelBox, 100, 580},
          {kLevelSlider, 125, 606},
          {kLevelText, 255, 608},
          {1001, 10, 636},
          {kWhiteBalance, 100, 633},
          {kR, -1, -1},  // shown only for the manual mode
          {974, -1, -1},
          {1196, -1, -1}}},
        {"mirror only",
         {0x1},
         false,
         {{kMirror, 100, 20},
          {kFlip, -1, -1},
          {kLightLabel, 10, 48},
          {kLight, 100, 45},
          {kExposure, -1, -1},
          {kWhiteBalance, -1, -1},
          {kLevelBox, -1, -1},
          {kWdrBox, -1, -1}}},
        {"refused ability: light inhibition only",
         {},
         true,
         {{kLightLabel, 10, 20},
          {kLight, 100, 17},
          {kMirror, -1, -1},
          {kExposure, -1, -1},
          {kWhiteBalance, -1, -1},
          {kLevelBox, -1, -1},
          {kWdrBox, -1, -1},
          {kLevelText, -1, -1}}},
        {"white balance and flip",
         {0x22},
         false,
         {{kFlip, 100, 20}, {kLight, 100, 45}, {1001, 10, 76}, {kWhiteBalance, 100, 73}}},
    };
    for (const Row& row : rows) {
        PageCase c = CameraCase(row.name, row.ability);
        if (row.failAbility) {
            c.seed = [](HarnessDevice& d) {
                d.FailAbility(kAbility);
                d.SeedRecord(kCmdImage, -1, ImageRecord());
            };
        }
        c.withPage = [&row](CWnd& page) { ExpectSpots(page, row.spots); };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(CameraImagePageTest, MirrorWithoutFlipReadsMImage) {
    PageCase c = CameraCase("mirror only", {0x1});
    c.shown = {ExpectText(kMirror, "MImage"), ExpectChecked(kMirror, true)};
    auto device = MakeMemoryDevice();
    Run(c, *device);
    PageCase both = CameraCase("mirror and flip", {0x3});
    both.shown = {ExpectText(kMirror, "HorReverse")};
    Run(both, *device);
}

TEST_F(CameraImagePageTest, ListsOfferWhatTheDeviceOffers) {
    struct Row {
        const char* name;
        Ability ability;
        uint8_t exposure;
        std::vector<int> exposures, antiFlicker;
        bool shutterEnabled;
    };
    const Row rows[] = {
        {"all offered, manual", {}, 2, {1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"auto loaded", {}, 1, {1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"manual withheld", {kAllFeatures, 0x2, 0x1FF, 0x5}, 1, {1, 3}, {0, 2}, false},
        {"every type withheld", {kAllFeatures, 0x7, 0x1FF, 0}, 2, {}, {}, false},
    };
    for (const Row& row : rows) {
        PageCase c = CameraCase(row.name, row.ability, row.exposure);
        c.shown = {ExpectEnabled(kShutter, row.shutterEnabled)};
        c.withPage = [&row](CWnd& page) {
            EXPECT_EQ(ItemData(page, kExposure), row.exposures);
            EXPECT_EQ(ItemData(page, 966), row.antiFlicker);
        };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    // Choosing manual enables the shutter; its text follows the slider.
    PageCase c = CameraCase("choosing manual", {}, 1);
    c.shown = {ExpectText(kShutterText, "(1/250)strMiao")};
    c.edits = {SelectItem(kExposure, 1)};
    c.edited = {ExpectEnabled(kShutter, true)};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(CameraImagePageTest, ManualWhiteBalanceShowsAndWritesTheGains) {
    PageCase c = CameraCase("manual white balance");
    c.screenshot = "camera_image_page";
    c.shown = {ExpectVisible(kR, false), ExpectText(kShutterText, "(1/250)strMiao")};
    c.edits = {SelectItem(kWhiteBalance, 8), TypeInto(kG, "99")};
    c.edited = {ExpectVisible(kR, true), ExpectVisible(kB, true), ExpectVisible(1012, true),
                ExpectText(kR, "10")};
    c.saveButton = kSave;
    // 231: the mode (byte 5); 232: the mode copied to byte 0 and the G gain; the
    // wide-dynamic record unchanged.
    c.writes = {{kCmdImage, -1, {5}}, {kCmdGain, -1, {0, 2}}, {kCmdWdr, -1, {}}};
    c.boxes = {kSaved};
    c.check = [](HarnessDevice& d) {
        EXPECT_EQ(d.Stored(kCmdGain, -1)[0], 8);
        EXPECT_EQ(d.Stored(kCmdGain, -1)[2], 99);
    };
    auto device = MakeMemoryDevice();
    Run(c, *device);

    PageCase other = CameraCase("another mode hides them", {}, 2, 8);
    other.shown = {ExpectVisible(kR, true)};
    other.edits = {SelectItem(kWhiteBalance, 2)};
    other.edited = {ExpectVisible(kR, false), ExpectVisible(1013, false)};
    Run(other, *device);
}

TEST_F(CameraImagePageTest, WhiteBalanceWithoutManualNeverTouchesTheGains) {
    PageCase c = CameraCase("no manual mode", {kAllFeatures, 0, 0xFF});
    c.edits = {SelectItem(kWhiteBalance, 3)};
    c.edited = {ExpectVisible(kR, false)};
    c.withPage = [](CWnd& page) {
        EXPECT_EQ(ItemData(page, kWhiteBalance), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    };
    c.saveButton = kSave;
    c.writes = {{kCmdImage, -1, {5}}, {kCmdWdr, -1, {}}};
    c.boxes = {kSaved};
    c.check = [](HarnessDevice& d) {
        for (const DeviceCall& call : Fake(d).calls) {
            EXPECT_NE(call.id, kCmdGain) << call.what;
        }
    };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

// An unchanged save gives back bytes 24..35 of 231 and 11..23 of the
// wide-dynamic record; a level moved on the slider goes to byte 10.
TEST_F(CameraImagePageTest, SavesKeepWhatThePageDoesNotEdit) {
    PageCase c = CameraCase("unchanged");
    c.shown = {ExpectText(kLevelText, "40"), ExpectChecked(kLevelBox, false),
               ExpectEnabled(kLevelSlider, false), ExpectChecked(kWdrBox, true)};
    c.saveButton = kSave;
    c.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {}}};
    c.boxes = {kSaved};
    auto device = MakeMemoryDevice();
    Run(c, *device);

    // A stored value that a list does not offer (manual exposure withheld, colour
    // temperature 7) goes back as read, not as "no selection".
    PageCase lacking = CameraCase("values the lists lack", {kAllFeatures, 0x2, 0x1FF, 0x7FF}, 2);
    lacking.seed = [](HarnessDevice& d) {
        d.SeedAbility(kAbility, AbilityRecord({kAllFeatures, 0x2, 0x1FF, 0x7FF}));
        std::vector<uint8_t> image = ImageRecord(2);
        image[13] = 7;
        d.SeedRecord(kCmdImage, -1, image);
        d.SeedRecord(kCmdGain, -1, GainRecord());
        d.SeedRecord(kCmdWdr, -1, WdrRecord());
    };
    lacking.shown = {ExpectSelection(kExposure, -1), ExpectSelection(967, -1)};
    lacking.saveButton = kSave;
    lacking.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {}}};
    lacking.boxes = {kSaved};
    Run(lacking, *device);

    PageCase level = CameraCase("level 70 by the slider");
    level.withPage = [](CWnd& page) {
        CWnd* slider = page.GetDlgItem(kLevelSlider);
        slider->SendMessage(TBM_SETPOS, TRUE, 70);
        page.SendMessage(WM_HSCROLL, TB_THUMBPOSITION,
                         reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
        CString text;
        page.GetDlgItem(kLevelText)->GetWindowText(text);
        EXPECT_STREQ(text, "70");
    };
    level.saveButton = kSave;
    level.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {10}}};
    level.boxes = {kSaved};
    level.check = [](HarnessDevice& d) { EXPECT_EQ(d.Stored(kCmdWdr, -1)[10], 70); };
    Run(level, *device);
}

TEST_F(CameraImagePageTest, LevelSwitchAsksForTheRestart) {
    {
        PageCase c = CameraCase("answered No");
        c.beforeSave = [](HarnessDevice&) {};
        c.afterOpen = [this](HarnessDevice&) { driver.Prompter().Answer(IDNO); };
        c.edits = {ClickOn(kLevelBox)};
        c.edited = {ExpectChecked(kLevelBox, false), ExpectEnabled(kLevelSlider, false)};
        c.saveButton = kSave;
        c.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {}}};
        c.boxes = {kRebootQuestion, kSaved};
        c.check = [](HarnessDevice& d) {
            EXPECT_TRUE(d.CloseCodes().empty());
            // Save then refreshes: every record is read again.
            EXPECT_EQ(Fake(d).CallsOf("get").size(), 6u);
        };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    {
        PageCase c = CameraCase("answered Yes");
        c.afterOpen = [this](HarnessDevice&) { driver.Prompter().Answer(IDYES); };
        c.edits = {ClickOn(kLevelBox)};
        c.edited = {ExpectChecked(kLevelBox, true), ExpectEnabled(kLevelSlider, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {9}}};
        c.boxes = {kRebootQuestion, kSaved};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(d.CloseCodes(), std::vector<int>{3});
            EXPECT_EQ(Fake(d).CallsOf("get").size(), 3u);  // no refresh
        };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

// Any refused write fails the save, and a pending restart then closes nothing.
TEST_F(CameraImagePageTest, RefusedWritesFailTheSave) {
    struct Row {
        const char* name;
        uint32_t refused;
        std::vector<ExpectedWrite> writes;
    };
    const Row rows[] = {
        {"231 refused: nothing else written", kCmdImage, {{kCmdImage, -1, {}}}},
        {"232 refused", kCmdGain, {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {9}}}},
        {"wide dynamic refused",
         kCmdWdr,
         {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {9}}}},
    };
    for (const Row& row : rows) {
        PageCase c = CameraCase(row.name);
        c.afterOpen = [this](HarnessDevice&) { driver.Prompter().Answer(IDYES); };
        c.edits = {ClickOn(kLevelBox)};
        c.beforeSave = [&row](HarnessDevice& d) { d.FailWrite(row.refused); };
        c.saveButton = kSave;
        c.writes = row.writes;
        c.boxes = {kRebootQuestion, kFailed};
        c.check = [](HarnessDevice& d) { EXPECT_TRUE(d.CloseCodes().empty()); };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

const char* const kCameraDevice = "channels=1 profile=camera,mask-rights,camera-image";

TEST_F(CameraImagePageTest, OnDevsim) {
    PageCase c;
    c.name = "devsim: an unchanged save";
    c.pageId = kPage;
    c.shown = {ExpectVisible(kMirror, true), ExpectVisible(kLight, true)};
    c.saveButton = kSave;
    c.writes = {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {}}};
    c.boxes = {kSaved};
    DevsimDevice device(kCameraDevice, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

// The ability profiles of devsim: what each shows, and what a save writes.
TEST_F(CameraImagePageTest, AbilityProfilesOnDevsim) {
    struct Row {
        const char* profile;
        std::vector<Expect> shown;
        std::vector<ExpectedWrite> writes;
    };
    const Row rows[] = {
        {"camera-image-mirror",
         {ExpectText(kMirror, "MImage"), ExpectVisible(kFlip, false),
          ExpectVisible(kExposure, false)},
         {{kCmdImage, -1, {}}}},
        {"camera-image-no-exposure",
         {ExpectVisible(kExposure, true), ExpectEnabled(kShutter, false)},
         {{kCmdImage, -1, {}}, {kCmdGain, -1, {}}, {kCmdWdr, -1, {}}}},
        {"camera-image-auto-white",
         {ExpectVisible(kWhiteBalance, true), ExpectVisible(kR, false)},
         {{kCmdImage, -1, {}}, {kCmdWdr, -1, {}}}},
    };
    for (const Row& row : rows) {
        PageCase c;
        c.name = row.profile;
        c.pageId = kPage;
        c.shown = row.shown;
        c.saveButton = kSave;
        c.writes = row.writes;
        c.boxes = {kSaved};
        DevsimDevice device(std::string(kCameraDevice) + "," + row.profile, Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

TEST_F(CameraImagePageTest, ChineseScreenshotOnDevsim) {
    PageCase c;
    c.name = "devsim: Chinese";
    c.pageId = kPage;
    c.screenshot = "camera_image_page_chs";
    DevsimDevice device(kCameraDevice, Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

}  // namespace
