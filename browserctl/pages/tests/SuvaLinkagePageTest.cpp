// The video-analysis linkage page (page 88) through the page harness, on the
// in-memory device and on devsim: the channels and box rows of a device with
// digital channels, edits kept across a channel change and saved together,
// Copy, the schedule and region editors on the slot, and what each device
// kind disables.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/analysis/CDlgCfgSUVA.h"
#include "browserctl/pages/analysis/CDlgCfgSUVAAll.h"
#include "browserctl/pages/analysis/SuvaRecords.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/tests/AlarmSeeds.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace pages::alarm;
using namespace pages::analysis;
using P = CDlgCfgSUVAAll;
const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};  // the window's box

// Slots whose values the controls show as they are, masks inside the box
// rows of an 8 + 8 channel device with two outputs, bytes no control shows.
std::unique_ptr<SDK_SUVA_CFG> SeedRecord() {
    auto r = ZeroedRecord<SDK_SUVA_CFG>();
    r->reserved0 = 0x11223344;
    for (int c = 0; c < kSuvaSlots; ++c) {
        SDK_SUVA_CHANNEL& s = r->channels[c];
        s.reserved0 = 0xA0 + c;
        s.enable = c % 2;
        s.sensitivity = 1 + c % 6;
        for (int i = 0; i < kSuvaRegionsSize; ++i) {
            s.regions[i] = static_cast<uint8_t>(c + i);
        }
        s.reserved140[2] = 0x77;
        s.schedule[0] = {1, 0, 0, 0, 23, 59, 59, {0, 0}};
        SDK_EVENT_HANDLER_EX& h = s.handler;
        h.recordMask = 0x8001U;
        h.tourMask = 0x2;
        h.snapshotMask = 0x80;
        h.outputMask = 0x2;
        h.recordDelay = 30;
        h.outputDelay = 40;
        h.record = 1;
        h.debounce = 5 + c;
        h.ftp = 1;
        h.word216 = 0x5A;
        h.reserved220[3] = static_cast<uint8_t>(c);
        s.reserved892[0] = 0x99;
    }
    return r;
}

std::vector<uint8_t> Digital(uint16_t count) {
    std::vector<uint8_t> a(24, 0);
    a[0] = static_cast<uint8_t>(count);
    return a;
}

PageCase SuvaCase(const char* name, const SDK_SUVA_CFG& seed) {
    PageCase c;
    c.name = name;
    c.pageId = P::kPageId;
    c.channels = 8;
    c.info = {{49, 2}, {51, 100}};
    c.seed = [seed](HarnessDevice& d) {
        d.SeedAbility(41, Digital(8));
        d.SeedRecord(kCmdSuva, -1, Bytes(seed));
    };
    return c;
}

std::vector<int> Changed(const SDK_SUVA_CFG& seed, const SDK_SUVA_CFG& expected) {
    return Diff(Bytes(seed), Bytes(expected));
}

class SuvaLinkagePageTest : public BothDevicesTest {
protected:
    void RunOnBoth(const PageCase& c, const std::function<void()>& beforeEach = nullptr) {
        SCOPED_TRACE(c.name);
        OnBothDevices("channels=8 profile=recorder,mask-rights", [&](HarnessDevice& device) {
            if (beforeEach) {
                beforeEach();
            }
            Run(c, device);
        });
    }
};

