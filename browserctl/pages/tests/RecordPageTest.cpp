// The record schedule page (page 9) through the page harness: a recorder of
// four channels with the mode record (command 101), the stream switches
// (command 706), two disks and a pre-record maximum of 60 from ability 62.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/record/CDlgRec.h"
#include "browserctl/pages/record/CDlgTimeDay.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace schedule;

constexpr int kChannels = 4;  // the harness window's local channels
constexpr int kBytes = CDlgRec::kChannelBytes;
const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";
const std::vector<std::string> kRefreshed = {"1,0", "2,50", "2,100", "3,0"};

// Channel n: pre-record 10 + n, redundancy on for channel 0, length 60 + n,
// and a week with one timer, one motion and one alarm section.
std::vector<uint8_t> RecordConfig() {
    std::vector<uint8_t> r(static_cast<size_t>(kChannels) * kBytes, 0);
    for (int n = 0; n < kChannels; ++n) {
        uint8_t* c = r.data() + n * kBytes;
        ORLEX::Bytes::storeLE32(c, 0xC0DE0000u + static_cast<uint32_t>(n));
        Week week = {};
        week[0][0] = SDK_TIMESECTION{kTimerBit, 0, 0, 0, 8 + n, 0, 0};
        week[1][1] = SDK_TIMESECTION{kMotionBit, 9, 0, 0, 18, 0, 0};
        week[2][2] = SDK_TIMESECTION{kAlarmBit | kTimerBit, 20, 0, 0, 24, 0, 0};
        EncodeWeek(week, c, kBytes, 4);
        c[1180] = static_cast<uint8_t>(10 + n);
        c[1181] = n == 0 ? 1 : 0;
        c[1182] = static_cast<uint8_t>(60 + n);
        c[1183] = 0x77;
    }
    return r;
}

void SeedRecorder(HarnessDevice& d) {
    std::vector<uint8_t> a62(20, 0);
    a62[0] = 0x03;  // modes in command 101, a pre-record maximum
    ORLEX::Bytes::storeLE16(a62.data() + 6, 60);
    a62[5] = 1;  // main and sub stream switches
    d.SeedAbility(62, a62);
    // devsim keeps command 5 per channel; the in-memory device as the page reads it.
    std::vector<uint8_t> all = RecordConfig();
    if (dynamic_cast<DevsimDevice*>(&d)) {
        for (int n = 0; n < kChannels; ++n) {
            d.SeedRecord(
                5, n,
                std::vector<uint8_t>(all.begin() + n * kBytes, all.begin() + (n + 1) * kBytes));
        }
    } else {
        d.SeedRecord(5, -1, all);
    }
    std::vector<uint8_t> modes(CDlgRec::kModeBytes, 0);
    ORLEX::Bytes::storeLE32(modes.data() + 4, kChannels);
    const uint8_t m[kChannels] = {2, 1, 2, 0};  // auto, manual, auto, stop
    std::memcpy(modes.data() + 8, m, kChannels);
    d.SeedRecord(101, -1, modes);
    std::vector<uint8_t> streams(CDlgRec::kStreamBytes, 0);
    ORLEX::Bytes::storeLE32(streams.data(), 1u << 2);  // channel 3 records the main stream
    ORLEX::Bytes::storeLE32(streams.data() + 4, 0x0F);
    d.SeedRecord(706, -1, streams);
    std::vector<uint8_t> disks(2376, 0);
    ORLEX::Bytes::storeLE32(disks.data() + 4, 2);
    d.SeedRecord(80, -1, disks);
}

PageCase RecordCase(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = CDlgRec::kPageId;
    c.seed = SeedRecorder;
    return c;
}

// The offsets of command 5 where channels `to` became copies of channel 0.
std::vector<int> CopiedOffsets(const std::vector<int>& to) {
    std::vector<uint8_t> seed = RecordConfig();
    std::vector<uint8_t> after = seed;
    for (int n : to) {
        std::memcpy(after.data() + n * kBytes, seed.data(), kBytes);
    }
    return Diff(seed, after);
}

