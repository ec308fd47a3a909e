// The decoder alarm page through the page harness, on the in-memory device and
// on devsim: the channel list from the decoder ability, the controls the counts
// and abilities leave, a save that touches only the shown entry's bytes 4..763,
// masks kept behind unchecked words, the delay limits, the copy of the last
// read entry with its result reported, failed reads and writes, and pictures in
// Chinese and English. The entry and list helpers as tables.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/decoder/CDlgDecoderAlarmCfg.h"
#include "browserctl/pages/decoder/DecoderAlarmEntries.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using namespace pagestest;
using namespace pages::decoder;
using Bytes = std::vector<uint8_t>;

constexpr int kPage = CDlgDecoderAlarmCfg::kPageId;
constexpr int kList = CDlgDecoderAlarmCfg::kChannelList;
constexpr int kSave = 321, kCopy = 360, kEnable = 543, kOutputs = 448, kRecordWord = 455,
              kRecordDelay = 513, kOutputDelay = 514, kTourWord = 468, kSnapshotWord = 478,
              kMail = 467, kPrompt = 515, kGroup = 303;
constexpr int kOutputBox[] = {450, 451, 520, 521};
constexpr int kRecordBox[] = {456, 458, 459, 460, 461, 462, 463, 464, 487};  // channels 1..9
constexpr int kTourBox[] = {469, 470, 471, 472, 476, 473, 474, 475, 495};
constexpr int kSnapshotBox[] = {479, 480, 481, 482, 486};
const std::string kSaved = "strTishi|SaveSucess|64";
const std::string kFailed = "Error|SaveFail|16";
const std::vector<std::string> kRefreshed = {"1,0", "2,50", "2,100", "3,0"};

// Offsets inside an entry.
constexpr size_t kEnableAt = 4, kRecordMask = 520, kOutputMask = 536, kOutputDelayAt = 540,
                 kRecordDelayAt = 524, kRecordWordAt = 672;

size_t At(int entry, size_t offset) {
    return kAlarmEntrySize * static_cast<size_t>(entry) + offset;
}

// A patterned record whose shown fields hold clean values: entry c enabled,
// words 1, masks 0x0F0F0F0F (records, tours), 0x1 (snapshot), 0x5 (outputs),
// delays 20 + c; the rest (reserved words, schedules, the PTZ blocks, the
// tail) patterned.
Bytes AlarmRecord() {
    Bytes r = Pattern(41, kDecoderAlarmSize);
    for (int c = 0; c < kAlarmEntries; ++c) {
        r = Put32(r, At(c, kEnableAt), 1);
        r = Put32(r, At(c, kRecordMask), 0x0F0F0F0F);
        r = Put32(r, At(c, kRecordDelayAt), static_cast<uint32_t>(20 + c));
        r = Put32(r, At(c, 528), 0x0F0F0F0F);  // tours
        r = Put32(r, At(c, 532), 0x1);         // snapshots
        r = Put32(r, At(c, kOutputMask), 0x5);
        r = Put32(r, At(c, kOutputDelayAt), static_cast<uint32_t>(20 + c));
        for (size_t word = 672; word <= 708; word += 4) {  // the action words
            r = Put32(r, At(c, word), word == 700 || word == 708 ? 0 : 1);
        }
    }
    return r;
}

// Ability 41: decode count, byte 8.
Bytes Decoder(uint16_t decode, uint8_t layout) {
    Bytes a(24, 0);
    ORLEX::Bytes::storeLE16(a.data(), decode);
    a[2] = 3;
    a[8] = layout;
    return a;
}

Bytes Word(uint32_t v, size_t size) {
    Bytes b(size, 0);
    ORLEX::Bytes::storeLE32(b.data(), v);
    return b;
}