TEST_F(SuvaLinkagePageTest, ChannelsBoxesAndEditsAcrossChannels) {
    auto seed = SeedRecord();
    PageCase c = SuvaCase("8 + 8 channels; two channels edited, saved together", *seed);
    c.shown = {ExpectSelection(P::kChannelCombo, 0), ExpectChecked(P::kEnable, false),
               ExpectSelection(P::kSensitivity, 0),  ExpectText(P::kDebounce, "5"),
               ExpectText(P::kRecordDelay, "30"),    ExpectText(P::kOutputDelay, "40"),
               ExpectChecked(P::kRecordWord, true),  ExpectChecked(P::kTourWord, false)};
    c.inspect = [](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        EXPECT_EQ(p.SlotCount(), 16);
        EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(P::kChannelCombo))->GetCount(), 16);
        EXPECT_EQ(p.Boxes(P::kOutputs).size(), 2U);
        EXPECT_EQ(p.Boxes(P::kRecords).size(), 16U);
        EXPECT_EQ(p.Boxes(P::kTours).size(), 16U);
        EXPECT_EQ(p.Boxes(P::kSnapshots).size(), 8U);
        EXPECT_EQ(p.Boxes(P::kRecords)[0]->GetCheck(), BST_CHECKED);
        EXPECT_EQ(p.Boxes(P::kRecords)[15]->GetCheck(), BST_CHECKED);
        EXPECT_EQ(p.Boxes(P::kRecords)[1]->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(p.Boxes(P::kSnapshots)[7]->GetCheck(), BST_CHECKED);
        // Ids count up from 1125 across the rows; each row beside its flag box.
        EXPECT_EQ(p.Boxes(P::kOutputs)[0]->GetDlgCtrlID(), P::kFirstBoxId);
        EXPECT_EQ(p.Boxes(P::kRecords)[0]->GetDlgCtrlID(), P::kFirstBoxId + 2);
        EXPECT_EQ(p.Boxes(P::kSnapshots)[7]->GetDlgCtrlID(), P::kFirstBoxId + 2 + 16 + 16 + 7);
        CRect first;
        CRect next;
        p.Boxes(P::kTours)[0]->GetWindowRect(&first);
        p.Boxes(P::kTours)[1]->GetWindowRect(&next);
        EXPECT_EQ(next.left - first.left, 22);
        EXPECT_EQ(first.Width(), 20);
    };
    c.edits = {SetCheck(P::kEnable, true), TypeInto(P::kDebounce, "33"),
               SelectItem(P::kChannelCombo, 9), SetCheck(P::kTourWord, true),
               SelectItem(P::kSensitivity, 5)};
    c.edited = {ExpectText(P::kDebounce, "14"), ExpectChecked(P::kEnable, true)};
    c.withPage = [this](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        // Channel 10: tour 3; back on channel 1 its edits are there.
        driver.Click(page, p.Boxes(P::kTours)[2]->GetDlgCtrlID());
        driver.Click(page, p.Boxes(P::kRecords)[15]->GetDlgCtrlID());
        EXPECT_TRUE(driver.SelectCombo(page, P::kChannelCombo, 0));
        EXPECT_EQ(Text(page, P::kDebounce), "33");
        EXPECT_EQ(page.IsDlgButtonChecked(P::kEnable), BST_CHECKED);
        EXPECT_TRUE(driver.SelectCombo(page, P::kChannelCombo, 9));
        EXPECT_EQ(p.Boxes(P::kTours)[2]->GetCheck(), BST_CHECKED);
    };
    c.saveButton = P::kSave;
    auto expected = std::make_unique<SDK_SUVA_CFG>(*seed);
    expected->channels[0].enable = 1;
    expected->channels[0].handler.debounce = 33;
    expected->channels[9].handler.tour = 1;
    expected->channels[9].handler.tourMask = 0x2 | 0x4;
    expected->channels[9].handler.recordMask = 0x1;
    expected->channels[9].sensitivity = 6;
    c.writes = {{kCmdSuva, -1, Changed(*seed, *expected)}};
    c.progress = {"3,1"};
    c.boxes = kSuccess;
    RunOnBoth(c);
}

