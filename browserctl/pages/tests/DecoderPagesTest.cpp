// The decoder pages through the harness against devsim's decoder profiles:
// what each page shows from the device's records, the bytes its saves
// change, the names and their event, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

constexpr const char* kSaved = "strTishi|SaveSucess|64";
constexpr const char* kDecoderLine = "channels=4 profile=decoder,decoder-channels";

// Ability 41 with the channel layout byte (decode channels 8, both kinds, 8 rows).
std::vector<uint8_t> DecoderAbility(uint8_t layout) {
    std::vector<uint8_t> a(24, 0);
    a[0] = 8;
    a[2] = 3;
    a[8] = layout;
    a[10] = 8;
    return a;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

class DecoderPagesTest : public PageHarnessTest {
protected:
    void RunOnDevsim(const PageCase& c, std::vector<std::string> notifies = {}) {
        DevsimDevice device(kDecoderLine, Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
        EXPECT_EQ(device.Notifies(), notifies) << c.name;
    }
};

TEST_F(DecoderPagesTest, ChannelPageInNamesModeWritesTheEntryAndTheName) {
    PageCase c;
    c.name = "names mode: port clamped, name written after the entry, event";
    c.pageId = 38;
    c.shown = {ExpectText(793, "T1067"),          ExpectText(411, "T128 05"),
               ExpectVisible(927, true),          ExpectText(928, "Camera 5"),
               ExpectText(588, "37777"),          ExpectText(783, "192.168.1.101"),
               ExpectText(593, "admin"),          ExpectSelection(412, 0),
               ExpectVisible(308, true),          ExpectVisible(1097, false),
               ExpectSelection(1062, 0),          ExpectEnabled(413, false),
               ExpectChecked(585, true),          ExpectText(414, "1")};
    c.edits = {SelectItem(411, 2), TypeInto(588, "70000"), TypeInto(928, "Door")};
    c.edited = {ExpectText(588, "65535"), ExpectText(411, "T128 07"), ExpectText(414, "3")};
    c.saveButton = 321;
    // Entry 2 at 8 + 2 x 668: the port at +6; name entry 4 + 2 at 8 + 36 x 6.
    c.writes = {{39, -1, {1350, 1351}}, {103, -1, Range(224, 231)}};
    c.progress = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    c.afterSave = {ExpectText(928, "Door"), ExpectText(411, "T128 07")};
    c.boxes = {kSaved};
    c.screenshot = "decoder_channel_page";
    RunOnDevsim(c, {"1,1,0,"});
}

TEST_F(DecoderPagesTest, ChannelPageCases) {
    std::string user128(128, 'a');
    PageCase cases[5];
    cases[0].name = "layout 2: numbered from 1, no names, kind 18 hides the search";
    cases[0].seed = [](HarnessDevice& d) {
        d.SeedAbility(41, DecoderAbility(2));
        std::vector<uint8_t> r = d.Stored(39, -1);
        r[12] = 18;
        d.SeedRecord(39, -1, r);
    };
    cases[0].shown = {ExpectText(793, "T1066"), ExpectText(411, "T128 01"),
                      ExpectVisible(927, false), ExpectVisible(928, false),
                      ExpectSelection(412, 1), ExpectVisible(308, false)};
    cases[0].edits = {TypeInto(593, user128)};
    cases[0].saveButton = 321;
    cases[0].writes = {{39, -1, Range(33, 159)}};  // 128 bytes, no terminator; 'a' kept
    cases[0].progress = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    cases[0].boxes = {kSaved};
    cases[0].afterSave = {ExpectText(593, user128)};

    cases[1].name = "unchanged name: both records written as they were, no event";
    cases[1].saveButton = 321;
    cases[1].writes = {{39, -1, {}}, {103, -1, {}}};
    cases[1].boxes = {kSaved};

    cases[2].name = "a record count of 0: an empty list, a save that does nothing";
    cases[2].seed = [](HarnessDevice& d) {
        std::vector<uint8_t> r = d.Stored(39, -1);
        r[4] = 0;
        d.SeedRecord(39, -1, r);
    };
    cases[2].shown = {ExpectText(411, "")};
    cases[2].saveButton = 321;
    cases[2].progress = {};

    cases[3].name = "a failed read disables the save";
    cases[3].seed = [](HarnessDevice& d) { d.FailRead(39); };
    cases[3].shown = {ExpectEnabled(321, false)};
    cases[3].progress = {"1,0", "3,0"};

    cases[4].name = "a failed name write is reported and fires nothing";
    cases[4].seed = [](HarnessDevice& d) { d.FailWrite(103); };
    cases[4].edits = {TypeInto(928, "Gate")};
    cases[4].saveButton = 321;
    cases[4].writes = {{39, -1, {}}, {103, -1, {152, 154, 156, 157, 158, 159}}};
    cases[4].progress = {"1,0", "2,100", "3,0", "1,0", "2,50", "2,100", "3,0"};
    for (PageCase& c : cases) {
        c.pageId = 38;
        RunOnDevsim(c);
    }
}

}  // namespace