std::string Item(int n) {
    return "T128 " + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

class DecoderAlarmPageTest : public BothDevicesTest {
protected:
    template <typename F>
    void OnBoth(F run) {
        OnBothDevices("channels=4 profile=decoder,mask-rights,decoder-alarm", run);
    }
    // The common seed: the record, 4 decode channels numbered after the local
    // ones, snapshots offered, e-mail and prompt offered, an unrestricted kind.
    static void SeedDecoder(HarnessDevice& d, const Bytes& record, const Bytes& decoder) {
        d.SeedRecord(kCmdDecoderAlarm, -1, record);
        if (dynamic_cast<DevsimDevice*>(&d) == nullptr) {
            // The in-memory device keeps a write of channel c apart: its seed there too.
            for (int c = 0; c < kAlarmEntries; ++c) {
                d.SeedRecord(kCmdDecoderAlarm, c, record);
            }
        }
        d.SeedAbility(41, decoder);
        d.SeedAbility(48, Word(1, 128));
        d.SeedAbility(112, Word(0x28, 128));
        d.SeedAbility(59, Word(100, 4));
    }
};

TEST(DecoderAlarmEntries, CopyMovesOnlyBytes4To763OfTheEntry) {
    const Bytes seed = AlarmRecord();
    struct Row {
        int from;
        int to;
        bool ok;
    };
    for (const Row& r : {Row{0, 1, true}, Row{31, 30, true}, Row{30, 31, true}, Row{3, 3, true},
                         Row{32, 0, false}, Row{0, -1, false}}) {
        SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.to));
        Bytes target = seed;
        EXPECT_EQ(
            CopyAlarmEntry(seed.data(), seed.size(), r.from, target.data(), target.size(), r.to),
            r.ok);
        for (size_t i = 0; i < target.size(); ++i) {
            const bool inside = r.ok && i >= At(r.to, 4) && i < At(r.to, kAlarmEntrySize);
            const uint8_t want = inside ? seed[i - At(r.to, 0) + At(r.from, 0)] : seed[i];
            if (target[i] != want) {
                ADD_FAILURE() << "byte " << i;
                break;
            }
        }
    }
    Bytes shorter(kDecoderAlarmSize - 1, 0);
    EXPECT_FALSE(CopyAlarmEntry(seed.data(), seed.size(), 0, shorter.data(), shorter.size(), 1));
}