TEST_F(SuvaLinkagePageTest, CopyScheduleAndRegions) {
    auto seed = SeedRecord();
    {
        PageCase c = SuvaCase("Copy: channel 3's slot in every channel below 16", *seed);
        c.edits = {SelectItem(P::kChannelCombo, 2), TypeInto(P::kDebounce, "99")};
        c.saveButton = P::kCopy;
        auto expected = std::make_unique<SDK_SUVA_CFG>(*seed);
        expected->channels[2].handler.debounce = 99;
        for (int ch = 0; ch < 16; ++ch) {
            expected->channels[ch] = expected->channels[2];
        }
        c.writes = {{kCmdSuva, -1, Changed(*seed, *expected)}};
        c.progress = {"3,1"};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = SuvaCase("Monday and a rectangle cleared through the editors", *seed);
        c.edits = {SelectItem(P::kChannelCombo, 1), ClickOn(P::kScheduleButton),
                   ClickOn(P::kRegions)};
        c.saveButton = P::kSave;
        auto expected = std::make_unique<SDK_SUVA_CFG>(*seed);
        expected->channels[1].schedule[6] = {1, 8, 0, 0, 9, 30, 0, {0, 0}};
        // The editor cleared: every entry empty (0, 255, 255, 255, 255).
        for (int e = 0; e < kSuvaEntryCount; ++e) {
            uint8_t* p = expected->channels[1].regions + kSuvaEntriesOffset + e * kSuvaEntrySize;
            p[0] = 0;
            std::memset(p + 1, 255, 4);
        }
        c.writes = {{kCmdSuva, -1, Changed(*seed, *expected)}};
        c.progress = {"3,1"};
        c.boxes = kSuccess;
        RunOnBoth(c, [this] {
            driver.ExpectModal(CDlgTimeWeek::IDD, [this](CDialog& d) {
                static_cast<CDlgTimeWeek&>(d).m_week[1][0] = {1, 8, 0, 0, 9, 30, 0};
                driver.Click(d, IDOK);
            });
            driver.ExpectModal(CDlgCfgSUVA::IDD, [this](CDialog& d) {
                auto& editor = static_cast<CDlgCfgSUVA&>(d);
                EXPECT_EQ(editor.m_channel, 1);
                EXPECT_EQ(editor.m_regions.bytes[0], 1);  // slot 1's block
                driver.Click(d, CDlgCfgSUVA::kClear);
                driver.Click(d, IDOK);
            });
        });
    }
    {
        PageCase c = SuvaCase("a failed write reports -1", *seed);
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kCmdSuva); };
        c.saveButton = P::kSave;
        c.writes = {{kCmdSuva, -1, {}}};  // tried, refused
        c.progress = {"3,-1"};
        c.boxes = {"Error|SaveFail|16"};
        RunOnBoth(c);
    }
}

TEST_F(SuvaLinkagePageTest, DeviceKindsDisableTheirControls) {
    auto seed = SeedRecord();
    struct Row {
        uint8_t kind;
        bool prompt, label, tours, record;
    };
    const Row rows[] = {{100, true, true, true, true},   {101, false, false, false, true},
                        {102, false, true, false, true}, {103, true, true, true, false},
                        {104, false, false, true, true}, {105, true, true, true, true}};
    for (const Row& r : rows) {
        PageCase c = SuvaCase("device kind", *seed);
        c.info = {{49, 2}, {51, r.kind}};
        c.shown = {ExpectEnabled(P::kPrompt, r.prompt),
                   ExpectEnabled(516, r.label),
                   ExpectEnabled(P::kRecordWord, r.record),
                   ExpectEnabled(P::kRecordDelay, r.record),
                   ExpectEnabled(466, r.record),
                   ExpectEnabled(P::kBuzzer, true)};
        c.inspect = [r](CWnd& page) {
            auto& p = dynamic_cast<P&>(page);
            EXPECT_EQ(p.Boxes(P::kTours)[0]->IsWindowEnabled() != FALSE, r.tours) << int(r.kind);
            EXPECT_EQ(p.Boxes(P::kRecords)[3]->IsWindowEnabled() != FALSE, r.record) << int(r.kind);
        };
        auto memory = MakeMemoryDevice();
        Run(c, *memory);
    }
}

