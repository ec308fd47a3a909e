// The environment sensor set dialog (page 78), run by the configuration
// window against devsim: the tree of sets, Add and Delete, the three tab
// pages with the channel boxes of page 2, Save of the selected set with every
// other byte as read, refresh keeping the selection, and the dialog in both
// languages on each tab (screenshots).

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgEnvInfo.h"
#include "browserctl/pages/media/EnvSensorSet.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CTreeCtrl.h"

namespace {

using namespace pagestest;
using namespace media;
using D = CDlgEnvInfo;

constexpr const char* kDevice12 = "channels=12 profile=recorder,mask-rights";

// A set over a byte pattern (the bytes no control shows), with valid list values.
EnvSensorSet Set(int32_t id, int8_t serial) {
    EnvSensorSet s{};
    const std::vector<uint8_t> pattern = Pattern(id * 11 + 1, sizeof s);
    std::memcpy(&s, pattern.data(), sizeof s);
    s.id = id;
    s.serial = serial;
    s.rpu = 1;
    s.setType = 2;
    s.sensorType = kHumidity;
    s.insideChannel = 3;
    std::memset(s.description, 0, sizeof s.description);
    std::snprintf(s.description, sizeof s.description, "room %d", id);
    s.top = 100 + id;
    s.bottom = -20;
    s.zero = 4;
    s.coefficient = 2;
    for (int k = 0; k < 4; ++k) {
        s.alarmFlags[k] = (k + id) % 2;
    }
    s.interval = 30;
    s.changeThreshold = 5;
    s.osdChannels = 0x5;  // channels 1 and 3
    s.osdPosition = 2;
    return s;
}

std::vector<uint8_t> Bytes(const EnvSensorSet& s) {
    const auto* p = reinterpret_cast<const uint8_t*>(&s);
    return std::vector<uint8_t>(p, p + sizeof s);
}

std::vector<uint8_t> SetList(const std::vector<EnvSensorSet>& sets) {
    std::vector<uint8_t> r;
    for (const EnvSensorSet& s : sets) {
        const std::vector<uint8_t> b = Bytes(s);
        r.insert(r.end(), b.begin(), b.end());
    }
    return r;
}

std::vector<EnvSensorSet> SetsWithIds(const std::vector<int>& ids) {
    std::vector<EnvSensorSet> sets;
    for (int id : ids) {
        sets.push_back(Set(id, static_cast<int8_t>(id % 8)));
    }
    return sets;
}

CTreeCtrl& TreeOf(CDialog& dlg) {
    return *static_cast<CTreeCtrl*>(mfc::CUiDriver::Item(dlg, D::kTree));
}

std::vector<std::string> TreeTexts(CDialog& dlg) {
    std::vector<std::string> out;
    CTreeCtrl& tree = TreeOf(dlg);
    int guard = 0;
    for (HTREEITEM i = tree.GetRootItem(); i != nullptr && guard < 64;
         i = tree.GetNextSiblingItem(i), ++guard) {
        out.push_back(tree.GetItemText(i).str());
    }
    return out;
}

// Selects the tree item of the set with text as the user does.
bool SelectSet(CDialog& dlg, const std::string& text) {
    CTreeCtrl& tree = TreeOf(dlg);
    int guard = 0;
    for (HTREEITEM i = tree.GetRootItem(); i != nullptr && guard < 64;
         i = tree.GetNextSiblingItem(i), ++guard) {
        if (tree.GetItemText(i).str() == text) {
            return tree.SelectItem(i) != FALSE;
        }
    }
    return false;
}

class EnvSetPagesTest : public PagesUiTest {
protected:
    // Runs page 78 from a configuration window over device; script acts inside
    // the dialog's loop and leaves it open (the close box ends it).
    void RunDialog(DevsimDevice& device, const std::function<void(D&)>& script) {
        CDlgConfig window;
        window.SetLogin(device.Login());
        uint8_t info[53] = {};
        info[52] = 4;
        window.SetDeviceInfo(info);
        window.SetControl(&device.Control());
        window.SetNameMode("admin", {});
        ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
        device.NewWrites();
        bool ran = false;
        driver.ExpectModal(D::IDD, [&](CDialog& dlg) {
            ran = true;
            EXPECT_FALSE(window.IsWindowVisible());
            script(dynamic_cast<D&>(dlg));
            dlg.SendMessage(WM_CLOSE);
        });
        window.ShowPage(D::kPageId);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(window.IsWindowVisible());
        window.DestroyWindow();
    }

