// The PTZ presets window headless over an in-memory device that keeps its
// preset and tour tables and applies the change records to them: the preset
// limits, adding, renaming and deleting presets, tour points, the line scan
// and patterns, the presets-only layout and the reads' four tries.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/ptz/CDlgPTZAdvCfg.h"
#include "browserctl/pages/ptz/PtzTables.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using namespace pagestest;
using namespace pages::ptz;
using D = CDlgPTZAdvCfg;

constexpr int kChannel = 2;

// The device side: the two tables, changed by the writes 92..96 as the device does.
class PtzDevice : public FakePageControl {
public:
    int readFailures = 0;  // the next reads of 90 and 91 that fail
    bool failPtz = false;
    std::vector<std::string> ptz;  // "command value"

    int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                            int* returned, int waitMs) override {
        if ((command == kCmdPresets || command == kCmdTours) && readFailures > 0) {
            --readFailures;
            calls.push_back(DeviceCall{"adapter-get", command, channel, size, {}});
            return -1;
        }
        return FakePageControl::AdapterGetDevConfig(login, command, channel, buffer, size, returned,
                                                    waitMs);
    }
    int SetDevConfig(int login, uint32_t command, int channel, const void* buffer,
                     int size) override {
        const int r = FakePageControl::SetDevConfig(login, command, channel, buffer, size);
        if (r == 1) {
            Apply(command, channel, static_cast<const uint8_t*>(buffer), size);
        }
        return r;
    }
    int PTZControlAdv(int, int channel, int command, int value1, int, int, int) override {
        EXPECT_EQ(channel, kChannel);
        ptz.push_back(std::to_string(command) + " " + std::to_string(value1));
        return failPtz ? -1 : 1;
    }
    int LastErrorText(CString& text) override {
        text = "device says no";
        return 1;
    }

private:
    void Apply(uint32_t command, int channel, const uint8_t* data, int size) {
        PresetTable presets;
        TourTable tours;
        const auto* p = Record(kCmdPresets, channel);
        const auto* t = Record(kCmdTours, channel);
        if (p == nullptr || t == nullptr || !DecodePresetTable(p->data(), p->size(), presets) ||
            !DecodeTourTable(t->data(), t->size(), tours)) {
            return;
        }
        Preset preset;
        TourPoint point;
        if (command == kCmdSetPreset && DecodePreset(data, static_cast<size_t>(size), preset)) {
            KeepPreset(presets, preset, kMaxPresets);
        } else if (command == kCmdDeletePreset &&
                   DecodePreset(data, static_cast<size_t>(size), preset)) {
            ForgetPreset(presets, tours, preset.number);
        } else if (command == kCmdAddPoint &&
                   DecodeTourPoint(data, static_cast<size_t>(size), point)) {
            KeepTourPoint(tours, presets, point);
        } else if (command == kCmdDeletePoint &&
                   DecodeTourPoint(data, static_cast<size_t>(size), point)) {
            ForgetTourPoint(tours, static_cast<uint8_t>(point.tour), point.preset);
        } else if (command == kCmdDeleteTour && size >= 4) {
            ForgetTour(tours, static_cast<uint8_t>(ORLEX::Bytes::loadLE16(data + 2)));
        }
        SetRecord(kCmdPresets, channel, EncodePresetTable(presets));
        SetRecord(kCmdTours, channel, EncodeTourTable(tours));
    }
};

// count presets 1..count named "P<n>", speed 2, dwell 3; tour 1: points 1, 3, 3; tour 2: 3.
void Seed(PtzDevice& d, int count) {
    PresetTable presets;
    for (int n = 1; n <= std::min(count, kMaxPresets); ++n) {
        presets.presets.push_back(
            Preset{kChannel, static_cast<uint8_t>(n), 2, 3, "P" + std::to_string(n)});
    }
    auto image = EncodePresetTable(presets);
    ORLEX::Bytes::storeLE32(image.data() + 4, static_cast<uint32_t>(count));
    d.SetRecord(kCmdPresets, kChannel, image);
    TourTable tours;
    tours.tours[0] = Tour{1, {1, 3, 3}};
    tours.tours[1] = Tour{2, {3}};
    d.SetRecord(kCmdTours, kChannel, EncodeTourTable(tours));
}