class RecordPageTest : public BothDevicesTest {
protected:
    std::vector<PageCase> Cases() {
        std::vector<PageCase> cases;
        {
            PageCase c = RecordCase("channel 1 as opened");
            c.shown = {ExpectText(CDlgRec::kPreRecord, "10"),
                       ExpectChecked(CDlgRec::kRedundancy, true),
                       ExpectText(CDlgRec::kFileLength, "60"),
                       ExpectEnabled(308, true),
                       ExpectEnabled(426, true),
                       ExpectVisible(CDlgRec::kMainStream, true),
                       ExpectChecked(CDlgRec::kMainStream, false),
                       ExpectChecked(CDlgRec::kSubStream, true),
                       ExpectVisible(CDlgRec::kCopy, true),
                       ExpectVisible(CDlgRec::kRedundancy, true),
                       ExpectEnabled(CDlgRec::kSave, true),
                       ExpectText(CDlgRec::kChannelList, "T128 01")};
            c.screenshot = "record_page";
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase(
                "a manual channel has no set buttons; channel 3 records the main stream");
            c.edits = {SelectItem(CDlgRec::kChannelList, 1)};
            c.edited = {ExpectEnabled(308, false), ExpectEnabled(424, false),
                        ExpectText(CDlgRec::kPreRecord, "11"),
                        ExpectChecked(CDlgRec::kRedundancy, false)};
            c.afterSave = {};
            cases.push_back(c);
            PageCase third = RecordCase("channel 3 records the main stream");
            third.edits = {SelectItem(CDlgRec::kChannelList, 2)};
            third.edited = {ExpectChecked(CDlgRec::kMainStream, true), ExpectEnabled(308, true)};
            cases.push_back(third);
        }
        {
            struct Edit {
                int edit;
                const char* typed;
                const char* shown;
            };
            const Edit edits[] = {
                {CDlgRec::kPreRecord, "75", "60"},    {CDlgRec::kPreRecord, "45", "45"},
                {CDlgRec::kPreRecord, "-3", "0"},     {CDlgRec::kFileLength, "0", "1"},
                {CDlgRec::kFileLength, "121", "120"}, {CDlgRec::kFileLength, "007", "7"},
                {CDlgRec::kFileLength, "9x", "9"},
            };
            for (const Edit& e : edits) {
                PageCase c = RecordCase("an edit is normalised as typed");
                c.edits = {PasteInto(e.edit, e.typed)};
                c.edited = {ExpectText(e.edit, e.shown)};
                cases.push_back(c);
            }
        }
        {
            PageCase c = RecordCase("save stores the typed pre-record time and file length");
            c.edits = {PasteInto(CDlgRec::kPreRecord, "45"), PasteInto(CDlgRec::kFileLength, "007"),
                       SetCheck(CDlgRec::kMainStream, true), SetCheck(CDlgRec::kRedundancy, false)};
            c.saveButton = CDlgRec::kSave;
            c.writes = {{706, -1, {0}}, {5, -1, {1180, 1181, 1182}}};
            c.progress = {"1,0", "2,25", "2,50", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
            c.boxes = {kSuccessBox};
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase("a failed stream write fails the save");
            c.afterOpen = [](HarnessDevice& d) { d.FailWrite(706); };
            c.saveButton = CDlgRec::kSave;
            c.writes = {{706, -1, {}}, {5, -1, {}}};
            c.progress = {"1,0", "2,25", "2,50", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
            c.boxes = {kFailureBox};
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase("a failed fresh read stops the save");
            c.afterOpen = [](HarnessDevice& d) { d.FailRead(5); };
            c.saveButton = CDlgRec::kSave;
            c.progress = {"1,0", "3,-1"};
            c.boxes = {kFailureBox};
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase("a failed refresh disables save and copy");
            c.afterOpen = [](HarnessDevice& d) { d.FailRead(101); };
            c.edits = {ClickOn(CDlgRec::kRefresh)};
            c.edited = {ExpectEnabled(CDlgRec::kSave, false), ExpectEnabled(CDlgRec::kCopy, false),
                        ExpectText(CDlgRec::kPreRecord, "10")};
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase("copy from channel 1 to channels 2 and 4 in one write");
            c.afterOpen = [this](HarnessDevice&) {
                driver.ExpectModal(CDlgChanSel::IDD, [this](CDialog& d) {
                    driver.Click(d, CDlgChanSel::kFirstBoxId + 1);
                    driver.Click(d, CDlgChanSel::kFirstBoxId + 3);
                    driver.Click(d, IDOK);
                });
            };
            c.edits = {ClickOn(CDlgRec::kCopy)};
            // Channel 1 records no main stream but the sub stream: channels 2
            // and 4 follow (bits 1 and 3 of the main word were clear already).
            c.writes = {{706, -1, {}}, {5, -1, CopiedOffsets({1, 3})}};
            c.progress = {"1,0",   "2,50", "2,100", "3,0",  "1,0",   "2,50",
                          "2,100", "3,1",  "1,0",   "2,50", "2,100", "3,0"};
            c.boxes = {kSuccessBox};
            cases.push_back(c);
        }
        {
            PageCase c = RecordCase("a day edit lives in the page until save");
            c.afterOpen = [this](HarnessDevice&) {
                driver.ExpectModal(CDlgTimeDay::IDD, [this](CDialog& d) {
                    EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, CDlgTimeDay::kTimerIds[0]));
                    driver.Click(d, CDlgTimeDay::kAlarmIds[1]);  // Monday's motion section
                    driver.Click(d, IDOK);
                });
            };
            c.edits = {ClickOn(421)};
            c.saveButton = CDlgRec::kSave;
            // Monday (day 1), section 1: flags gain bit 1.
            c.writes = {{706, -1, {}}, {5, -1, {4 + 168 + 28}}};
            c.boxes = {kSuccessBox};
            cases.push_back(c);
        }
        return cases;
    }
};

TEST_F(RecordPageTest, InMemory) {
    RunInMemory(Cases());
}

// The same rows on devsim's recorder, whose seeds the cases replace.
TEST_F(RecordPageTest, OnDevsim) {
    RunOnDevsim(Cases());
}

}  // namespace
