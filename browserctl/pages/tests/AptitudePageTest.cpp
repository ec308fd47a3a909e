// The intelligent-detection rule page (page 36) through the page harness, on
// the in-memory device and on devsim: the channel list bounded by the
// analysis channels, the analysis mask, the debounce, the sixteen boxes of
// each list on a device of more channels, lists whose flag is cleared, the
// boxes a device kind hides, the schedule and PTZ edits across the save's
// fresh read, and a module address picked from devsim's module search.

#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/analysis/AnalysisRecords.h"
#include "browserctl/pages/analysis/CDlgAptitude.h"
#include "browserctl/pages/analysis/DlgSearchTorel.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/tests/AlarmSeeds.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CListCtrl.h"
#include "testing/Ports.h"
#include "tools/devsim/AnalysisModule.h"

namespace {

using namespace pagestest;
using namespace pages::alarm;
using namespace pages::analysis;
using P = CDlgAptitude;

constexpr int kChannel = 542, kSave = 321, kDebounce = 512, kSmokeFire = 727, kCrossLine = 720,
              kIntrusion = 721, kRecordWord = 455, kRecordBox1 = 456, kRecordBox16 = 494,
              kTourWord = 468, kTourBox16 = 502, kSnapshotWord = 478, kPrompt = 515, kBuzzer = 519,
              kAddress = 783;
const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};

// Entries whose values the controls show as they are (an unedited save
// changes only the count), with bytes no control shows.
std::unique_ptr<SDK_ANALYSIS_CFG> SeedRecord() {
    auto r = ZeroedRecord<SDK_ANALYSIS_CFG>();
    r->count = 5;
    for (int i = 0; i < kAnalysisEntries; ++i) {
        SDK_ANALYSIS_CHANNEL& e = r->channels[i];
        e.analysisMask = 0xABC00000U | kMaskTracking | 0x04;  // intrusion; bits 9.. the device's
        e.moduleAddress = 0x0100007F;                         // 127.0.0.1
        e.reserved[1] = 0x42;
        e.schedule[0] = {1, 0, 0, 0, 23, 59, 59};
        SDK_EVENT_HANDLER& h = e.handler;
        h.reserved0 = 0x55;
        h.flags = kActRecord | kActPrompt | kActBuzzer | 0x80 | 0x1000;
        h.outputDelay = 10;
        h.recordDelay = 20;
        h.debounce = 5;
        h.records[0] = 1;
        for (int k = 16; k < kFullChannels; ++k) {
            h.records[k] = 7;  // beyond the boxes: never written
            h.tours[k] = 7;
            h.snapshots[k] = 7;
        }
        h.byte228 = 0x5A;
    }
    r->channels[1].handler.tours[2] = 1;
    return r;
}

PageCase AptitudeCase(const char* name, const SDK_ANALYSIS_CFG& seed, uint32_t analysisChannels) {
    PageCase c;
    c.name = name;
    c.pageId = P::kPageId;
    c.info = {{49, 2}};
    c.seed = [seed, analysisChannels](HarnessDevice& d) {
        d.SeedAbility(kAbilityAnalysisChannels, {static_cast<uint8_t>(analysisChannels), 0, 0, 0});
        d.SeedRecord(kCmdAnalysis, -1, Bytes(seed));
    };
    return c;
}

// The offsets a save of expected changes against seed.
std::vector<int> Changed(const SDK_ANALYSIS_CFG& seed, const SDK_ANALYSIS_CFG& expected) {
    return Diff(Bytes(seed), Bytes(expected));
}

class AptitudePageTest : public BothDevicesTest {
protected:
    void RunOnBoth(const PageCase& c, const std::function<void()>& beforeEach = nullptr) {
        SCOPED_TRACE(c.name);
        OnBothDevices("channels=4 profile=recorder,mask-rights", [&](HarnessDevice& device) {
            if (beforeEach) {
                beforeEach();
            }
            Run(c, device);
        });
    }
};