class PtzAdvDialogTest : public PagesUiTest {
protected:
    void Open(int presets = 3) {
        Seed(device, presets);
        dialog = std::make_unique<D>(&Host());
        dialog->m_login = 7;
        dialog->m_channel = kChannel;
        dialog->m_control = &device;
        ASSERT_TRUE(dialog->Create(D::IDD, &Host()));
        dialog->ShowWindow(SW_SHOW);
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        if (dialog && dialog->GetSafeHwnd()) {
            dialog->DestroyWindow();
        }
        dialog.reset();
        PagesUiTest::TearDown();
    }
    CListCtrl& List(int id) { return *static_cast<CListCtrl*>(dialog->GetDlgItem(id)); }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    void ClickRow(int list, int row) {
        CRect r;
        ASSERT_TRUE(List(list).GetItemRect(row, &r, LVIR_BOUNDS));
        EXPECT_TRUE(driver.ClickAt(List(list), CPoint(r.left + 10, (r.top + r.bottom) / 2)));
        driver.PumpUntilIdle();
    }
    std::vector<DeviceCall> Writes() { return device.CallsOf("set"); }
    int Reads(uint32_t command) {
        int n = 0;
        for (const DeviceCall& c : device.CallsOf("adapter-get")) {
            n += c.id == command ? 1 : 0;
        }
        return n;
    }
    // The text replaced in one change, as a paste.
    void Paste(int id, const std::string& text) {
        dialog->GetDlgItem(id)->SetWindowText(text.c_str());
        driver.PumpUntilIdle();
    }
    // The prompts since the last call.
    std::vector<std::string> NewPrompts() {
        std::vector<std::string> all = Prompts();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(m_promptsSeen), all.end());
        m_promptsSeen = all.size();
        return fresh;
    }
    size_t m_promptsSeen = 0;
    bool Enabled(int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    bool Visible(int id) { return dialog->GetDlgItem(id)->IsWindowVisible() != FALSE; }

    PtzDevice device;
    std::unique_ptr<D> dialog;
};

TEST_F(PtzAdvDialogTest, PresetsListedUpToTheLimit) {
    struct Row {
        const char* name;
        int presets;
        int ability45;  // -1: the query fails
        int listed;
    };
    const Row rows[] = {
        {"ability 45 failing: 64 of 100", 100, -1, 64},
        {"ability 45 = 10", 100, 10, 10},
        {"above 256 counted: 256", 300, 400, 256},
        {"fewer than the limit", 3, 64, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        device.ClearFaults();
        if (r.ability45 < 0) {
            device.FailAbility(45);
        } else {
            std::vector<uint8_t> a(20, 0);
            ORLEX::Bytes::storeLE16(a.data(), static_cast<uint16_t>(r.ability45));
            device.SetAbility(45, a);
        }
        Open(r.presets);
        EXPECT_EQ(List(D::kPresetList).GetItemCount(), r.listed);
        EXPECT_EQ(Combo(D::kTourPreset).GetCount(), r.listed);
        EXPECT_EQ(List(D::kPresetList).GetItemText(1, 1).str(), "P2");
        dialog->DestroyWindow();
    }
}

TEST_F(PtzAdvDialogTest, OpeningShowsTheFirstTourAndTheLists) {
    Open();
    Screenshot(*dialog, "ptz_presets_window");
    EXPECT_EQ(Combo(D::kTourList).GetCount(), 8);
    EXPECT_EQ(Combo(D::kSpeedList).GetCount(), 15);
    EXPECT_EQ(Combo(D::kDwellList).GetCurSel(), 3);
    // Tour 1: points 1, 3, 3 with their presets' speed and dwell.
    ASSERT_EQ(List(D::kPointList).GetItemCount(), 3);
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 1).str(), "P3");
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 2).str(), "2");
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 3).str(), "3");
    EXPECT_EQ(Text(*dialog, D::kPresetNumber), "1");
    EXPECT_FALSE(Visible(D::kPatternDelete));
    EXPECT_FALSE(Visible(IDOK));
    EXPECT_FALSE(Enabled(D::kPresetDelete));  // nothing picked
}

