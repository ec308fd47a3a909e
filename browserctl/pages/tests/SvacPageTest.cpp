// The SVAC coding page through the page harness, on the in-memory device and
// on devsim: the enabling rules after a show and on clicks, the SVC lock of an
// H.265 1080P main stream, the channel list choosing the record's channel, the
// area dialog's picture size and its areas kept for the next Save, Save held
// back after a failed read, and pictures in Chinese and English.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgSvacAreaSet.h"
#include "browserctl/pages/media/EncodingInput.h"
#include "browserctl/pages/platform/CDlgCfgSVAC.h"
#include "browserctl/pages/platform/SvacRecords.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using namespace pagestest;
using namespace svacrecords;
using Bytes = std::vector<uint8_t>;

constexpr int kPage = CDlgCfgSVAC::kPageId;
constexpr int kSave = 969;
const std::string kSaved = "Save|SaveSucess|0";
const std::string kFailed = "Save|SaveFail|16";
// Controls of the rules.
constexpr int kRoi = 1044, kRoiSkip = 1045, kRoiLevel = 1046, kArea = 1047, kSvc = 1048,
              kRate = 1049, kSvcRoi = 1054, kBase = 1056, kExt = 1051, kTime = 1052,
              kMonitor = 1053, kPwdOn = 1055, kPwd = 1066;

// A patterned record of channel ch whose bound bytes hold clean values:
// password on, ROI on (skip off, level 2), SVC on (mode 1, second ROI off,
// base layer 3), extension data off, password "secret"; then the overrides.
Bytes SvacRecord(int ch, std::vector<std::pair<int, uint8_t>> overrides = {}) {
    Bytes r = Pattern(ch * 11 + 3, kSvacSize);
    for (auto [at, v] : std::vector<std::pair<int, uint8_t>>{{0, static_cast<uint8_t>(ch)},
                                                             {1, 1},
                                                             {2, 1},
                                                             {4, 1},
                                                             {5, 0},
                                                             {6, 2},
                                                             {136, 1},
                                                             {137, 1},
                                                             {138, 0},
                                                             {140, 3},
                                                             {172, 0},
                                                             {173, 0},
                                                             {174, 0}}) {
        r[static_cast<size_t>(at)] = v;
    }
    r = PutText(r, 208, 16, "secret");
    for (auto [at, v] : overrides) {
        r[static_cast<size_t>(at)] = v;
    }
    return r;
}

// Command 87 with the main streams given as {channel, codec, resolution code}.
struct Stream {
    int channel;
    uint32_t codec;
    uint32_t code;
};
Bytes Encoding(const std::vector<Stream>& streams) {
    Bytes r(kEncodeAllSize, 0);
    for (const Stream& s : streams) {
        const size_t at = 1028 + 52 * static_cast<size_t>(s.channel);
        r = Put32(r, at + 4, s.codec);
        r = Put32(r, at + 8, s.code);
    }
    return r;
}

Bytes Config(uint8_t standard) {
    Bytes r(kConfigSize, 0);
    r[kConfigStandard] = standard;
    return r;
}

void SeedChannels(HarnessDevice& d, int channels, const Bytes& first) {
    d.SeedRecord(kCmdSvac, 0, first);
    for (int ch = 1; ch < channels; ++ch) {
        d.SeedRecord(kCmdSvac, ch, SvacRecord(ch));
    }
}

std::vector<Expect> Enabled(const std::vector<int>& on, const std::vector<int>& off) {
    std::vector<Expect> e;
    for (int id : on) {
        e.push_back(ExpectEnabled(id, true));
    }
    for (int id : off) {
        e.push_back(ExpectEnabled(id, false));
    }
    return e;
}

class SvacPageTest : public BothDevicesTest {
protected:
    template <typename F>
    void OnBoth(F run) {
        OnBothDevices("channels=4 profile=recorder,mask-rights", run);
    }
};