    void ClickTab(D& dlg, int tab) {
        auto* tabs = static_cast<CTabCtrl*>(mfc::CUiDriver::Item(dlg, D::kTabs));
        ASSERT_NE(tabs, nullptr);
        CRect r;
        ASSERT_TRUE(tabs->GetItemRect(tab, &r));
        ASSERT_TRUE(driver.ClickAt(*tabs, r.CenterPoint()));
        driver.PumpUntilIdle();
    }
};

TEST_F(EnvSetPagesTest, AddTakesTheSmallestFreeIdAndSelectsIt) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    std::vector<int> all;
    for (int id = 0; id < kMaxSensorSets; ++id) {
        all.push_back(id);
    }
    struct Case {
        const char* name;
        std::vector<int> ids;
        int added;  // -1: nothing written
        bool refused;
    };
    const Case cases[] = {
        {"0, 1, 3: set 2", {0, 1, 3}, 2, false},
        {"3, 1: set 0", {3, 1}, 0, false},
        {"32 sets: nothing", all, -1, false},
        {"a refused add is reported", {0}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearFaults();
        device.SeedRecord(kCmdSensorSets, -1, SetList(SetsWithIds(c.ids)));
        if (c.refused) {
            device.FailWrite(kCmdAddSensorSet);
        }
        driver.Prompter().Clear();
        RunDialog(device, [&](D& dlg) {
            EXPECT_EQ(dlg.SetCount(), static_cast<int>(c.ids.size()));
            EXPECT_EQ(dlg.SelectedId(), c.ids.front());  // the first set
            EXPECT_TRUE(driver.Click(dlg, D::kAdd));
            if (c.refused) {
                EXPECT_EQ(Prompts(), std::vector<std::string>{"strTishi|OperateFails|64"});
                EXPECT_EQ(dlg.SetCount(), static_cast<int>(c.ids.size()));
                EXPECT_EQ(dlg.SelectedId(), c.ids.front());
                return;
            }
            EXPECT_TRUE(Prompts().empty());
            std::vector<DeviceWrite> writes = device.NewWrites();
            if (c.added < 0) {
                EXPECT_TRUE(writes.empty());
                EXPECT_EQ(dlg.SetCount(), kMaxSensorSets);
                return;
            }
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].command, kCmdAddSensorSet);
            EXPECT_EQ(writes[0].channel, -1);
            EnvSensorSet zeros{};
            zeros.id = c.added;
            EXPECT_EQ(writes[0].bytes, Bytes(zeros));
            // The refreshed tree holds the new set, selected.
            EXPECT_EQ(dlg.SetCount(), static_cast<int>(c.ids.size()) + 1);
            EXPECT_EQ(dlg.SelectedId(), c.added);
            EXPECT_EQ(TreeOf(dlg).GetItemText(TreeOf(dlg).GetSelectedItem()).str(),
                      "EVNSET" + std::to_string(c.added) + "SNO0]");
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(dlg, D::kSave));
        });
    }
}