TEST_F(PtzAdvDialogTest, AddingPresets) {
    Open();
    struct Row {
        const char* name;
        const char* number;
        const char* text;
        std::string box;  // "" when written
    };
    const Row rows[] = {
        {"an empty name", "5", "", "Error|T838|16"},
        {"the name of a listed preset", "5", "P2", "Error|T839|16"},
        {"a new number", "5", "Gate", ""},
        {"an existing number renames", "2", "Door", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        device.calls.clear();
        Paste(D::kPresetNumber, r.number);
        Paste(D::kPresetName, r.text);
        ASSERT_TRUE(driver.Click(*dialog, D::kPresetAdd));
        driver.PumpUntilIdle();
        if (!r.box.empty()) {
            EXPECT_EQ(NewPrompts(), std::vector<std::string>{r.box});
            EXPECT_TRUE(Writes().empty());
            continue;
        }
        EXPECT_TRUE(NewPrompts().empty());
        auto writes = Writes();
        ASSERT_EQ(writes.size(), 1U);
        EXPECT_EQ(writes[0].id, kCmdSetPreset);
        EXPECT_EQ(writes[0].channel, kChannel);
        Preset sent;
        ASSERT_TRUE(DecodePreset(writes[0].bytes.data(), writes[0].bytes.size(), sent));
        EXPECT_EQ(sent.number, std::atoi(r.number));
        EXPECT_EQ(sent.speed, 1);
        EXPECT_EQ(sent.dwell, 1);
        EXPECT_EQ(sent.name, r.text);
        EXPECT_EQ(writes[0].bytes.size(), static_cast<size_t>(kPresetBytes));
    }
    // Renamed in place, the new one appended.
    ASSERT_EQ(dialog->Presets().presets.size(), 4U);
    EXPECT_EQ(dialog->Presets().presets[1].name, "Door");
    EXPECT_EQ(dialog->Presets().presets[3].name, "Gate");
    EXPECT_EQ(List(D::kPresetList).GetItemCount(), 4);
}

TEST_F(PtzAdvDialogTest, DeletingAPresetNeedsAPickedRowAndAYes) {
    Open();
    // Delete after a refresh has nothing picked: disabled, so preset 1 is never deleted by mistake.
    EXPECT_FALSE(driver.Click(*dialog, D::kPresetDelete));
    ClickRow(D::kPresetList, 2);
    EXPECT_EQ(Text(*dialog, D::kPresetNumber), "3");
    EXPECT_EQ(Text(*dialog, D::kPresetName), "P3");
    ASSERT_TRUE(Enabled(D::kPresetDelete));
    driver.Prompter().Answer(IDNO);
    ASSERT_TRUE(driver.Click(*dialog, D::kPresetDelete));
    driver.PumpUntilIdle();
    EXPECT_TRUE(Writes().empty());

    driver.Prompter().Answer(IDYES);
    ASSERT_TRUE(driver.Click(*dialog, D::kPresetDelete));
    driver.PumpUntilIdle();
    auto writes = Writes();
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].id, kCmdDeletePreset);
    EXPECT_EQ(writes[0].bytes[1], 3);
    EXPECT_EQ(writes[0].bytes[2], 0);
    // The last preset is gone from the table and from both tours.
    EXPECT_EQ(dialog->Presets().presets.size(), 2U);
    EXPECT_EQ(dialog->Tours().tours[0].points, std::vector<uint8_t>({1}));
    EXPECT_TRUE(dialog->Tours().tours[1].points.empty());
    EXPECT_EQ(List(D::kPointList).GetItemCount(), 1);
    EXPECT_FALSE(Enabled(D::kPresetDelete));
}

TEST_F(PtzAdvDialogTest, TourPointsAndTours) {
    Open();
    ASSERT_TRUE(driver.SelectCombo(*dialog, D::kTourList, 2));  // tour 3, not kept yet
    ASSERT_TRUE(driver.SelectCombo(*dialog, D::kTourPreset, 1));
    ASSERT_TRUE(driver.SelectCombo(*dialog, D::kSpeedList, 14));
    ASSERT_TRUE(driver.Click(*dialog, D::kPointAdd));
    driver.PumpUntilIdle();
    auto writes = Writes();
    ASSERT_EQ(writes.size(), 1U);
    TourPoint sent;
    ASSERT_TRUE(DecodeTourPoint(writes[0].bytes.data(), writes[0].bytes.size(), sent));
    EXPECT_EQ(writes[0].id, kCmdAddPoint);
    EXPECT_EQ(sent.tour, 3);
    EXPECT_EQ(sent.preset, 2);
    EXPECT_EQ(sent.speed, 15);
    EXPECT_EQ(sent.dwell, 4);
    EXPECT_EQ(sent.name, "P2");
    // The tour stays chosen after the refresh and shows the point.
    EXPECT_EQ(Combo(D::kTourList).GetCurSel(), 2);
    ASSERT_EQ(List(D::kPointList).GetItemCount(), 1);
    EXPECT_EQ(List(D::kPointList).GetItemText(0, 2).str(), "15");
    EXPECT_EQ(List(D::kPointList).GetItemText(0, 3).str(), "4");

    device.calls.clear();
    driver.Prompter().Answer(IDYES);
    ASSERT_TRUE(driver.Click(*dialog, D::kTourDelete));
    driver.PumpUntilIdle();
    writes = Writes();
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].id, kCmdDeleteTour);
    EXPECT_EQ(writes[0].bytes, TourDeleteRecord(kChannel, 3));
    EXPECT_EQ(List(D::kPointList).GetItemCount(), 0);
}