TEST(SvacRecords, MainStreamLockAndPictureSize) {
    const Bytes enc = Encoding({{0, 8, 10}, {1, 8, 9}, {2, 7, 10}, {3, 8, 25}, {31, 8, 10}});
    struct Row {
        int channel;
        int standard;
        bool locked;
        PictureSize picture;
    };
    const Row rows[] = {
        {0, 0, true, {1920, 1072}},   // H.265 1080P
        {1, 0, false, {1280, 704}},   // 720P
        {2, 1, false, {1920, 1072}},  // code 10 but H.264: not locked
        {3, 0, false, {704, 576}},    // a code above the table: code 0's size
        {4, 0, false, {704, 576}},    // D1
        {4, 1, false, {704, 480}},   {31, 0, true, {1920, 1072}},
        {32, 0, false, {704, 576}},  // no such channel
        {-1, 1, false, {704, 480}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.channel);
        EXPECT_EQ(SvcLocked(enc.data(), enc.size(), r.channel), r.locked);
        const PictureSize p = AreaPictureSize(enc.data(), enc.size(), r.channel, r.standard);
        EXPECT_EQ(p.width, r.picture.width);
        EXPECT_EQ(p.height, r.picture.height);
    }
    // A record that ends inside channel 31's entry has no entry for it.
    EXPECT_FALSE(MainStreamOf(enc.data(), 1028 + 52 * 31 + 11, 31).has_value());
    EXPECT_TRUE(MainStreamOf(enc.data(), 1028 + 52 * 31 + 12, 31).has_value());
    EXPECT_FALSE(MainStreamOf(nullptr, 0, 0).has_value());
    uint32_t w = 0;
    uint32_t h = 0;
    ASSERT_TRUE(media::RowPictureSize(16, 0, &w, &h));
    EXPECT_EQ(w, 1600U);
    ASSERT_TRUE(media::RowPictureSize(3, 1, &w, &h));
    EXPECT_EQ(h, 240U);
}

TEST_F(SvacPageTest, RulesAfterTheShowAndUnchangedSwitchesWrittenBack) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, uint8_t>> record;
        std::vector<int> on;
        std::vector<int> off;
    };
    const Row rows[] = {
        {"ROI and SVC on",
         {},
         {kRoiSkip, kRoiLevel, kArea, kRate, kSvcRoi, kBase, kPwd},
         {kExt, kTime, kMonitor}},
        {"ROI off, SVC on: only the base-layer quality",
         {{4, 0}},
         {kBase, kSvc},
         {kRoiSkip, kRoiLevel, kArea, kRate, kSvcRoi}},
        {"extension switches on in the record, password off",
         {{172, 1}, {173, 1}, {174, 1}, {1, 0}},
         {},
         {kExt, kTime, kMonitor, kPwd}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OnBoth([&](HarnessDevice& device) {
            PageCase c;
            c.name = r.name;
            c.pageId = kPage;
            const Bytes seed = SvacRecord(0, r.record);
            c.seed = [&](HarnessDevice& d) {
                SeedChannels(d, 4, seed);
                d.SeedRecord(kCmdEncodeAll, -1, Encoding({}));
            };
            c.shown = Enabled(r.on, r.off);
            c.shown.push_back(ExpectChecked(kExt, seed[172] != 0));
            c.shown.push_back(ExpectChecked(kMonitor, seed[174] != 0));
            c.shown.push_back(ExpectSelection(kRoiLevel, 2));
            c.shown.push_back(ExpectSelection(kBase, 3));
            c.shown.push_back(ExpectText(kPwd, "secret"));
            c.saveButton = kSave;
            c.writes = {{kCmdSvac, 0, {}}};  // every value written back as read
            c.boxes = {kSaved};
            Run(c, device);
        });
    }
}

TEST_F(SvacPageTest, ClicksApplyTheRowsThatDependOnThem) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "ROI on, SVC off, password off";
        c.pageId = kPage;
        const Bytes seed = SvacRecord(0, {{4, 0}});
        c.seed = [&](HarnessDevice& d) { SeedChannels(d, 4, seed); };
        c.edits = {ClickOn(kRoi), ClickOn(kSvc), ClickOn(kPwdOn)};
        c.edited = Enabled({kRoiSkip, kRoiLevel, kArea, kSvc}, {kRate, kSvcRoi, kBase, kPwd});
        c.saveButton = kSave;
        c.writes = {{kCmdSvac, 0, {1, 4, 136}}};
        c.boxes = {kSaved};
        Run(c, device);
    });
}

TEST_F(SvacPageTest, H265At1080PLocksScalableCodingOfThatChannelOnly) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "channel 1 locked, channel 2 at 720P not";
        c.pageId = kPage;
        const Bytes seed = SvacRecord(0);
        c.seed = [&](HarnessDevice& d) {
            SeedChannels(d, 4, seed);
            d.SeedRecord(kCmdEncodeAll, -1, Encoding({{0, 8, 10}, {1, 8, 9}}));
        };
        c.shown = Enabled({kRoiSkip}, {kSvc, kRate, kSvcRoi, kBase});
        c.shown.push_back(ExpectChecked(kSvc, false));
        // The user may still switch ROI; the SVC rows stay off.
        c.edits = {ClickOn(kRoi), ClickOn(kRoi)};
        c.edited = Enabled({kRoiSkip}, {kSvc, kRate, kSvcRoi, kBase});
        c.saveButton = kSave;
        c.writes = {{kCmdSvac, 0, {136}}};  // the SVC switch goes back as shown: off
        c.boxes = {kSaved};
        c.afterSave = {ExpectChecked(kSvc, false), ExpectEnabled(kSvc, false)};
        Run(c, device);

        PageCase other = c;
        other.name = "channel 2";
        other.seed = [&](HarnessDevice& d) {
            SeedChannels(d, 4, seed);
            d.SeedRecord(kCmdEncodeAll, -1, Encoding({{0, 8, 10}, {1, 8, 9}}));
        };
        other.shown = {};
        other.edits = {SelectItem(CDlgCfgSVAC::kChannelList, 1)};
        other.edited = Enabled({kSvc, kRate, kSvcRoi, kBase}, {});
        other.edited.push_back(ExpectChecked(kSvc, true));
        other.writes = {{kCmdSvac, 1, {}}};
        other.afterSave = {};
        Run(other, device);
    });
}