TEST_F(SuvaLinkagePageTest, DevsimProfileInBothLanguages) {
    for (int language : {0, 1}) {
        DevsimDevice devsim("channels=8 profile=recorder,mask-rights,video-analysis",
                            Host().GetSafeHwnd(), true);
        ASSERT_TRUE(devsim.ok());
        devsim.Engine().LoadLanguage(language);
        PageCase c;
        c.name = language == 0 ? "chinese" : "english";
        c.pageId = P::kPageId;
        c.channels = 8;
        c.info = {{49, 2}, {51, 100}};
        c.screenshot = language == 0 ? "suva-linkage-page" : "suva-linkage-page-eng";
        c.shown = {ExpectText(P::kSave, language == 0 ? "保存" : "Save"),
                   ExpectChecked(P::kEnable, true), ExpectSelection(P::kSensitivity, 2),
                   ExpectText(P::kDebounce, "5"), ExpectChecked(P::kRecordWord, true)};
        c.inspect = [](CWnd& page) {
            auto& p = dynamic_cast<P&>(page);
            EXPECT_EQ(p.Boxes(P::kRecords)[0]->GetCheck(), BST_CHECKED);
            // The profile's region: a rectangle over the picture's top-left quarter.
            const SuvaEntry e = [&] {
                SDK_SUVA_REGIONS r;
                std::memcpy(r.bytes.data(), p.EditRecord().channels[3].regions, kSuvaRegionsSize);
                return r.Entry(0);
            }();
            EXPECT_EQ(e.kind, kSuvaTRect);
            EXPECT_EQ(e.x2, 88);
        };
        Run(c, devsim);
    }
}

TEST_F(SuvaLinkagePageTest, RegionEditorOverTheLivePicture) {
    auto seed = SeedRecord();
    DevsimDevice devsim("channels=8 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    PageCase c = SuvaCase("a rectangle drawn over channel 2's snapshot", *seed);
    c.edits = {SelectItem(P::kChannelCombo, 1), ClickOn(P::kRegions)};
    c.saveButton = P::kSave;
    driver.ExpectModal(CDlgCfgSUVA::IDD, [this](CDialog& d) {
        auto& editor = static_cast<CDlgCfgSUVA&>(d);
        driver.PumpUntilIdle();
        EXPECT_TRUE(editor.HasSnapshot());
        driver.Click(d, CDlgCfgSUVA::kClear);
        driver.Click(d, CDlgCfgSUVA::kTRect);
        const CRect r = editor.CanvasRect();
        EXPECT_TRUE(
            driver.Drag(d, CPoint(r.left + 100, r.top + 80), CPoint(r.left + 500, r.top + 400)));
        EXPECT_EQ(editor.Trackers().GetCount(), 1);
        editor.Invalidate();
        driver.PumpUntilIdle();
        Screenshot(d, "suva-region-editor-devsim");
        driver.Click(d, IDOK);
    });
    auto expected = std::make_unique<SDK_SUVA_CFG>(*seed);
    SDK_SUVA_REGIONS drawn;
    std::memcpy(drawn.bytes.data(), seed->channels[1].regions, kSuvaRegionsSize);
    drawn.SetEntry(0, SuvaEntry{kSuvaTRect, 25, 20, 125, 100});
    for (int i = 1; i < kSuvaEntryCount; ++i) {
        drawn.SetEntry(i, SuvaEntry{0, 255, 255, 255, 255});
    }
    std::memcpy(expected->channels[1].regions, drawn.bytes.data(), kSuvaRegionsSize);
    c.writes = {{kCmdSuva, -1, Changed(*seed, *expected)}};
    c.check = [](HarnessDevice& d) {
        auto stored = FromBytes<SDK_SUVA_CFG>(d.Stored(kCmdSuva, -1));
        SDK_SUVA_REGIONS r;
        std::memcpy(r.bytes.data(), stored->channels[1].regions, kSuvaRegionsSize);
        const SuvaEntry e = r.Entry(0);
        EXPECT_EQ(e.kind, kSuvaTRect);
        EXPECT_EQ(e.x1, 25);  // 100 pixels of 704, units of 4
        EXPECT_EQ(e.y1, 20);
        EXPECT_EQ(e.x2, 125);
        EXPECT_EQ(e.y2, 100);
        EXPECT_EQ(r.Entry(1).x1, 255);  // the rest empty
    };
    c.boxes = {"提示|保存成功！|64"};  // the real texts
    Run(c, devsim);
}

}  // namespace