TEST_F(PtzAdvDialogTest, AFailedWriteShowsTheDeviceErrorAndKeepsTheTable) {
    Open();
    device.FailWrite(kCmdSetPreset);
    Paste(D::kPresetNumber, "9");
    Paste(D::kPresetName, "Yard");
    ASSERT_TRUE(driver.Click(*dialog, D::kPresetAdd));
    driver.PumpUntilIdle();
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|device says no|16"});
    EXPECT_EQ(dialog->Presets().presets.size(), 3U);
}

TEST_F(PtzAdvDialogTest, LineScanAndPatterns) {
    Open();
    Paste(D::kLineScanNumber, "7");
    ASSERT_TRUE(driver.Click(*dialog, D::kLeftLimit));
    EXPECT_EQ(Text(*dialog, D::kLineScanNumber), "1");
    EXPECT_FALSE(Enabled(D::kLeftLimit));
    EXPECT_FALSE(Enabled(D::kLineScanNumber));
    device.failPtz = true;
    ASSERT_TRUE(driver.Click(*dialog, D::kRightLimit));
    EXPECT_TRUE(Enabled(D::kLeftLimit));  // enabled again after any right-limit attempt
    device.failPtz = false;
    Paste(D::kPatternNumber, "3");
    ASSERT_TRUE(driver.Click(*dialog, D::kPatternStart));
    EXPECT_FALSE(Enabled(D::kPatternStart));
    EXPECT_FALSE(Enabled(D::kPatternNumber));
    ASSERT_TRUE(driver.Click(*dialog, D::kPatternStop));
    EXPECT_TRUE(Enabled(D::kPatternStart));
    driver.PumpUntilIdle();
    EXPECT_EQ(device.ptz, (std::vector<std::string>{"109 1", "110 1", "113 3", "114 3"}));
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Error|device says no|16"});
}