TEST_F(EnvSetPagesTest, DeleteAsksFirstAndReportsAFailure) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    const EnvSensorSet only = Set(6, 1);
    const std::string question = "strTishi|EnvAskDelSet|32";
    struct Case {
        const char* name;
        int answer;
        bool refused;
        bool sent;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"answered No: nothing sent", IDNO, false, false, {question}},
        {"a refused delete is reported", IDYES, true, true, {question, "strTishi|OperateFails|64"}},
        {"the only set deleted", IDYES, false, true, {question}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearFaults();
        device.SeedRecord(kCmdSensorSets, -1, SetList({only}));
        if (c.refused) {
            device.FailWrite(kCmdDeleteSensorSet);
        }
        driver.Prompter().Clear();
        driver.Prompter().Answer(c.answer);
        RunDialog(device, [&](D& dlg) {
            EXPECT_TRUE(driver.Click(dlg, D::kDelete));
            EXPECT_EQ(Prompts(), c.boxes);
            std::vector<DeviceWrite> writes = device.NewWrites();
            ASSERT_EQ(writes.size(), c.sent ? 1u : 0u);
            if (c.sent) {
                EXPECT_EQ(writes[0].command, kCmdDeleteSensorSet);
                EXPECT_EQ(writes[0].bytes, Bytes(only));
            }
            const bool gone = c.sent && !c.refused;
            EXPECT_EQ(TreeTexts(dlg).size(), gone ? 0u : 1u);
            EXPECT_EQ(dlg.SelectedId(), gone ? -1 : 6);
            for (int id : {D::kSave, D::kRefresh, D::kTabs}) {
                EXPECT_EQ(mfc::CUiDriver::IsEnabled(dlg, id), !gone) << id;
            }
        });
    }
}

