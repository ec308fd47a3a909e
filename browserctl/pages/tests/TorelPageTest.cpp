// The analysis module page against devsim's module on loopback and an
// in-memory device: the channel list, every rule read and written, the
// module's silence and bad replies, arming, the module address and web
// page, the number edits and the enable boxes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "browserctl/pages/analysis/CDlgTorelIP.h"
#include "browserctl/pages/analysis/DlgSearchTorel.h"
#include "browserctl/pages/analysis/TorelCodecs.h"
#include "browserctl/pages/tests/TorelPageFixture.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/win32/ShellExecute.h"
#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

using namespace pages::analysis;
using toreltest::kEntryBytes;

namespace {

class TorelPage : public toreltest::TorelPageTest {
protected:
    std::string Address(CDlgTorel& p) {
        DWORD host = 0;
        static_cast<CIPAddressCtrl*>(p.GetDlgItem(CDlgTorel::kModuleIp))->GetAddress(host);
        in_addr a{};
        a.s_addr = htonl(host);
        return inet_ntoa(a);
    }
    static void SetAddress(CDlgTorel& p, const char* text) {
        in_addr a{};
        ::inet_pton(AF_INET, text, &a);
        static_cast<CIPAddressCtrl*>(p.GetDlgItem(CDlgTorel::kModuleIp))
            ->SetAddress(ntohl(a.s_addr));
    }
    void SelectRule(CDlgTorel& p, int item) { driver.SelectCombo(p, CDlgTorel::kRuleType, item); }
    static uint32_t MaskOf(const std::vector<uint8_t>& record, int channel) {
        return ORLEX::Bytes::loadLE32(record.data() + 4 + channel * kEntryBytes);
    }
};

TEST_F(TorelPage, ChannelListFollowsTheAnalysisAbility) {
    const struct {
        const char* name;
        bool answers;
        uint32_t ability;
        int items;
        const char* first;
        const char* last;
    } rows[] = {
        {"four analysis channels", true, 4, 4, "T128 1", "T128 4"},
        {"more than the device has", true, 40, 16, "T128 1", "T128 16"},
        {"ability unanswered", false, 0, 16, "T128 01", "T128 16"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        control.ClearFaults();
        control.SetAbility(33,
                           std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&r.ability),
                                                reinterpret_cast<const uint8_t*>(&r.ability) + 4));
        if (!r.answers) {
            control.FailAbility(33);
        }
        page.reset();
        Open([&](CDlgTorel& p) {
            auto* box = static_cast<CComboBox*>(p.GetDlgItem(CDlgTorel::kChannel));
            ASSERT_EQ(box->GetCount(), r.items);
            CString text;
            box->GetLBText(0, text);
            EXPECT_EQ(text.str(), r.first);
            box->GetLBText(r.items - 1, text);
            EXPECT_EQ(text.str(), r.last);
            EXPECT_EQ(box->GetCurSel(), 0);
        });
    }
}

TEST_F(TorelPage, ChannelShowsItsModuleAndSetsTheEndpoint) {
    SeedRecord(3, {"127.0.0.1", "0.0.0.0", "10.1.2.3"});
    uint32_t four = 4;
    control.SetAbility(33, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&four),
                                                reinterpret_cast<uint8_t*>(&four) + 4));
    Open([&](CDlgTorel& p) {
        const std::string port = std::to_string(module->commandPort());
        EXPECT_EQ(Address(p), "127.0.0.1");
        EXPECT_EQ(Text(p, CDlgTorel::kPort), port);
        EXPECT_EQ(p.Transport().endpointPort(), module->commandPort());
        EXPECT_TRUE(p.HasBackground());
        // An entry with address 0: 0.0.0.0 and the port, the endpoint follows.
        driver.SelectCombo(p, CDlgTorel::kChannel, 1);
        EXPECT_EQ(Address(p), "0.0.0.0");
        EXPECT_EQ(Text(p, CDlgTorel::kPort), port);
        EXPECT_EQ(p.Transport().endpointAddress(), 0u);
        EXPECT_EQ(p.Transport().endpointPort(), module->commandPort());
        driver.SelectCombo(p, CDlgTorel::kChannel, 2);
        EXPECT_EQ(Address(p), "10.1.2.3");
        // Beyond the record's count: nothing shown, the endpoint stays.
        driver.SelectCombo(p, CDlgTorel::kChannel, 3);
        EXPECT_EQ(Address(p), "0.0.0.0");
        EXPECT_EQ(Text(p, CDlgTorel::kPort), "0");
        EXPECT_EQ(p.Transport().endpointPort(), module->commandPort());
    });
    // The picture went through a private file that is gone again.
    ASSERT_FALSE(control.capturedFiles.empty());
    for (const std::string& f : control.capturedFiles) {
        EXPECT_NE(::access(f.c_str(), F_OK), 0) << f;
    }
}