TEST(DecoderAlarmEntries, ChannelNumbersFromTheAbility) {
    struct Row {
        const char* name;
        bool answered;
        uint16_t decode;
        uint8_t layout;
        int local;
        int decodeCount;  // from the first answer
        std::vector<int> numbers;
    };
    const Row rows[] = {
        {"byte 8 = 0: the decode channels after the local ones", true, 4, 0, 4, 4, {5, 6, 7, 8}},
        {"byte 8 = 1: every channel", true, 2, 1, 3, 2, {1, 2, 3, 4, 5}},
        {"byte 8 = 2: decode channels, no digital count", true, 2, 2, 4, 0, {5, 6}},
        {"no answer", false, 4, 0, 4, 4, {}},
        {"no decode channels", true, 0, 0, 4, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DecoderAbility a;
        a.answered = r.answered;
        a.decodeChannels = r.decode;
        a.layout = r.layout;
        EXPECT_EQ(AlarmChannelNumbers(a, r.local, r.decodeCount), r.numbers);
    }
    DecoderAbility many;
    many.answered = true;
    many.decodeChannels = 65535;
    EXPECT_EQ(AlarmChannelNumbers(many, 4, 0).size(), 32u);  // the record has 32 entries
    many.layout = 1;
    EXPECT_EQ(AlarmChannelNumbers(many, 200, 32).back(), 32);
}

TEST_F(DecoderAlarmPageTest, SaveWritesOnlyTheShownEntryAndKeepsHiddenBitsAndMasks) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "two outputs, entry 2, record word cleared";
        c.pageId = kPage;
        c.info = {{49, 2}};
        const Bytes seed = AlarmRecord();
        c.seed = [&](HarnessDevice& d) { SeedDecoder(d, seed, Decoder(4, 0)); };
        c.inspect = [](CWnd& page) {
            auto* list = static_cast<CComboBox*>(page.GetDlgItem(kList));
            ASSERT_EQ(list->GetCount(), 4);
            for (int i = 0; i < 4; ++i) {
                CString text;
                list->GetLBText(i, text);
                EXPECT_EQ(text.str(), Item(5 + i));
            }
        };
        c.shown = {ExpectSelection(kList, 0),
                   ExpectVisible(kOutputBox[1], true),
                   ExpectVisible(kOutputBox[2], false),
                   ExpectVisible(kOutputBox[3], false),
                   ExpectVisible(kRecordBox[7], true),
                   ExpectVisible(kRecordBox[8], false),
                   ExpectVisible(kTourBox[7], true),
                   ExpectVisible(kTourBox[8], false),
                   ExpectVisible(kSnapshotWord, true),
                   ExpectVisible(kSnapshotBox[3], true),
                   ExpectVisible(kSnapshotBox[4], false),
                   ExpectText(kGroup, "T764(T1120)"),
                   ExpectChecked(kOutputBox[0], true),
                   ExpectChecked(kOutputBox[1], false),
                   ExpectText(kOutputDelay, "20"),
                   ExpectEnabled(kMail, true),
                   ExpectVisible(kPrompt, true),
                   ExpectEnabled(kSave, true)};
        c.edits = {SelectItem(kList, 2),           SetCheck(kOutputBox[1], true),
                   SetCheck(kRecordBox[0], false), SetCheck(kRecordWord, false),
                   PasteInto(kOutputDelay, "120"), SetCheck(kEnable, false)};
        c.edited = {ExpectText(kRecordDelay, "22")};
        c.saveButton = kSave;
        // Output bit 1 set (bits 2 and 3 as they were), the record word cleared with its
        // mask as read, the delay and the enable; nothing outside entry 2.
        Bytes after = Put32(seed, At(2, kOutputMask), 0x7);
        after = Put32(after, At(2, kRecordWordAt), 0);
        after = Put32(after, At(2, kOutputDelayAt), 120);
        after = Put32(after, At(2, kEnableAt), 0);
        c.writes = {{kCmdDecoderAlarm, 2, Diff(seed, after)}};
        c.progress = {"1,0", "2,33", "2,66", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSaved};
        c.afterSave = {ExpectSelection(kList, 2)};
        if (dynamic_cast<DevsimDevice*>(&device) != nullptr) {
            // devsim keeps entry 2 of the channel write: the refresh shows it.
            c.afterSave.push_back(ExpectChecked(kRecordWord, false));
            c.afterSave.push_back(ExpectText(kOutputDelay, "120"));
        }
        Run(c, device);
    });
}