TEST_F(EnvSetPagesTest, SaveWritesTheSelectedSetWithTheOtherBytesAsRead) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    EnvSensorSet odd = Set(4, 1);
    odd.sensorType = 9;  // no item: kept as read
    const EnvSensorSet five = Set(5, 2);
    device.SeedRecord(kCmdSensorSets, -1, SetList({odd, five}));
    RunDialog(device, [&](D& dlg) {
        EXPECT_EQ(TreeTexts(dlg), (std::vector<std::string>{"EVNSET4SNO1]", "EVNSET5SNO2]"}));
        CDlgHYPage1& p1 = dlg.Page1();
        CDlgHYPage2& p2 = dlg.Page2();
        CDlgHYPage3& p3 = dlg.Page3();

        // Set 4 as it is: the write holds the set as read, the unknown type too.
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p1, CDlgHYPage1::kSensorType), -1);
        EXPECT_TRUE(driver.Click(dlg, D::kSave));
        std::vector<DeviceWrite> writes = device.NewWrites();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].command, kCmdSensorSets);
        EXPECT_EQ(writes[0].channel, -1);
        EXPECT_EQ(Diff(Bytes(odd), writes[0].bytes), std::vector<int>{});
        EXPECT_EQ(Prompts(), std::vector<std::string>{"strTishi|SaveSucess|64"});
        driver.Prompter().Clear();

        // Set 5 shown on the three pages.
        ASSERT_TRUE(SelectSet(dlg, "EVNSET5SNO2]"));
        EXPECT_EQ(dlg.SelectedId(), 5);
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p1, CDlgHYPage1::kRpu), 1);
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p1, CDlgHYPage1::kSetType), 0);
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p1, CDlgHYPage1::kSensorType), kHumidity);
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p1, CDlgHYPage1::kSerial), 2);
        EXPECT_EQ(Text(p1, CDlgHYPage1::kInsideChannel), "3");
        EXPECT_EQ(Text(p1, CDlgHYPage1::kSetDescription), "room 5");
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(p2, CDlgHYPage2::kPosition), 2);
        EXPECT_EQ(Text(p3, CDlgHYPage3::kTop), "105");
        EXPECT_EQ(Text(p3, CDlgHYPage3::kBottom), "-20");
        EXPECT_EQ(mfc::CUiDriver::CheckState(p3, CDlgHYPage3::kFirstAlarmFlag), BST_CHECKED);
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(p3, CDlgHYPage3::kFirstAlarmFlag + 2));
        ASSERT_EQ(p2.BoxCount(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(mfc::CUiDriver::CheckState(p2, CDlgHYPage2::kFirstChannelBox + i),
                      i == 0 || i == 2 ? BST_CHECKED : BST_UNCHECKED)
                << i;
        }

        // An unsaved edit is dropped when another set is selected.
        mfc::CUiDriver::Item(p3, CDlgHYPage3::kTop)->SetWindowText("777");
        ASSERT_TRUE(SelectSet(dlg, "EVNSET4SNO1]"));
        ASSERT_TRUE(SelectSet(dlg, "EVNSET5SNO2]"));
        EXPECT_EQ(Text(p3, CDlgHYPage3::kTop), "105");

        // Edits on every page reach the set's fields, and nothing else changes.
        EXPECT_TRUE(driver.SelectCombo(p1, CDlgHYPage1::kSensorType, kWaterDetect));
        EXPECT_TRUE(driver.SelectCombo(p1, CDlgHYPage1::kSerial, 6));
        EXPECT_TRUE(driver.SelectCombo(p1, CDlgHYPage1::kRpu, 0));
        mfc::CUiDriver::Item(p1, CDlgHYPage1::kInsideChannel)->SetWindowText("9");
        mfc::CUiDriver::Item(p1, CDlgHYPage1::kSetDescription)->SetWindowText("north hall");
        EXPECT_TRUE(driver.SelectCombo(p2, CDlgHYPage2::kPosition, 3));
        EXPECT_TRUE(driver.Check(p2, CDlgHYPage2::kFirstChannelBox + 0, BST_UNCHECKED));
        EXPECT_TRUE(driver.Check(p2, CDlgHYPage2::kFirstChannelBox + 11, BST_CHECKED));
        mfc::CUiDriver::Item(p3, CDlgHYPage3::kTop)->SetWindowText("-40");
        mfc::CUiDriver::Item(p3, CDlgHYPage3::kChangeThreshold)->SetWindowText("12");
        EXPECT_TRUE(driver.Check(p3, CDlgHYPage3::kFirstAlarmFlag, BST_UNCHECKED));
        EXPECT_TRUE(driver.Check(p3, CDlgHYPage3::kFirstAlarmFlag + 1, BST_CHECKED));
        EXPECT_TRUE(driver.Click(dlg, D::kSave));

        EnvSensorSet want = five;
        want.sensorType = kWaterDetect;
        want.serial = 6;
        want.rpu = 0;
        want.insideChannel = 9;
        std::memset(want.description, 0, sizeof want.description);
        std::snprintf(want.description, sizeof want.description, "north hall");
        want.osdPosition = 3;
        want.osdChannels = 0x804;  // channels 3 and 12
        want.top = -40;
        want.changeThreshold = 12;
        want.alarmFlags[0] = 0;
        want.alarmFlags[1] = 1;
        writes = device.NewWrites();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].command, kCmdSensorSets);
        EXPECT_EQ(Diff(Bytes(want), writes[0].bytes), std::vector<int>{});
        EXPECT_EQ(Prompts(), std::vector<std::string>{"strTishi|SaveSucess|64"});
        // The refresh after the save keeps set 5 selected, as the device now holds it.
        EXPECT_EQ(dlg.SelectedId(), 5);
        EXPECT_EQ(TreeTexts(dlg), (std::vector<std::string>{"EVNSET4SNO1]", "EVNSET5SNO6]"}));
        EXPECT_EQ(Text(p3, CDlgHYPage3::kTop), "-40");
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(dlg, CDlgCfgBase::kProgressBarId));

        // A refused write is reported.
        driver.Prompter().Clear();
        device.FailWrite(kCmdSensorSets);
        EXPECT_TRUE(driver.Click(dlg, D::kSave));
        EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|SaveFail|16"});
    });
}