TEST_F(SvacPageTest, TheChannelListChoosesTheRecordReadAndWritten) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "channel 3 read and written on channel 3";
        c.pageId = kPage;
        c.seed = [](HarnessDevice& d) {
            SeedChannels(d, 4, SvacRecord(0));
            d.SeedRecord(kCmdSvac, 3, SvacRecord(3, {{5, 1}, {6, 3}, {137, 2}}));
        };
        c.inspect = [](CWnd& page) {
            auto* list = static_cast<CComboBox*>(page.GetDlgItem(CDlgCfgSVAC::kChannelList));
            ASSERT_EQ(list->GetCount(), 4);
            CString last;
            list->GetLBText(3, last);
            EXPECT_EQ(last.str(), "strTongdao04");
            EXPECT_EQ(list->GetItemData(3), 3u);
        };
        c.shown = {ExpectSelection(CDlgCfgSVAC::kChannelList, 0), ExpectChecked(kRoiSkip, false)};
        c.edits = {SelectItem(CDlgCfgSVAC::kChannelList, 3), SelectItem(kBase, 0),
                   PasteInto(kPwd, "new-secret")};
        c.edited = {ExpectChecked(kRoiSkip, true), ExpectSelection(kRoiLevel, 3),
                    ExpectSelection(kRate, 2)};
        c.saveButton = kSave;
        Bytes after = SvacRecord(3, {{5, 1}, {6, 3}, {137, 2}, {140, 0}});
        after = PutText(after, 208, 16, "new-secret");
        c.writes = {{kCmdSvac, 3, Diff(SvacRecord(3, {{5, 1}, {6, 3}, {137, 2}}), after)}};
        c.boxes = {kSaved};
        Run(c, device);
    });
}

TEST_F(SvacPageTest, AreaDialogPictureSizeAndAreasKeptForTheNextSave) {
    struct Row {
        const char* name;
        uint32_t code;
        uint8_t standard;
        int width;
        int height;
    };
    const Row rows[] = {
        {"720P", 9, 0, 1280, 704},      {"1080P", 10, 0, 1920, 1072},
        {"D1, 25 fps", 0, 0, 704, 576}, {"D1, 30 fps", 0, 1, 704, 480},
        {"640 x 480", 5, 1, 640, 480},  {"a code above the table", 20, 0, 704, 576},
    };
    auto device = MakeMemoryDevice(true);
    for (const Row& r : rows) {
        PageCase c;
        c.name = r.name;
        c.pageId = kPage;
        c.seed = [&](HarnessDevice& d) {
            SeedChannels(d, 4, SvacRecord(0));
            d.SeedRecord(kCmdEncodeAll, -1, Encoding({{1, 7, r.code}}));
            d.SeedRecord(kCmdConfig, -1, Config(r.standard));
        };
        c.edits = {SelectItem(CDlgCfgSVAC::kChannelList, 1)};
        c.withPage = [&](CWnd& page) {
            driver.ExpectModal(CDlgSvacAreaSet::IDD, [&](CDialog& d) {
                auto& dialog = static_cast<CDlgSvacAreaSet&>(d);
                EXPECT_EQ(dialog.m_pictureWidth, r.width);
                EXPECT_EQ(dialog.m_pictureHeight, r.height);
                EXPECT_EQ(dialog.m_channel, 1);
                const Bytes seed = SvacRecord(1);
                EXPECT_EQ(
                    Bytes(dialog.m_areas.begin(), dialog.m_areas.end()),
                    Bytes(seed.begin() + kAreaOffset, seed.begin() + kAreaOffset + kAreaBytes));
                driver.Click(d, IDCANCEL);
            });
            EXPECT_TRUE(driver.Click(page, kArea));
        };
        Run(c, *device);
    }

    // OK: the dialog's 80 bytes are written with the next Save; nothing before it.
    OnBoth([&](HarnessDevice& d) {
        PageCase c;
        c.name = "areas after OK";
        c.pageId = kPage;
        const Bytes seed = SvacRecord(0);
        c.seed = [&](HarnessDevice& dev) { SeedChannels(dev, 4, seed); };
        c.withPage = [&](CWnd& page) {
            Bytes areas;
            driver.ExpectModal(CDlgSvacAreaSet::IDD, [&](CDialog& dlg) {
                auto& dialog = static_cast<CDlgSvacAreaSet&>(dlg);
                // Entry 3 (no rectangle in the editor) as the dialog's caller left it.
                for (size_t i = 60; i < 80; ++i) {
                    dialog.m_areas[i] = static_cast<uint8_t>(i);
                }
                driver.Click(dlg, IDOK);
                areas.assign(dialog.m_areas.begin(), dialog.m_areas.end());  // as OK left them
            });
            EXPECT_TRUE(driver.Click(page, kArea));
            EXPECT_TRUE(d.NewWrites().empty());
            ASSERT_EQ(areas.size(), static_cast<size_t>(kAreaBytes));
            EXPECT_EQ(areas[79], 79);
            Bytes after = seed;
            std::copy(areas.begin(), areas.end(), after.begin() + kAreaOffset);
            // The case's expected write: the area bytes only (the harness reads it after the save).
            c.writes = {{kCmdSvac, 0, Diff(seed, after)}};
        };
        c.saveButton = kSave;
        c.writes = {{kCmdSvac, 0, {}}};
        c.boxes = {kSaved};
        Run(c, d);
        const Bytes stored = d.Stored(kCmdSvac, 0);
        ASSERT_EQ(stored.size(), static_cast<size_t>(kSvacSize));
        EXPECT_EQ(stored[kAreaOffset + 70], 70);
    });
}