TEST_F(PtzAdvDialogTest, PresetsOnlyDeviceNeverReadsTours) {
    device.SetAbility(704, std::vector<uint8_t>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Open();
    Screenshot(*dialog, "ptz_presets_window_presets_only");
    EXPECT_EQ(Reads(kCmdTours), 0);
    EXPECT_TRUE(dialog->PresetsOnly());
    for (int id : {648, 1123, 655, 843, 844, 547, 656}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_TRUE(Visible(D::kPresetList));
    EXPECT_EQ(List(D::kPresetList).GetItemCount(), 3);
    CRect client;
    dialog->GetClientRect(&client);
    CRect refresh;
    dialog->GetDlgItem(D::kRefresh)->GetWindowRect(&refresh);
    dialog->ScreenToClient(&refresh);
    EXPECT_EQ(refresh.top, client.bottom - D::kRefreshAboveBottom);
    driver.PumpUntilIdle();
    EXPECT_EQ(Reads(kCmdTours), 0);
}

TEST_F(PtzAdvDialogTest, TablesReadUpToFourTimes) {
    device.readFailures = 3;
    Open();
    EXPECT_EQ(Reads(kCmdPresets), 4);
    EXPECT_EQ(List(D::kPresetList).GetItemCount(), 3);
    // Four failures of each: the kept tables stay.
    Seed(device, 1);
    device.calls.clear();
    device.readFailures = 8;
    ASSERT_TRUE(driver.Click(*dialog, D::kRefresh));
    EXPECT_EQ(Reads(kCmdPresets), 4);
    EXPECT_EQ(Reads(kCmdTours), 4);
    EXPECT_EQ(List(D::kPresetList).GetItemCount(), 3);
    EXPECT_EQ(List(D::kPointList).GetItemCount(), 3);
}

TEST_F(PtzAdvDialogTest, NamesCutAtACharacterBoundary) {
    EXPECT_EQ(CutUtf8("abc", 30), "abc");
    // Eleven three-byte characters: ten fit in 30 bytes.
    std::string eleven;
    for (int i = 0; i < 11; ++i) {
        eleven += "\xE4\xB8\x80";
    }
    EXPECT_EQ(CutUtf8(eleven, 30).size(), 30U);
    EXPECT_EQ(CutUtf8("a" + eleven, 30).size(), 28U);
    Open();
    Paste(D::kPresetName, "");
    driver.Type(*dialog, D::kPresetName, "a" + eleven);
    EXPECT_EQ(Text(*dialog, D::kPresetName).size(), 28U);
    // A decoded name never runs past its field.
    std::vector<uint8_t> image = EncodePresetTable({});
    ORLEX::Bytes::storeLE32(image.data() + 4, 1);
    std::memset(image.data() + 8 + 4, 'x', 32);
    PresetTable t;
    ASSERT_TRUE(DecodePresetTable(image.data(), image.size(), t));
    EXPECT_EQ(t.presets[0].name, std::string(30, 'x'));
    EXPECT_FALSE(DecodePresetTable(image.data(), image.size() - 1, t));
}

// Against devsim: its tables follow the change records, so every refresh
// shows what the device now holds.
TEST_F(PtzAdvDialogTest, DevsimKeepsTheChangesInItsTables) {
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    PtzDevice seeds;
    Seed(seeds, 3);
    devsim.SeedRecord(kCmdPresets, kChannel, *seeds.Record(kCmdPresets, kChannel));
    devsim.SeedRecord(kCmdTours, kChannel, *seeds.Record(kCmdTours, kChannel));
    dialog = std::make_unique<D>(&Host());
    dialog->m_login = devsim.Login();
    dialog->m_channel = kChannel;
    dialog->m_control = &devsim.Control();
    ASSERT_TRUE(dialog->Create(D::IDD, &Host()));
    ASSERT_EQ(List(D::kPresetList).GetItemCount(), 3);

    Paste(D::kPresetNumber, "7");
    Paste(D::kPresetName, "Gate");
    ASSERT_TRUE(driver.Click(*dialog, D::kPresetAdd));
    driver.PumpUntilIdle();
    ASSERT_EQ(List(D::kPresetList).GetItemCount(), 4);
    EXPECT_EQ(List(D::kPresetList).GetItemText(3, 1).str(), "Gate");

    ClickRow(D::kPresetList, 2);
    driver.Prompter().Answer(IDYES);
    ASSERT_TRUE(driver.Click(*dialog, D::kPresetDelete));
    driver.PumpUntilIdle();
    EXPECT_EQ(List(D::kPresetList).GetItemCount(), 3);
    EXPECT_EQ(List(D::kPointList).GetItemCount(), 1);  // tour 1 kept only preset 1

    ASSERT_TRUE(driver.SelectCombo(*dialog, D::kTourPreset, 2));  // "Gate"
    ASSERT_TRUE(driver.SelectCombo(*dialog, D::kSpeedList, 14));
    ASSERT_TRUE(driver.Click(*dialog, D::kPointAdd));
    driver.PumpUntilIdle();
    ASSERT_EQ(List(D::kPointList).GetItemCount(), 2);
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 1).str(), "Gate");
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 2).str(), "15");
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 3).str(), "4");
    EXPECT_EQ(NewPrompts(), std::vector<std::string>{"|ptzAdvAskDelPreset|32"});
    dialog->DestroyWindow();
}

TEST_F(PtzAdvDialogTest, DevsimProfileDefaults) {
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights,ptz", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    dialog = std::make_unique<D>(&Host());
    dialog->m_login = devsim.Login();
    dialog->m_channel = 0;
    dialog->m_control = &devsim.Control();
    ASSERT_TRUE(dialog->Create(D::IDD, &Host()));
    EXPECT_EQ(dialog->MaxPresets(), 128);
    ASSERT_EQ(List(D::kPresetList).GetItemCount(), 2);
    EXPECT_EQ(List(D::kPresetList).GetItemText(1, 1).str(), "Yard");
    ASSERT_EQ(List(D::kPointList).GetItemCount(), 2);
    EXPECT_EQ(List(D::kPointList).GetItemText(1, 3).str(), "4");
    Screenshot(*dialog, "ptz_presets_window_texts");
    dialog->DestroyWindow();
}

}  // namespace