TEST_F(EnvSetPagesTest, ChannelBoxesEightARow) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    device.SeedRecord(kCmdSensorSets, -1, SetList({Set(0, 0)}));
    RunDialog(device, [&](D& dlg) {
        CDlgHYPage2& p2 = dlg.Page2();
        CRect label;
        mfc::CUiDriver::Item(p2, CDlgHYPage2::kChannelLabel)->GetWindowRect(&label);
        p2.ScreenToClient(&label);
        struct Box {
            int index;
            int x;
            int y;  // below the label's top
        };
        const Box boxes[] = {{0, 66, 20}, {7, 241, 20}, {8, 66, 50}, {11, 141, 50}};
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.index);
            CWnd* box = mfc::CUiDriver::Item(p2, CDlgHYPage2::kFirstChannelBox + b.index);
            ASSERT_NE(box, nullptr);
            CRect r;
            box->GetWindowRect(&r);
            p2.ScreenToClient(&r);
            EXPECT_EQ(r, CRect(b.x, label.top + b.y, b.x + 22, label.top + b.y + 22));
            EXPECT_EQ(Text(p2, CDlgHYPage2::kFirstChannelBox + b.index),
                      std::to_string(b.index + 1));
        }
        EXPECT_EQ(mfc::CUiDriver::Item(p2, CDlgHYPage2::kFirstChannelBox + 12), nullptr);
    });
}

TEST_F(EnvSetPagesTest, RefreshKeepsTheSelectionByIdAndAFailedReadChangesNothing) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    device.SeedRecord(kCmdSensorSets, -1, SetList(SetsWithIds({1, 2, 3})));
    RunDialog(device, [&](D& dlg) {
        ASSERT_TRUE(SelectSet(dlg, "EVNSET3SNO3]"));
        // Another client removed set 1 and added set 7.
        device.SeedRecord(kCmdSensorSets, -1, SetList(SetsWithIds({2, 7, 3})));
        EXPECT_TRUE(driver.Click(dlg, D::kRefresh));
        EXPECT_EQ(TreeTexts(dlg),
                  (std::vector<std::string>{"EVNSET2SNO2]", "EVNSET7SNO7]", "EVNSET3SNO3]"}));
        EXPECT_EQ(dlg.SelectedId(), 3);
        EXPECT_EQ(Text(dlg.Page3(), CDlgHYPage3::kTop), "103");
        // A failed read: tree and selection as they were.
        device.FailRead(kCmdSensorSets);
        device.SeedRecord(kCmdSensorSets, -1, SetList(SetsWithIds({9})));
        EXPECT_TRUE(driver.Click(dlg, D::kRefresh));
        EXPECT_EQ(TreeTexts(dlg).size(), 3u);
        EXPECT_EQ(dlg.SelectedId(), 3);
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(dlg, CDlgCfgBase::kProgressBarId));
    });
}

TEST_F(EnvSetPagesTest, EachTabInBothLanguages) {
    DevsimDevice device(kDevice12, Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    EnvSensorSet temperature = Set(0, 0);
    temperature.sensorType = kTemperature;
    device.SeedRecord(kCmdSensorSets, -1, SetList({temperature, Set(5, 2)}));
    struct Language {
        int number;
        const char* name;
        const char* caption;
    };
    const Language languages[] = {{0, "chs", "环境量配置"}, {1, "eng", "Environment Sensors"}};
    for (const Language& l : languages) {
        SCOPED_TRACE(l.name);
        device.Engine().LoadLanguage(l.number);
        RunDialog(device, [&](D& dlg) {
            CString caption;
            dlg.GetWindowText(caption);
            EXPECT_EQ(caption.str(), l.caption);
            for (int tab = 0; tab < 3; ++tab) {
                ClickTab(dlg, tab);
                CWnd* pages[] = {&dlg.Page1(), &dlg.Page2(), &dlg.Page3()};
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(pages[k]->IsWindowVisible() != FALSE, k == tab) << tab << k;
                }
                Screenshot(dlg, std::string("env-sets-") + l.name + "-" + std::to_string(tab + 1));
            }
        });
    }
    device.Engine().LoadLanguage(0);
}

}  // namespace