// A region of each region rule, and values other than the defaults.
void FillRules(CDlgTorel& p) {
    auto closed = [](SAPolygon& r, std::vector<SAPoint> c) {
        for (size_t i = 0; i < c.size(); ++i) {
            r.AddLine({c[i].x, c[i].y, c[(i + 1) % c.size()].x, c[(i + 1) % c.size()].y});
        }
    };
    for (int tab = 0; tab < 7; ++tab) {
        DetectInfo* rule = p.RegionRule(tab);
        rule->ClearRegions();
        auto region = rule->NewRegion();
        if (tab == CDlgTorel::kCrossLine) {
            for (int i = 0; i < 10; ++i) {  // a long reply: several fragments
                region->AddLine(
                    {100 + 50 * i, 100 + (i % 2) * 40, 150 + 50 * i, 100 + ((i + 1) % 2) * 40});
            }
        } else {
            closed(*region, {{40 + tab * 10, 50}, {300, 60 + tab}, {250, 400}});
        }
        if (tab == CDlgTorel::kConverse) {
            static_cast<SAConverseDetectPolygon&>(*region).SetDirection({600, 300});
        }
        rule->regions.push_back(std::move(region));
        rule->colorIndex = tab + 2;
    }
    p.m_crossLine.alarmThreshold = 11;
    p.m_wander.minDuration = 1250;
    p.m_static.grayThreshold = 99;
    p.m_lost.delayTime = 125;
    p.m_spray.damageLevel = 3;
    p.m_video.sensitivity = 7;
    p.m_video.minObjectSize = 13;
    p.m_video.noiseReduction = 0;
}

TEST_F(TorelPage, WritesEveryRuleAndReadsItBack) {
    const struct {
        int item;
        uint16_t writeCode;
        std::function<TorelBytes(const CDlgTorel&)> encode;
    } rows[] = {
        {1, kTorelWriteTracking, [](const CDlgTorel& p) { return EncodeTracking(p.m_tracking); }},
        {2, kTorelWriteCrossLine,
         [](const CDlgTorel& p) { return EncodeCrossLine(p.m_crossLine); }},
        {3, kTorelWriteCrossNet, [](const CDlgTorel& p) { return EncodeCrossNet(p.m_crossNet); }},
        {4, kTorelWriteConverse, [](const CDlgTorel& p) { return EncodeConverse(p.m_converse); }},
        {5, kTorelWriteWander, [](const CDlgTorel& p) { return EncodeWander(p.m_wander); }},
        {6, kTorelWriteStatic, [](const CDlgTorel& p) { return EncodeStatic(p.m_static); }},
        {7, kTorelWriteLost, [](const CDlgTorel& p) { return EncodeLost(p.m_lost); }},
        {8, kTorelWriteSpray, [](const CDlgTorel& p) { return EncodeSpray(p.m_spray); }},
        {0, kTorelWriteGeneral, [](const CDlgTorel& p) { return EncodeGeneral(p.m_video); }},
    };
    // Small fragments both ways: every exchange of a region rule spans several.
    module->setFragmentData(64);
    Open([&](CDlgTorel& p) {
        TorelSettings small;
        small.port = module->commandPort();
        small.fragmentData = 64;
        p.SetTorelSettings(small);
        p.OnChannelChange();
        FillRules(p);
        std::vector<TorelBytes> written;
        for (const auto& r : rows) {
            SCOPED_TRACE(r.item);
            SelectRule(p, r.item);
            driver.Click(p, CDlgTorel::kWrite);
            written.push_back(r.encode(p));
            EXPECT_EQ(module->storedBody(r.writeCode), written.back());
        }
        // The general settings go out as 26 and then 176.
        EXPECT_EQ(module->storedBody(kTorelWriteKeyed), EncodeKeyed(p.m_video));
        EXPECT_TRUE(Prompts().empty());

        // Back to defaults, then each rule read from the module.
        p.m_tracking = TrackingDetectInfo();
        p.m_crossLine = CrossLineInfo();
        p.m_crossNet = CrossNetInfo();
        p.m_converse = ConverseDetectInfo();
        p.m_wander = WanderDetectInfo();
        p.m_static = StaticDetectInfo();
        p.m_lost = LostDetectInfo();
        p.m_spray = SprayDetectParams();
        p.m_video = ModuleVideoParams();
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].item);
            const int before = module->framesReceived();
            const int continues = module->continuesAnswered();
            SelectRule(p, rows[i].item);
            driver.Click(p, CDlgTorel::kRead);
            EXPECT_EQ(rows[i].encode(p), written[i]);
            if (rows[i].item == 2) {  // the cross-line reply came in three fragments or more
                EXPECT_GE(module->continuesAnswered() - continues, 2);
            }
            // Reading the general settings sends 27 and, after its reply, 177.
            EXPECT_EQ(module->framesReceived() - before, rows[i].item == 0 ? 2 : 1);
        }
        EXPECT_EQ(p.m_video.sensitivity, 7);
        EXPECT_EQ(p.m_video.minObjectSize, 13);
        EXPECT_EQ(mfc::CUiDriver::CheckState(p, CDlgTorel::kNoise), BST_UNCHECKED);
        EXPECT_EQ(static_cast<CSliderCtrl*>(p.GetDlgItem(CDlgTorel::kSensitivity))->GetPos(), 7);
        SelectTab(p, CDlgTorel::kWander);
        EXPECT_EQ(Text(p, CDlgTorel::kDuration), "150");
        Redraw(p);
        Screenshot(p, "analysis-page-rules");
    });
    // Writing touches the module only.
    EXPECT_TRUE(control.CallsOf("set").empty());
}