TEST_F(SvacPageTest, FailedReadsAndWrites) {
    OnBoth([&](HarnessDevice& device) {
        {
            PageCase c;
            c.name = "the record's read fails: Save stays disabled";
            c.pageId = kPage;
            c.seed = [](HarnessDevice& d) {
                SeedChannels(d, 4, SvacRecord(0));
                d.FailRead(kCmdSvac);
            };
            c.shown = {ExpectEnabled(kSave, false)};
            Run(c, device);
            device.ClearFaults();
        }
        {
            PageCase c;
            c.name = "the encoding record's read fails: nothing locked";
            c.pageId = kPage;
            c.seed = [](HarnessDevice& d) {
                SeedChannels(d, 4, SvacRecord(0));
                d.SeedRecord(kCmdEncodeAll, -1, Encoding({{0, 8, 10}}));
                d.FailRead(kCmdEncodeAll);
            };
            c.shown = {ExpectEnabled(kSvc, true), ExpectChecked(kSvc, true),
                       ExpectEnabled(kSave, true)};
            Run(c, device);
            device.ClearFaults();
        }
        {
            PageCase c;
            c.name = "the write is refused";
            c.pageId = kPage;
            c.seed = [](HarnessDevice& d) {
                SeedChannels(d, 4, SvacRecord(0));
                d.SeedRecord(kCmdEncodeAll, -1, Encoding({}));
            };
            c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kCmdSvac); };
            c.edits = {ClickOn(kRoiSkip)};
            c.saveButton = kSave;
            c.writes = {{kCmdSvac, 0, {5}}};
            c.boxes = {kFailed};
            c.afterSave = {ExpectEnabled(kSave, true)};
            Run(c, device);
            device.ClearFaults();
        }
    });
}

// The page on devsim's SVAC profile with the real texts, in Chinese and in English.
TEST_F(SvacPageTest, PicturesInChineseAndEnglish) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        DevsimDevice device("channels=4 profile=recorder,mask-rights,svac", Host().GetSafeHwnd(),
                            true);
        ASSERT_TRUE(device.ok());
        device.Engine().LoadLanguage(language);
        PageCase c;
        c.name = "devsim SVAC page";
        c.pageId = kPage;
        // devsim's channel 1 is H.265 at 1080P: its SVC switch is locked.
        c.shown = {ExpectChecked(kRoi, true), ExpectEnabled(kSvc, false),
                   ExpectEnabled(kSave, true)};
        c.screenshot = language == 0 ? "svac_page_chs" : "svac_page_eng";
        c.edits = {SelectItem(CDlgCfgSVAC::kChannelList, 2)};
        c.edited = {ExpectEnabled(kSvc, true), ExpectChecked(kSvc, true),
                    ExpectSelection(kRate, 1)};
        Run(c, device);
    }
}

}  // namespace