TEST_F(DecoderAlarmPageTest, TheListAndTheControlsFollowTheAbilities) {
    struct Row {
        const char* name;
        Bytes decoder;
        uint32_t kind;     // ability 59
        uint8_t features;  // ability 112 byte 0
        uint8_t channels;  // local count
        std::vector<std::string> items;
        std::vector<Expect> shown;
    };
    const Row rows[] = {
        {"byte 8 = 1: every channel, entry = position",
         Decoder(2, 1),
         100,
         0x28,
         3,
         {Item(1), Item(5)},
         {ExpectVisible(kRecordBox[4], true), ExpectVisible(kRecordBox[5], false),
          ExpectText(kGroup, "T764(T1120)")}},
        {"byte 8 = 2: no digital count, boxes of the local channels",
         Decoder(2, 2),
         100,
         0x28,
         4,
         {Item(5), Item(6)},
         {ExpectVisible(kRecordBox[3], true), ExpectVisible(kRecordBox[4], false),
          ExpectText(kGroup, "T764")}},
        {"kind 103: the record controls disabled",
         Decoder(4, 0),
         103,
         0x28,
         4,
         {Item(5), Item(8)},
         {ExpectEnabled(kRecordWord, false), ExpectEnabled(kRecordBox[3], false),
          ExpectEnabled(kRecordBox[4], true), ExpectEnabled(kRecordDelay, false),
          ExpectEnabled(kTourWord, true)}},
        {"kind 101: prompt, label and tour disabled",
         Decoder(4, 0),
         101,
         0x28,
         4,
         {Item(5), Item(8)},
         {ExpectEnabled(kPrompt, false), ExpectEnabled(516, false), ExpectEnabled(kTourWord, false),
          ExpectEnabled(kTourBox[5], false), ExpectEnabled(kRecordWord, true)}},
        {"no e-mail, no prompt offered",
         Decoder(4, 0),
         100,
         0x00,
         4,
         {Item(5), Item(8)},
         {ExpectEnabled(kMail, false), ExpectVisible(kPrompt, false)}},
        {"one channel in all: its tour box and word disabled",
         Decoder(1, 1),
         100,
         0x28,
         0,
         {Item(1)},
         {ExpectEnabled(kTourWord, false), ExpectEnabled(kTourBox[0], false),
          ExpectVisible(kSnapshotWord, false)}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto device = MakeMemoryDevice(true);
        PageCase c;
        c.name = r.name;
        c.pageId = kPage;
        c.channels = r.channels;
        c.info = {{49, 4}};
        c.seed = [&](HarnessDevice& d) {
            SeedDecoder(d, AlarmRecord(), r.decoder);
            d.SeedAbility(59, Word(r.kind, 4));
            d.SeedAbility(112, Word(r.features, 128));
        };
        c.inspect = [&](CWnd& page) {
            auto* list = static_cast<CComboBox*>(page.GetDlgItem(kList));
            ASSERT_EQ(
                list->GetCount(),
                static_cast<int>(r.decoder[8] == 1 ? r.channels + r.decoder[0] : r.decoder[0]));
            CString first, last;
            list->GetLBText(0, first);
            list->GetLBText(list->GetCount() - 1, last);
            EXPECT_EQ(first.str(), r.items.front());
            EXPECT_EQ(last.str(), r.items.back());
        };
        c.shown = r.shown;
        if (r.kind == 103) {
            // The disabled record values still go back as read.
            c.edits = {SelectItem(kList, 1), SetCheck(kEnable, false)};
            c.saveButton = kSave;
            c.writes = {{kCmdDecoderAlarm, 1, {static_cast<int>(At(1, kEnableAt))}}};
            c.boxes = {kSaved};
        }
        Run(c, *device);
    }
}

TEST_F(DecoderAlarmPageTest, DelaysAreLimitedWhileTypingAndOnLeaving) {
    auto device = MakeMemoryDevice(true);
    PageCase c;
    c.name = "5 and 999";
    c.pageId = kPage;
    c.seed = [](HarnessDevice& d) { SeedDecoder(d, AlarmRecord(), Decoder(4, 0)); };
    c.edits = {TypeInto(kOutputDelay, "5"), LeaveControl(kOutputDelay),
               TypeInto(kRecordDelay, "9991"), LeaveControl(kRecordDelay)};
    c.edited = {ExpectText(kOutputDelay, "10"), ExpectText(kRecordDelay, "300")};
    Run(c, *device);
}

TEST_F(DecoderAlarmPageTest, CopySendsTheLastReadEntryAndReportsItsResult) {
    OnBoth([&](HarnessDevice& device) {
        for (bool fails : {false, true}) {
            SCOPED_TRACE(fails ? "write refused" : "written");
            PageCase c;
            c.name = "copy of entry 0 to entries 1 and 3";
            c.pageId = kPage;
            const Bytes seed = AlarmRecord();
            c.seed = [&](HarnessDevice& d) { SeedDecoder(d, seed, Decoder(4, 0)); };
            // Changed controls without a save: the copy takes the entry as read.
            c.edits = {SetCheck(kEnable, false), SetCheck(kOutputs, false)};
            c.beforeSave = [fails](HarnessDevice& d) {
                if (fails) {
                    d.FailWrite(kCmdDecoderAlarm);
                }
            };
            c.withPage = [this](CWnd&) {
                driver.ExpectModal(CDlgChanSel::IDD, [this](CDialog& d) {
                    const auto& sel = static_cast<CDlgChanSel&>(d);
                    EXPECT_EQ(sel.m_ownChannel, 0);
                    EXPECT_EQ(sel.m_channelCount, 4);
                    EXPECT_EQ(sel.m_mode, 1);
                    EXPECT_EQ(sel.m_total, 8);
                    EXPECT_TRUE(driver.Click(d, CDlgChanSel::kFirstBoxId + 1));
                    EXPECT_TRUE(driver.Click(d, CDlgChanSel::kFirstBoxId + 3));
                    EXPECT_TRUE(driver.Click(d, IDOK));
                });
            };
            c.saveButton = kCopy;
            Bytes after = seed;
            ASSERT_TRUE(CopyAlarmEntry(seed.data(), seed.size(), 0, after.data(), after.size(), 1));
            ASSERT_TRUE(CopyAlarmEntry(seed.data(), seed.size(), 0, after.data(), after.size(), 3));
            c.writes = {{kCmdDecoderAlarm, -1, Diff(seed, after)}};
            c.progress = {"1,0", "2,100", fails ? "3,-1" : "3,1", "1,0", "2,50", "2,100", "3,0"};
            c.boxes = {fails ? kFailed : kSaved};
            Run(c, device);
            device.ClearFaults();
            if (!fails) {
                EXPECT_EQ(device.Stored(kCmdDecoderAlarm, -1), after);
            }
        }
    });
}

TEST_F(DecoderAlarmPageTest, ScheduleEditsGoWithTheNextSave) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "Tuesday's first period";
        c.pageId = kPage;
        const Bytes seed = AlarmRecord();
        c.seed = [&](HarnessDevice& d) { SeedDecoder(d, seed, Decoder(4, 0)); };
        c.edits = {SelectItem(kList, 3)};
        c.withPage = [&](CWnd& page) {
            driver.ExpectModal(CDlgTimeWeek::IDD, [this](CDialog& d) {
                static_cast<CDlgTimeWeek&>(d).m_week[2][0] = {1, 8, 0, 0, 9, 30, 0};
                driver.Click(d, IDOK);
            });
            EXPECT_TRUE(driver.Click(page, 308));
            EXPECT_TRUE(device.NewWrites().empty());
        };
        c.saveButton = kSave;
        Bytes after = Put32(seed, At(3, 16 + 12 * 12), 1);
        for (auto [at, v] : std::vector<std::pair<size_t, uint8_t>>{
                 {4, 8}, {5, 0}, {6, 0}, {7, 9}, {8, 30}, {9, 0}}) {
            after[At(3, 16 + 12 * 12 + at)] = v;
        }
        c.writes = {{kCmdDecoderAlarm, 3, Diff(seed, after)}};
        c.boxes = {kSaved};
        Run(c, device);
    });
}