TEST_F(TorelPage, SilenceShowsItsTextAndBadRepliesChangeNothing) {
    const struct {
        const char* fault;
        bool prompt;
    } rows[] = {
        {"silence", true},     {"bad-check", false},     {"wrong-magic", false},
        {"status-1", false},   {"short-length", false},  {"counts-past", false},
        {"foreign-id", false}, {"foreign-sender", true}, {"zero-before", false},
    };
    module->storeBody(kTorelWriteWander, [] {
        WanderDetectInfo w;
        w.alarmThreshold = 2;
        return EncodeWander(w);
    }());
    Open(
        [&](CDlgTorel& p) {
            SelectRule(p, 5);
            for (const auto& r : rows) {
                SCOPED_TRACE(r.fault);
                driver.Prompter().Clear();
                module->setFault(r.fault);
                p.m_wander.alarmThreshold = 9;
                driver.Click(p, CDlgTorel::kRead);
                EXPECT_EQ(p.m_wander.alarmThreshold, 9);
                EXPECT_EQ(Prompts(), r.prompt ? std::vector<std::string>{"|T707|0"}
                                              : std::vector<std::string>{});
                EXPECT_FALSE(p.Transport().timedOut());
            }
            module->setFault("");
            driver.Click(p, CDlgTorel::kRead);
            EXPECT_EQ(p.m_wander.alarmThreshold, 2);
        },
        200);
}

TEST_F(TorelPage, ArmingChangesOnlyTheRuleBits) {
    const struct {
        const char* name;
        int scope;
        std::vector<int> unchecked;  // enable boxes cleared before arming
        int button;
        uint32_t before;
        uint32_t after;
    } rows[] = {
        {"checked rules", 0, {761, 762, 764, 765, 766}, CDlgTorel::kArm, 0xFFFF0100, 0xFFFF010B},
        {"all rules", 1, {}, CDlgTorel::kArm, 0x00000100, 0x000001FF},
        {"disarm", 0, {}, CDlgTorel::kDisarm, 0x8000017F, 0x80000100},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SeedRecord(2, {"127.0.0.1", "127.0.0.1"}, {0x55, r.before});
        control.calls.clear();
        const std::vector<uint8_t> before = *control.Record(kCmdAnalysis, -1);
        Open([&](CDlgTorel& p) {
            driver.SelectCombo(p, CDlgTorel::kChannel, 1);
            driver.SelectCombo(p, CDlgTorel::kArmScope, r.scope);
            for (int id : r.unchecked) {
                p.CheckDlgButton(id, BST_UNCHECKED);
            }
            driver.Click(p, r.button);
        });
        const auto sets = control.CallsOf("set");
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].id, kCmdAnalysis);
        EXPECT_EQ(sets[0].channel, -1);
        EXPECT_EQ(MaskOf(sets[0].bytes, 1), r.after);
        for (int offset : pagestest::Diff(before, sets[0].bytes)) {
            EXPECT_TRUE(offset >= 4 + 1528 && offset < 4 + 1528 + 4) << offset;
        }
        EXPECT_TRUE(Prompts().empty());
    }
    // Disarming an entry the record does not hold is reported.
    SeedRecord(1, {"127.0.0.1"});
    control.calls.clear();
    Open([&](CDlgTorel& p) {
        driver.SelectCombo(p, CDlgTorel::kChannel, 1);
        driver.Click(p, CDlgTorel::kArm);
        EXPECT_TRUE(Prompts().empty());
        driver.Click(p, CDlgTorel::kDisarm);
        EXPECT_EQ(Prompts(), std::vector<std::string>{"|T708|0"});
    });
    EXPECT_TRUE(control.CallsOf("set").empty());
}