TEST_F(AptitudePageTest, ChannelsMaskAndDebounce) {
    auto seed = SeedRecord();
    {
        PageCase c = AptitudeCase("two analysis channels of four; count from ability 33", *seed, 2);
        c.shown = {ExpectText(kAddress, "127.0.0.1"),
                   ExpectChecked(kIntrusion, true),
                   ExpectChecked(kCrossLine, false),
                   ExpectVisible(719, false),
                   ExpectText(kDebounce, "5"),
                   ExpectChecked(kRecordWord, true),
                   ExpectChecked(kRecordBox1, true),
                   ExpectText(514, "10"),
                   ExpectText(513, "20"),
                   ExpectEnabled(kSave, true)};
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(kChannel))->GetCount(), 2);
        };
        c.edits = {SelectItem(kChannel, 1)};
        c.edited = {ExpectChecked(468, false), ExpectChecked(471, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 2;
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.progress = {"1,0", "1,25", "1,30", "1,50", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("no analysis channel: empty list, Save disabled", *seed, 0);
        c.shown = {ExpectEnabled(kSave, false)};
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(kChannel))->GetCount(), 0);
        };
        c.progress = {"1,0", "3,0"};
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("smoke and fire alone; debounce 999 becomes 600", *seed, 4);
        c.edits = {SetCheck(kIntrusion, false), SetCheck(kSmokeFire, true),
                   TypeInto(kDebounce, "999")};
        c.edited = {ExpectText(kDebounce, "600")};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 4;
        expected->channels[0].analysisMask = 0xABC00000U | kMaskSmokeFire;
        expected->channels[0].handler.debounce = 600;
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("ability 33 fails: the progress ends with its result", *seed, 2);
        c.seed = [](HarnessDevice& d) { d.FailAbility(kAbilityAnalysisChannels); };
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "2,100", "3,-1"};
        c.boxes = {"Error|SaveFail|16"};  // the window's box for -1
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("a failed read: silent, Save disabled", *seed, 2);
        c.seed = [s = *seed](HarnessDevice& d) {
            d.SeedAbility(kAbilityAnalysisChannels, {2, 0, 0, 0});
            d.FailRead(kCmdAnalysis);
        };
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("a failed fresh read writes nothing", *seed, 2);
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(kCmdAnalysis); };
        c.saveButton = kSave;
        c.writes = {};
        c.progress = {"1,0", "1,25", "1,30", "3,-1"};
        c.boxes = {"Error|SaveFail|16"};
        RunOnBoth(c);
    }
}