TEST_F(DecoderAlarmPageTest, PtzLinkageEditsGoWithTheNextSave) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "channel 1 of entry 3 to preset 5";
        c.pageId = kPage;
        // A clean PTZ block (no linkage) in entry 3: OK changes only what the dialog edits.
        Bytes seed = AlarmRecord();
        std::fill(seed.begin() + static_cast<long>(At(3, 544)),
                  seed.begin() + static_cast<long>(At(3, 672)), 0);
        c.seed = [&](HarnessDevice& d) { SeedDecoder(d, seed, Decoder(4, 0)); };
        c.edits = {SelectItem(kList, 3)};
        c.withPage = [&](CWnd& page) {
            driver.ExpectModal(CDlgYuntaiPeizhi::IDD, [this](CDialog& d) {
                EXPECT_TRUE(driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(0), 1));
                d.GetDlgItem(CDlgYuntaiPeizhi::EditId(0))->SetWindowText("5");
                driver.Click(d, IDOK);
            });
            EXPECT_TRUE(driver.Click(page, 311));
            EXPECT_TRUE(device.NewWrites().empty());
        };
        c.saveButton = kSave;
        Bytes after = Put32(seed, At(3, 544), 1);
        after = Put32(after, At(3, 548), 5);
        c.writes = {{kCmdDecoderAlarm, 3, Diff(seed, after)}};
        c.boxes = {kSaved};
        Run(c, device);
    });
}