TEST_F(TorelPage, ModuleAddressIsSavedAndItsWebPageOpened) {
    orlextest::TempDir tmp("torel-web");
    const std::string log = tmp.file("opened");
    const std::string recorder = tmp.file("opener.sh");
    std::ofstream(recorder) << "#!/bin/sh\necho \"$@\" >> " << log << "\n";
    ASSERT_EQ(std::system(("chmod +x " + recorder).c_str()), 0);
    win32::SetDesktopOpener({recorder});
    const std::vector<uint8_t> before = *control.Record(kCmdAnalysis, -1);
    Open([&](CDlgTorel& p) {
        driver.SelectCombo(p, CDlgTorel::kChannel, 1);
        SetAddress(p, "192.0.2.77");
        driver.Click(p, CDlgTorel::kSaveIp);
        driver.Click(p, CDlgTorel::kOpenWeb);
    });
    win32::SetDesktopOpener({"xdg-open"});
    const auto sets = control.CallsOf("set");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(sets[0].bytes.begin() + 4 + 1528 + 4,
                                   sets[0].bytes.begin() + 4 + 1528 + 8),
              (std::vector<uint8_t>{192, 0, 2, 77}));
    EXPECT_EQ(pagestest::Diff(before, sets[0].bytes),
              (std::vector<int>{4 + 1528 + 4, 4 + 1528 + 6, 4 + 1528 + 7}));
    std::string opened;
    EXPECT_TRUE(orlextest::waitFor([&] {
        opened = orlextest::readText(log);
        return !opened.empty();
    }));
    EXPECT_EQ(opened, "http://192.0.2.77/\n");
}