TEST_F(AptitudePageTest, ListsFlagsAndHiddenBoxes) {
    auto seed = SeedRecord();
    {
        PageCase c =
            AptitudeCase("32 channels: sixteen boxes a list, bytes 16.. untouched", *seed, 16);
        c.channels = 32;
        c.shown = {ExpectVisible(kRecordBox16, true), ExpectVisible(kTourBox16, true)};
        c.edits = {SetCheck(kRecordBox16, true), SetCheck(kTourWord, true),
                   SetCheck(kTourBox16, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 16;
        SDK_EVENT_HANDLER& h = expected->channels[0].handler;
        h.records[15] = 1;
        h.tours[15] = 1;
        h.flags |= kActTour;
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("record flag cleared: the record bytes as read", *seed, 2);
        c.edits = {SetCheck(kRecordWord, false), SetCheck(kRecordBox1, false),
                   SetCheck(kRecordBox1 + 2, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 2;
        expected->channels[0].handler.flags &= ~static_cast<uint32_t>(kActRecord);
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    for (uint8_t kind : {101, 104}) {
        PageCase c = AptitudeCase("kinds 101 and 104 hide prompt and buzzer, flags kept", *seed, 2);
        c.seed = [s = *seed, kind](HarnessDevice& d) {
            d.SeedAbility(kAbilityAnalysisChannels, {2, 0, 0, 0});
            d.SeedAbility(59, {kind, 0, 0, 0});
            d.SeedRecord(kCmdAnalysis, -1, Bytes(s));
        };
        c.shown = {ExpectVisible(kPrompt, false), ExpectVisible(kBuzzer, false),
                   ExpectChecked(kPrompt, true), ExpectChecked(kBuzzer, true),
                   ExpectVisible(kSnapshotWord, false)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 2;
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = AptitudeCase("ability 48 shows the snapshot boxes of the channels", *seed, 2);
        c.seed = [s = *seed](HarnessDevice& d) {
            d.SeedAbility(kAbilityAnalysisChannels, {2, 0, 0, 0});
            d.SeedAbility(48, std::vector<uint8_t>(128, 1));
            d.SeedRecord(kCmdAnalysis, -1, Bytes(s));
        };
        c.shown = {ExpectVisible(kSnapshotWord, true), ExpectVisible(479, true),
                   ExpectVisible(482, true), ExpectVisible(486, false),
                   ExpectVisible(kPrompt, true)};
        c.edits = {SetCheck(kSnapshotWord, true), SetCheck(482, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
        expected->count = 2;
        expected->channels[0].handler.flags |= kActSnapshot;
        expected->channels[0].handler.snapshots[3] = 1;
        c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
}

TEST_F(AptitudePageTest, ScheduleAndPtzSurviveTheFreshRead) {
    auto seed = SeedRecord();
    PageCase c = AptitudeCase("Tuesday and a preset, while another entry changed", *seed, 2);
    c.edits = {ClickOn(308), ClickOn(311)};
    c.beforeSave = [](HarnessDevice& d) {
        auto now = FromBytes<SDK_ANALYSIS_CFG>(d.Stored(kCmdAnalysis, -1));
        now->channels[1].handler.debounce = 77;                 // another writer's change stays
        now->channels[0].schedule[13] = {1, 1, 0, 0, 2, 0, 0};  // the page's schedule wins
        d.SeedRecord(kCmdAnalysis, -1, Bytes(*now));
    };
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
    expected->count = 2;
    expected->channels[0].schedule[12] = {1, 8, 0, 0, 9, 30, 0};
    expected->channels[0].handler.ptz.links[1] = {2, 9};
    expected->channels[1].handler.debounce = 77;
    c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
    c.check = [&](HarnessDevice& d) { EXPECT_EQ(d.Stored(kCmdAnalysis, -1), Bytes(*expected)); };
    c.boxes = kSuccess;
    RunOnBoth(c, [this] {
        driver.ExpectModal(CDlgTimeWeek::IDD, [this](CDialog& d) {
            static_cast<CDlgTimeWeek&>(d).m_week[2][0] = {1, 8, 0, 0, 9, 30, 0};
            driver.Click(d, IDOK);
        });
        driver.ExpectModal(CDlgYuntaiPeizhi::IDD, [this](CDialog& d) {
            driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(1), 2);
            d.SetDlgItemText(CDlgYuntaiPeizhi::EditId(1), "9");
            driver.Click(d, IDOK);
        });
    });
}

class AptitudeModuleTest : public AptitudePageTest {
protected:
    void SetUp() override {
        AptitudePageTest::SetUp();
        devsim::AnalysisModuleOptions o;
        o.commandPort = 0;
        o.searchPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
        m_module = std::make_unique<devsim::AnalysisModule>(o);
        std::string error;
        ASSERT_TRUE(m_module->start(&error)) << error;
    }
    void TearDown() override {
        m_module.reset();
        AptitudePageTest::TearDown();
    }
    std::unique_ptr<devsim::AnalysisModule> m_module;
};

TEST_F(AptitudeModuleTest, AddModuleTakesTheAddressTheSearchReturns) {
    auto seed = SeedRecord();
    seed->channels[0].moduleAddress = 0x0900000A;  // 10.0.0.9 until the module is picked
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    PageCase c = AptitudeCase("a module picked from the search", *seed, 2);
    c.screenshot = "aptitude-page";
    c.inspect = [this](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        p.m_searchSettings.modulePort = m_module->searchPort();
        p.m_searchSettings.localPort =
            static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
        p.m_searchSettings.broadcast = "127.0.0.1";
        driver.ExpectModal(DlgSearchTorel::IDD, [this](CDialog& d) {
            auto* list = static_cast<CListCtrl*>(d.GetDlgItem(DlgSearchTorel::kList));
            ASSERT_EQ(list->GetItemCount(), 1);
            list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(driver.Click(page, CDlgAptitude::kAddModule));
        EXPECT_EQ(Text(page, kAddress), "127.0.0.1");
    };
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_ANALYSIS_CFG>(*seed);
    expected->count = 2;
    in_addr a{};
    ::inet_pton(AF_INET, "127.0.0.1", &a);
    expected->channels[0].moduleAddress = a.s_addr;
    c.writes = {{kCmdAnalysis, -1, Changed(*seed, *expected)}};
    c.boxes = {"提示|保存成功！|64"};
    Run(c, devsim);
}

TEST_F(AptitudePageTest, DevsimProfileInEnglish) {
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights,video-analysis",
                        Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    devsim.Engine().LoadLanguage(1);
    PageCase c;
    c.name = "english, the profile's two analysis channels";
    c.pageId = P::kPageId;
    c.info = {{49, 2}};
    c.shown = {ExpectText(kSmokeFire, "Smoke and fire detection"), ExpectChecked(kIntrusion, true),
               ExpectText(kAddress, "127.0.0.1"), ExpectChecked(kRecordBox1, true),
               ExpectText(kDebounce, "5")};
    c.inspect = [](CWnd& page) {
        EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(kChannel))->GetCount(), 2);
    };
    c.screenshot = "aptitude-page-eng";
    Run(c, devsim);
}

}  // namespace