TEST_F(DecoderAlarmPageTest, FailedQueriesReadsAndWrites) {
    OnBoth([&](HarnessDevice& device) {
        struct Row {
            const char* name;
            bool listFails;    // ability 41 does not answer
            bool readFails;    // at the opening
            bool reReadFails;  // at the save
            bool writeFails;
        };
        for (const Row& r :
             {Row{"no decoder ability: no list, nothing read", true, false, false, false},
              Row{"read fails at opening", false, true, false, false},
              Row{"read fails at the save", false, false, true, false},
              Row{"write refused", false, false, false, true}}) {
            SCOPED_TRACE(r.name);
            PageCase c;
            c.name = r.name;
            c.pageId = kPage;
            c.seed = [&](HarnessDevice& d) {
                SeedDecoder(d, AlarmRecord(), Decoder(4, 0));
                if (r.listFails) {
                    d.FailAbility(41);
                }
                if (r.readFails) {
                    d.FailRead(kCmdDecoderAlarm);
                }
            };
            const bool open = !r.listFails && !r.readFails;
            c.shown = {ExpectEnabled(kSave, open), ExpectEnabled(kCopy, open)};
            if (r.listFails) {
                c.progress = {};
            } else if (r.readFails) {
                c.progress = {"1,0", "3,0"};
            }
            if (open) {
                c.beforeSave = [&](HarnessDevice& d) {
                    if (r.reReadFails) {
                        d.FailRead(kCmdDecoderAlarm);
                    }
                    if (r.writeFails) {
                        d.FailWrite(kCmdDecoderAlarm);
                    }
                };
                c.edits = {SetCheck(kEnable, false)};
                c.saveButton = kSave;
                c.boxes = {kFailed};
                if (r.reReadFails) {
                    c.progress = {"1,0", "2,33", "3,-1"};
                } else {
                    c.writes = {{kCmdDecoderAlarm, 0, {static_cast<int>(At(0, kEnableAt))}}};
                    c.progress = {"1,0", "2,33", "2,66",  "2,100", "3,-1",
                                  "1,0", "2,50", "2,100", "3,0"};
                }
            }
            c.check = [&](HarnessDevice& d) {
                if (r.listFails) {
                    auto* devsim = dynamic_cast<DevsimDevice*>(&d);
                    if (devsim != nullptr) {
                        for (const std::string& line : devsim->NewRequests()) {
                            EXPECT_EQ(line.find("command=45 "), std::string::npos) << line;
                        }
                    }
                }
            };
            Run(c, device);
            device.ClearFaults();
        }
    });
}

// The page on devsim's decoder with the real texts, in Chinese and in English.
TEST_F(DecoderAlarmPageTest, PicturesInChineseAndEnglish) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        DevsimDevice device("channels=4 profile=decoder,mask-rights,decoder-channels,decoder-alarm",
                            Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        device.Engine().LoadLanguage(language);
        PageCase c;
        c.name = "devsim decoder alarm page";
        c.pageId = kPage;
        c.info = {{49, 4}};
        // Eight decode channels after four local ones; devsim's entries as seeded.
        c.shown = {ExpectChecked(kEnable, true),        ExpectChecked(kRecordBox[3], true),
                   ExpectChecked(kRecordBox[4], false), ExpectChecked(kTourBox[4], true),
                   ExpectVisible(kRecordBox[8], true),  ExpectChecked(kOutputBox[1], true),
                   ExpectText(kOutputDelay, "10"),      ExpectEnabled(kSave, true)};
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(kList))->GetCount(), 8);
        };
        c.screenshot = language == 0 ? "decoder_alarm_chs" : "decoder_alarm_eng";
        Run(c, device);
    }
}

}  // namespace