TEST_F(TorelPage, SearchFillsTheAddressAndTheAddressDialogSetsTheEndpoint) {
    devsim::AnalysisModuleOptions o;
    o.commandPort = 0;
    o.searchPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
    devsim::AnalysisModule searchable(o);
    std::string error;
    ASSERT_TRUE(searchable.start(&error)) << error;
    page = std::make_unique<CDlgTorel>();
    page->m_searchSettings.modulePort = searchable.searchPort();
    page->m_searchSettings.localPort =
        static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
    page->m_searchSettings.broadcast = "127.0.0.1";
    Open([&](CDlgTorel& p) {
        SetAddress(p, "0.0.0.0");
        driver.ExpectModal(DlgSearchTorel::IDD, [&](CDialog& d) {
            auto* list = static_cast<CListCtrl*>(d.GetDlgItem(DlgSearchTorel::kList));
            ASSERT_EQ(list->GetItemCount(), 1);
            list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        driver.Click(p, CDlgTorel::kSearchIp);
        EXPECT_EQ(Address(p), "127.0.0.1");
        // The address dialog of the channel; afterwards the endpoint is the shown one.
        SetAddress(p, "127.0.0.5");
        bool ran = false;
        driver.ExpectModal(CDlgTorelIP::IDD, [&](CDialog& d) {
            ran = true;
            d.EndDialog(IDCANCEL);
        });
        driver.Click(p, CDlgTorel::kModuleAddress);
        EXPECT_TRUE(ran);
        EXPECT_EQ(p.Transport().endpointAddress(), inet_addr("127.0.0.5"));
    });
    EXPECT_TRUE(control.CallsOf("set").empty());
}

TEST_F(TorelPage, EditsAreClampedWhenTheyLoseFocus) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kConverse);
        EXPECT_EQ(Text(p, CDlgTorel::kAngle), "45");
        // Typing 5 after a 2: the 2 alone is below the range and left as typed.
        p.SetDlgItemText(CDlgTorel::kAngle, "");
        driver.Type(p, CDlgTorel::kAngle, "2");
        EXPECT_EQ(Text(p, CDlgTorel::kAngle), "2");
        EXPECT_EQ(p.m_converse.angleTolerance, 45);
        driver.Type(p, CDlgTorel::kAngle, "5");
        EXPECT_EQ(Text(p, CDlgTorel::kAngle), "25");
        EXPECT_EQ(p.m_converse.angleTolerance, 25);
        // Pasted 10: clamped to 15 when the edit loses focus.
        p.SetDlgItemText(CDlgTorel::kAngle, "10");
        driver.Focus(p, CDlgTorel::kAngle);
        driver.KillFocus(p, CDlgTorel::kAngle);
        EXPECT_EQ(Text(p, CDlgTorel::kAngle), "15");
        EXPECT_EQ(p.m_converse.angleTolerance, 15);
        // Pasted 99 and written at once: clamped before the write.
        p.SetDlgItemText(CDlgTorel::kAngle, "99");
        SelectRule(p, 4);
        driver.Click(p, CDlgTorel::kWrite);
        EXPECT_EQ(Text(p, CDlgTorel::kAngle), "60");
        EXPECT_EQ(module->storedBody(kTorelWriteConverse), EncodeConverse(p.m_converse));
        EXPECT_EQ(p.m_converse.angleTolerance, 60);

        SelectTab(p, CDlgTorel::kStatic);
        const struct {
            int id;
            const char* text;
            const char* shown;
        } rows[] = {
            {CDlgTorel::kDelay, "0007", "7"},  {CDlgTorel::kDelay, "", "0"},
            {CDlgTorel::kDelay, "300", "300"}, {CDlgTorel::kDecision, "5", "30"},
            {CDlgTorel::kGray, "256", "255"},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.text);
            p.SetDlgItemText(r.id, r.text);
            driver.Focus(p, CDlgTorel::kChannel);  // the focus comes from elsewhere
            driver.Focus(p, r.id);
            driver.KillFocus(p, r.id);
            EXPECT_EQ(Text(p, r.id), r.shown);
        }
        EXPECT_EQ(p.m_static.delayTime, 2500);  // 300 s
        EXPECT_EQ(p.m_static.decisionTime, 250);
        EXPECT_EQ(p.m_static.grayThreshold, 255);
        // The spray tab's decision time runs from 5 s.
        SelectTab(p, CDlgTorel::kSpray);
        p.SetDlgItemText(CDlgTorel::kDecision, "5");
        driver.Focus(p, CDlgTorel::kDecision);
        driver.KillFocus(p, CDlgTorel::kDecision);
        EXPECT_EQ(Text(p, CDlgTorel::kDecision), "5");
        EXPECT_EQ(p.m_spray.decisionTime, 42);
    });
    EXPECT_EQ(UnitsToSeconds(2500), 300);
    EXPECT_EQ(SecondsToUnits(300), 2500);
    EXPECT_EQ(UnitsToSeconds(SecondsToUnits(7)), 7);
}

TEST_F(TorelPage, EnableBoxesFollowTracking) {
    Open([&](CDlgTorel& p) {
        for (int id = 759; id <= 766; ++id) {
            EXPECT_EQ(mfc::CUiDriver::CheckState(p, id), BST_CHECKED) << id;
        }
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(p, 759));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(p, 760));
        driver.Click(p, 759);
        for (int tab = 0; tab < 8; ++tab) {
            EXPECT_EQ(mfc::CUiDriver::CheckState(p, 759 + tab), BST_UNCHECKED) << tab;
            EXPECT_FALSE(p.RuleEnabled(tab)) << tab;
        }
        SelectTab(p, CDlgTorel::kStatic);
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(p, 764));
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(p, CDlgTorel::kGray));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(p, CDlgTorel::kAngle));
        driver.Click(p, 764);
        EXPECT_EQ(mfc::CUiDriver::CheckState(p, 759), BST_CHECKED);
        EXPECT_TRUE(p.RuleEnabled(CDlgTorel::kTracking));
        EXPECT_TRUE(p.RuleEnabled(CDlgTorel::kStatic));
        EXPECT_FALSE(p.RuleEnabled(CDlgTorel::kLost));
        // Sliders store into the rule of the tab shown.
        mfc::CControlsDriver::MoveSlider(*p.GetDlgItem(CDlgTorel::kArea), 13);
        EXPECT_EQ(p.m_static.areaThreshold, 13);
        EXPECT_EQ(p.m_lost.areaThreshold, 8);
        mfc::CControlsDriver::MoveSlider(*p.GetDlgItem(CDlgTorel::kSensitivity), 4);
        EXPECT_EQ(p.m_video.sensitivity, 4);
        // Auto cancel off disables the delay time.
        driver.Check(p, CDlgTorel::kAutoCancel, BST_UNCHECKED);
        EXPECT_FALSE(p.m_static.autoCancel);
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(p, CDlgTorel::kDelay));
        Redraw(p);
        Screenshot(p, "analysis-page-left-object");
    });
}

}  // namespace
