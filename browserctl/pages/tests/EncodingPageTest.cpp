// The encoding page through the page harness on the memory device, in both
// record generations: a reading fills the controls, saves write exactly the
// expected offsets (commands 3 and 17 with the colour call, or command 87 and
// the extended-stream records), the name event, the reboot question both
// ways, copies to channels 2 and 3, the failures of reads and writes, and
// the controls a device's abilities hide.

#include <map>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/media/CDlgCodeCfgColor.h"
#include "browserctl/pages/media/CDlgCodeCfgView.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace media;

constexpr int kPage = 7;
constexpr int kSave = 321, kCopy = 360, kName = 307, kCodec = 335, kStreams = 336;

// One stream's settings as the channel record's block holds them.
struct Stream {
    uint8_t video = 1, control = 1, fps = 20, resolution = 0, quality = 4;
    uint16_t bitRate = 1024;
    uint8_t audio = 1, iframe = 50;
};

void PutStream(std::vector<uint8_t>& cr, size_t b, const Stream& s) {
    cr[b + block::kVideo] = s.video;
    cr[b + block::kControl] = s.control;
    cr[b + block::kFrameRate] = s.fps;
    cr[b + block::kResolution] = s.resolution;
    cr[b + block::kQuality] = s.quality;
    ORLEX::Bytes::storeLE16(cr.data() + b + block::kBitRate, s.bitRate);
    cr[b + block::kAudio] = s.audio;
    cr[b + block::kIFrame] = s.iframe;
}

// A channel record over a pattern: name, both streams, the time title shown,
// the channel title hidden; bytes 372.. zero (older devices never send them).
std::vector<uint8_t> ChannelRecord(int ch, const std::string& name, Stream main = {},
                                   Stream extra = {1, 0, 10, 3, 2, 300, 0, 25}) {
    std::vector<uint8_t> cr = Pattern(30 + ch, kChannelRecordSize);
    std::fill(cr.begin() + cr::kName, cr.begin() + cr::kName + cr::kNameSize, 0);
    std::copy(name.begin(), name.end(), cr.begin() + cr::kName);
    PutStream(cr, cr::kMain, main);
    PutStream(cr, cr::kExtra, extra);
    cr[cr::kTimeTitle + cr::kTitleShow] = 1;
    cr[cr::kChannelTitle + cr::kTitleShow] = 0;
    std::fill(cr.begin() + kChannelRecordDeviceSize, cr.end(), 0);
    return cr;
}

// A mask record whose region 0 alone is shown; byte 69 differs from 68.
std::vector<uint8_t> MaskRecord(int ch) {
    std::vector<uint8_t> m = Pattern(50 + ch, kMaskRecordSize);
    for (int r = 0; r < mr::kRegionCount; ++r) {
        m[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] = r == 0 ? 1 : 0;
    }
    m[mr::kSetting] = 1;
    m[mr::kSettingCopy] = 0;
    return m;
}

// ---- Older devices ----

void SeedOlder(HarnessDevice& d) {
    std::vector<uint8_t> config(kConfigRecordSize, 0);
    d.SeedRecord(kCmdConfig, -1, config);
    std::vector<uint8_t> sys = Pattern(1, kSystemInfoSize);
    ORLEX::Bytes::storeLE32(sys.data() + sysinfo::kMainMask, 0x0F);  // D1, HD1, 1080N, CIF
    for (size_t i = 0; i < 8; ++i) {
        ORLEX::Bytes::storeLE32(sys.data() + sysinfo::kExtraMasks + 4 * i, 0x0F);
    }
    sys[sysinfo::kStandard] = 0;
    d.SeedRecord(kCmdSystemInfo, -1, sys);
    for (int ch = 0; ch < 4; ++ch) {
        d.SeedRecord(kCmdChannel, ch, ChannelRecord(ch, "Cam" + std::to_string(ch + 1)));
        d.SeedRecord(kCmdMask, ch, MaskRecord(ch));
    }
}

FakePageControl& Fake(HarnessDevice& d) {
    return dynamic_cast<FakePageControl&>(d.Control());
}

const std::vector<std::string> kOlderOpened = {"1,0", "2,25", "2,50", "2,100", "3,0"};
const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";

PageCase Older(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = SeedOlder;
    return c;
}

std::vector<PageCase> OlderCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Older("older: a reading fills every control");
        c.shown = {
            ExpectSelection(333, 0),
            ExpectText(kName, "Cam1"),
            ExpectText(kCodec, "H264"),
            ExpectEnabled(334, false),
            ExpectChecked(334, true),
            ExpectChecked(337, true),
            ExpectText(340, "D1"),
            ExpectSelection(342, 19),
            ExpectSelection(344, 1),
            ExpectVisible(346, true),
            ExpectSelection(346, 2),
            ExpectText(348, "1024"),
            ExpectText(308, "1024"),
            ExpectVisible(308, false),
            ExpectText(310, "50"),
            ExpectText(707, "768~4096Kbps"),
            ExpectText(1090, "1~100"),
            // The one extended stream is selected and shows the block at 140.
            ExpectSelection(kStreams, 0),
            ExpectText(341, "CIF"),
            ExpectSelection(343, 9),
            ExpectSelection(345, 0),
            ExpectVisible(347, false),
            ExpectText(349, "strZhidingyi"),
            ExpectText(309, "300"),
            ExpectVisible(309, true),
            ExpectText(311, "25"),
            ExpectChecked(338, true),
            ExpectChecked(339, false),
            ExpectChecked(354, true),
            ExpectChecked(356, false),
            ExpectSelection(351, 1),
            ExpectEnabled(kSave, true),
            ExpectEnabled(kCopy, true),
            ExpectVisible(kCopy, true),
            ExpectVisible(358, false),
            ExpectVisible(978, false),
            ExpectVisible(1245, false),
        };
        c.progress = kOlderOpened;
        c.screenshot = "encoding_page_older";
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: an unchanged save writes 3, 17 and the colours");
        c.saveButton = kSave;
        // The mask record's copy byte follows its setting byte once a region is shown.
        c.writes = {{kCmdChannel, 0, {}}, {kCmdMask, 0, {mr::kSettingCopy}}};
        c.progress = {"1,0", "2,25", "2,50", "2,100", "3,1", "1,0", "2,25", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        c.check = [](HarnessDevice& d) {
            std::vector<DeviceCall> colours = Fake(d).CallsOf("colour");
            ASSERT_EQ(colours.size(), 1u);
            std::vector<uint8_t> cr = ChannelRecord(0, "Cam1");
            const size_t b = cr::kColour;
            // (channel, brightness, hue, contrast, saturation, gain enable 0/1, gain)
            EXPECT_EQ(colours[0].bytes,
                      (std::vector<uint8_t>{0, cr[b + 28], cr[b + 31], cr[b + 29], cr[b + 30],
                                            static_cast<uint8_t>(cr[b + 32] ? 1 : 0), cr[b + 33]}));
            EXPECT_TRUE(Fake(d).notifies.empty());
        };
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: a new name and a custom bit rate");
        c.edits = {PasteInto(kName, "Gate"), SelectItem(348, 21), PasteInto(308, "3000")};
        c.edited = {ExpectVisible(308, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdChannel, 0, {4, 6, 7, 74, 75}}, {kCmdMask, 0, {mr::kSettingCopy}}};
        c.boxes = {kSuccessBox};
        c.afterSave = {ExpectText(kName, "Gate"), ExpectText(348, "strZhidingyi")};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(Fake(d).notifies, std::vector<std::string>{"1,0,0,"});
        };
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: typing checks");
        std::string wide;
        for (int i = 0; i < 11; ++i) {
            wide += "中";
        }
        c.edits = {TypeInto(kName, std::string(40, 'n')),
                   SelectItem(348, 21),
                   PasteInto(308, "0"),
                   LeaveControl(308),
                   PasteInto(309, "99999"),
                   LeaveControl(309),
                   PasteInto(310, "012"),
                   LeaveControl(310),
                   PasteInto(311, "0"),
                   LeaveControl(311)};
        c.edited = {ExpectText(kName, std::string(32, 'n')), ExpectText(308, "10"),
                    ExpectText(309, "16000"), ExpectText(310, "12"), ExpectText(311, "1")};
        cases.push_back(c);
        PageCase w = Older("older: a name of wide characters stops at 32 bytes");
        w.edits = {TypeInto(kName, wide)};
        w.edited = {ExpectText(kName, wide.substr(0, 30))};
        cases.push_back(w);
    }
    {
        PageCase c = Older("older: a refused mask write fails the save and fires no name event");
        c.afterOpen = [](HarnessDevice& d) { d.FailWrite(kCmdMask); };
        c.edits = {PasteInto(kName, "Gate")};
        c.saveButton = kSave;
        c.writes = {{kCmdChannel, 0, {4, 6, 7}}, {kCmdMask, 0, {mr::kSettingCopy}}};
        c.progress = {"1,0", "2,25", "2,50", "2,100", "3,-1",
                      "1,0", "2,25", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        c.check = [](HarnessDevice& d) { EXPECT_TRUE(Fake(d).notifies.empty()); };
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: an enable that does not stick is reported");
        // The device refuses the channel record: the audio enable reads back clear.
        c.afterOpen = [](HarnessDevice& d) { d.FailWrite(kCmdChannel); };
        c.edits = {SetCheck(339, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdChannel, 0, {cr::kExtra + block::kAudio}},
                    {kCmdMask, 0, {mr::kSettingCopy}}};
        c.boxes = {kFailureBox, "|errMsgCantEAVMU|0"};
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: a failed mask read stops the reading with Save and Copy off");
        c.seed = [](HarnessDevice& d) {
            SeedOlder(d);
            d.FailRead(kCmdMask);
        };
        c.shown = {ExpectEnabled(kSave, false), ExpectEnabled(kCopy, false)};
        c.progress = {"1,0", "2,25", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Older("older: a failed re-read at save writes nothing");
        c.afterOpen = [](HarnessDevice& d) { d.FailRead(kCmdChannel); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Older("a 1-channel device hides Copy");
        c.channels = 1;
        c.shown = {ExpectVisible(kCopy, false), ExpectText(333, "strTongdao 01")};
        cases.push_back(c);
    }
    {
        PageCase c = Older("a bit rate outside the list selects the custom item");
        c.seed = [](HarnessDevice& d) {
            SeedOlder(d);
            Stream main;
            main.bitRate = 1000;
            main.fps = 0;
            main.quality = 0;
            main.control = 0;
            d.SeedRecord(kCmdChannel, 0, ChannelRecord(0, "Cam1", main));
        };
        c.shown = {ExpectText(348, "strZhidingyi"), ExpectVisible(308, true),
                   ExpectText(308, "1000"),         ExpectSelection(342, -1),
                   ExpectSelection(346, 5),         ExpectVisible(346, false)};
        cases.push_back(c);
    }
    return cases;
}

// ---- Newer devices ----

struct Newer {
    uint16_t kinds = 0x1A;  // 0x8000019c, 0x800002a8, 0x8000026a
    uint8_t codecFlags = 0x6;
    uint8_t rebootFlags = 0;
};

std::vector<uint8_t> EncodeAll(int ch) {
    std::vector<uint8_t> a = Pattern(70, kEncodeAllSize);
    std::vector<uint8_t> cr = ChannelRecord(ch, "Cam" + std::to_string(ch + 1));
    std::vector<uint8_t> m = MaskRecord(ch);
    for (int c = 0; c < kMaxChannels; ++c) {
        WorkingToEncodeAll(ConstSpan(cr.data(), cr.size()), ConstSpan(m.data(), m.size()), c,
                           Span{a.data(), a.size()});
        const size_t e = all::kExtraEntries + static_cast<size_t>(c) * kStreamEntrySize;
        BlockToEntry(ConstSpan(cr.data(), cr.size()), cr::kExtra, cr::kExtraExtension,
                     Span{a.data() + e, kStreamEntrySize});
        ORLEX::Bytes::storeLE32(a.data() + all::kMainEntries + c * kStreamEntrySize + entry::kCodec,
                                kCodecH265);
    }
    ORLEX::Bytes::storeLE32(a.data() + all::kFontSize, 2);
    ORLEX::Bytes::storeLE32(a.data() + all::kFontChannel, static_cast<uint32_t>(ch));
    a[all::kStandard] = 0;
    return a;
}

std::vector<uint8_t> KindRecord(uint8_t resolution, uint16_t bitRate) {
    std::vector<uint8_t> e = Pattern(90, kStreamEntrySize);
    const uint32_t fields[][2] = {{entry::kVideo, 1},     {entry::kControl, 1},
                                  {entry::kFrameRate, 5}, {entry::kResolution, resolution},
                                  {entry::kQuality, 3},   {entry::kBitRate, bitRate},
                                  {entry::kAudio, 0},     {entry::kIFrame, 10}};
    for (const auto& f : fields) {
        ORLEX::Bytes::storeLE32(e.data() + f[0], f[1]);
    }
    return e;
}

std::function<void(HarnessDevice&)> SeedNewer(Newer n) {
    return [n](HarnessDevice& d) {
        d.SeedRecord(kCmdConfig, -1, std::vector<uint8_t>(kConfigRecordSize, 0));
        d.SeedAbility(kAbilityNewer, {1});
        std::vector<uint8_t> a55(kEncodeAbilitySize, 0);
        ORLEX::Bytes::storeLE16(a55.data() + 10, n.kinds);
        ORLEX::Bytes::storeLE32(a55.data() + 12,
                                (1u << 0) | (1u << 1) | (1u << 14));  // D1 HD1 1080P
        for (size_t i = 0; i < 32; ++i) {
            ORLEX::Bytes::storeLE32(a55.data() + 16 + 4 * i, (1u << 3) | (1u << 4));  // CIF QCIF
        }
        a55[145] = n.codecFlags;
        a55[146] = n.rebootFlags;
        d.SeedAbility(kAbilityEncode, a55);
        d.SeedAbility(kAbilityFont, {3, 0, 0, 0});
        d.SeedAbility(kAbilityExOsd, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        std::vector<uint8_t> a131(kStreamResolutionAbilitySize, 0);
        ORLEX::Bytes::storeLE32(a131.data() + 4 * 5, 0x2);  // VGA: kind 0x800002a8
        ORLEX::Bytes::storeLE32(a131.data() + 4 * 6, 0x6);  // QVGA: both others
        d.SeedAbility(kAbilityStreamResolution, a131);
        std::vector<uint8_t> a61(kAudioAbilitySize, 0);
        a61[4] = 0x1;
        ORLEX::Bytes::storeLE32(a61.data() + 8, 1u << 4);  // the fifth channel has no audio
        d.SeedAbility(kAbilityAudio, a61);
        d.SeedAbility(kAbilityMask, std::vector<uint8_t>(kMaskAbilitySize, 0));
        for (int ch = 0; ch < 4; ++ch) {
            d.SeedRecord(kCmdEncodeAll, ch, EncodeAll(ch));
            d.SeedRecord(kCmdEncodeAll, -1, EncodeAll(0));
            d.SeedRecord(kStreamKinds[1], ch, KindRecord(5, 256));
            d.SeedRecord(kStreamKinds[2], ch, KindRecord(6, 128));
            d.SeedRecord(kStreamKinds[1], -1, KindRecord(5, 256));
            d.SeedRecord(kStreamKinds[2], -1, KindRecord(6, 128));
        }
    };
}

PageCase NewerCase(const char* name, Newer n = {}) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = SeedNewer(n);
    return c;
}

const std::vector<std::string> kNewerOpened = {"1,0", "2,50", "2,100", "3,0"};

std::vector<PageCase> NewerCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = NewerCase("newer: a reading fills every control");
        c.shown = {
            ExpectText(kName, "Cam1"),
            ExpectText(kCodec, "H265"),
            ExpectText(kStreams, "codeADVBits1"),
            ExpectText(340, "D1"),
            ExpectSelection(342, 19),
            ExpectText(348, "1024"),
            ExpectText(1090, "2~100"),
            ExpectText(341, "CIF"),
            ExpectText(309, "300"),
            ExpectVisible(978, true),
            ExpectSelection(978, 1),
            ExpectVisible(358, true),
            ExpectVisible(359, false),
            ExpectVisible(1245, true),
            ExpectVisible(337, true),
            ExpectVisible(kStreams, true),
            ExpectEnabled(kSave, true),
        };
        c.progress = kNewerOpened;
        c.screenshot = "encoding_page_newer";
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("newer: the second stream shows its own record");
        c.edits = {SelectItem(kStreams, 1)};
        c.edited = {ExpectText(kStreams, "codeADVBits2"), ExpectText(341, "VGA"),
                    ExpectText(349, "256"), ExpectSelection(343, 4)};
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("newer: an unchanged save sends no 87 but the stream records");
        c.saveButton = kSave;
        c.writes = {{kStreamKinds[1], 0, {}}, {kStreamKinds[2], 0, {}}};
        c.progress = {"1,0", "2,50", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("newer: a bit rate and a name go into the channel's slices");
        c.edits = {SelectItem(348, 17), PasteInto(kName, "Door")};
        c.saveButton = kSave;
        const int main = static_cast<int>(all::kMainEntries);
        // "Cam1" becomes "Door"; 1024 becomes 1280 (0x400 -> 0x500).
        c.writes = {{kCmdEncodeAll, 0, {4, 5, 6, 7, main + 25}},
                    {kStreamKinds[1], 0, {}},
                    {kStreamKinds[2], 0, {}}};
        c.boxes = {kSuccessBox};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(Fake(d).notifies, std::vector<std::string>{"1,0,0,"});
        };
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("newer: HD1 asks the reboot question; Yes saves", {0x1A, 0x6, 0x2});
        c.edits = {SelectItem(340, 1)};
        c.saveButton = kSave;
        const int main = static_cast<int>(all::kMainEntries);
        // A new main resolution recomputes the extended stream's advice too:
        // its custom bit rate becomes the new middle (256).
        const int extra = static_cast<int>(all::kExtraEntries);
        c.writes = {{kCmdEncodeAll, 0, {main + 8, extra + 24}},
                    {kStreamKinds[1], 0, {}},
                    {kStreamKinds[2], 0, {}}};
        c.boxes = {"strTishi|HD1Reboot|32", kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("without stream kinds no extended controls", {0, 0, 0});
        c.shown = {ExpectVisible(kStreams, false), ExpectVisible(341, false),
                   ExpectVisible(309, false),      ExpectVisible(708, false),
                   ExpectText(1090, "1~100"),      ExpectText(kCodec, "H264")};
        cases.push_back(c);
    }
    {
        PageCase c = NewerCase("newer: a failed stream record read disables Save and Copy");
        c.seed = [](HarnessDevice& d) {
            SeedNewer({})(d);
            d.FailRead(kStreamKinds[2]);
        };
        c.shown = {ExpectEnabled(kSave, false), ExpectEnabled(kCopy, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    return cases;
}

class EncodingPageTest : public PageHarnessTest {};

TEST_F(EncodingPageTest, OlderDevices) {
    for (const PageCase& c : OlderCases()) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(EncodingPageTest, NewerDevices) {
    for (const PageCase& c : NewerCases()) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(EncodingPageTest, RebootQuestionAnsweredNoWritesNothing) {
    PageCase c = NewerCase("newer: No leaves the device unchanged", {0x1A, 0x6, 0x2});
    c.edits = {SelectItem(340, 1)};
    c.beforeSave = [this](HarnessDevice&) { driver.Prompter().Answer(IDNO); };
    c.saveButton = kSave;
    c.progress = {"1,0", "2,50", "3,0", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = {"strTishi|HD1Reboot|32"};
    c.afterSave = {ExpectText(340, "D1")};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(EncodingPageTest, FiveChannelsHideTheExtendedStreamOnTheFifthOnly) {
    PageCase c = NewerCase("5 channels");
    c.channels = 5;
    c.seed = [](HarnessDevice& d) {
        SeedNewer({})(d);
        d.SeedRecord(kCmdEncodeAll, 4, EncodeAll(4));
        d.SeedRecord(kStreamKinds[1], 4, KindRecord(5, 256));
        d.SeedRecord(kStreamKinds[2], 4, KindRecord(6, 128));
    };
    c.shown = {ExpectVisible(kStreams, true)};
    c.edits = {SelectItem(333, 4)};
    c.edited = {ExpectVisible(kStreams, false), ExpectVisible(341, false),
                ExpectText(kName, "Cam5"), ExpectVisible(337, false)};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

// Copy from channel 0 to channels 2 and 3 through the channel dialog.
void ChooseChannels(mfc::CUiDriver& driver) {
    driver.ExpectModal(CDlgChanSel::IDD, [&driver](CDialog& dlg) {
        EXPECT_TRUE(driver.Click(dlg, CDlgChanSel::kFirstBoxId + 2));
        EXPECT_TRUE(driver.Click(dlg, CDlgChanSel::kFirstBoxId + 3));
        EXPECT_TRUE(driver.Click(dlg, IDOK));
    });
}

TEST_F(EncodingPageTest, CopyOnOlderDevices) {
    PageCase c = Older("older: copy to channels 2 and 3");
    c.seed = [](HarnessDevice& d) {
        SeedOlder(d);
        std::vector<uint8_t> names(1024, 0);
        for (int ch = 0; ch < 4; ++ch) {
            std::string n = "N" + std::to_string(ch) + std::string(40, 'x');
            std::copy(n.begin(), n.begin() + 32, names.begin() + 32 * ch);
        }
        Fake(d).encodeNames = names;
        Fake(d).encodeCount = 3;  // counts as 4
    };
    c.beforeSave = [this](HarnessDevice&) { ChooseChannels(driver); };
    c.saveButton = kCopy;
    // Channel 0 keeps its settings and takes its name from the list (31 bytes
    // and the terminator); channels 2 and 3 get channel 0's record with their names.
    c.writes = {{kCmdChannel, 0, {}}, {kCmdMask, 0, {}},    {kCmdChannel, 2, {}},
                {kCmdMask, 2, {}},    {kCmdChannel, 3, {}}, {kCmdMask, 3, {}}};
    c.progress = {"2,0", "2,50", "2,100", "3,1"};
    c.boxes = {kSuccessBox};
    c.check = [](HarnessDevice& d) { EXPECT_EQ(Fake(d).CallsOf("colour").size(), 3u); };
    auto device = MakeMemoryDevice();
    // The expected diffs: computed from the records the case seeds. What is
    // copied: channel 0's record with the name of the list's entry.
    c.seed(*device);
    auto withListName = [&](int ch) {
        std::vector<uint8_t> r = device->Stored(kCmdChannel, 0);
        const std::string name = "N" + std::to_string(ch) + std::string(29, 'x');  // 31 bytes
        std::fill(r.begin() + cr::kName, r.begin() + cr::kName + 32, 0);
        std::copy(name.begin(), name.end(), r.begin() + cr::kName);
        return r;
    };
    std::vector<uint8_t> mask = MaskRecord(0);
    mask[mr::kSettingCopy] = mask[mr::kSetting];
    for (size_t w = 0; w < c.writes.size(); w += 2) {
        const int ch = c.writes[w].channel;
        c.writes[w].changed = Diff(device->Stored(kCmdChannel, ch), withListName(ch));
        c.writes[w + 1].changed = Diff(device->Stored(kCmdMask, ch), mask);
    }
    EXPECT_EQ(c.writes[1].changed, std::vector<int>{mr::kSettingCopy});
    Run(c, *device);
}

TEST_F(EncodingPageTest, CopyOnNewerDevicesWritesAllChannelsAndTheStreamRecords) {
    PageCase c = NewerCase("newer: copy to channels 2 and 3");
    c.beforeSave = [this](HarnessDevice&) { ChooseChannels(driver); };
    c.saveButton = kCopy;
    c.writes = {{kCmdEncodeAll, -1, {}}, {kStreamKinds[1], -1, {}}, {kStreamKinds[2], -1, {}}};
    c.progress = {"2,0", "2,50", "1,0", "2,50", "2,100", "3,0", "2,100", "3,1"};
    c.boxes = {kSuccessBox};
    auto device = MakeMemoryDevice();
    c.seed(*device);
    // What channels 0, 2 and 3 of the all-channel record become.
    std::vector<uint8_t> expected = device->Stored(kCmdEncodeAll, -1);
    std::vector<uint8_t> shown = EncodeAll(0);
    std::vector<uint8_t> cr(kChannelRecordSize), mask(kMaskRecordSize), sys(kSystemInfoSize);
    EncodeAllToWorking(ConstSpan(shown.data(), shown.size()), 0, Span{cr.data(), cr.size()},
                       Span{mask.data(), mask.size()}, Span{sys.data(), sys.size()});
    EntryToBlock(ConstSpan(shown.data() + all::kExtraEntries, kStreamEntrySize),
                 Span{cr.data(), cr.size()}, cr::kExtra, cr::kExtraExtension);
    mask[mr::kSettingCopy] = mask[mr::kSetting];
    for (int ch : {0, 2, 3}) {
        CopyToEncodeAll(ConstSpan(cr.data(), cr.size()), ConstSpan(mask.data(), mask.size()), ch,
                        Span{expected.data(), expected.size()});
    }
    c.writes[0].changed = Diff(device->Stored(kCmdEncodeAll, -1), expected);
    // The seed is the same for every channel: the copy changes nothing.
    EXPECT_TRUE(c.writes[0].changed.empty());
    Run(c, *device);
}

}  // namespace

// ---- The same page against devsim, through the engine and the adapter ----

namespace {

const char* const kOlderDevice = "channels=4 profile=recorder,mask-rights,encoding-older";
const char* const kNewerDevice = "channels=4 profile=recorder,mask-rights,encoding-newer";

TEST_F(EncodingPageTest, OlderDeviceOnDevsim) {
    PageCase c;
    c.name = "devsim older: reading and an unchanged save";
    c.pageId = kPage;
    c.shown = {ExpectText(kName, "Channel 1"), ExpectText(340, "D1"),  ExpectText(348, "1024"),
               ExpectText(341, "CIF"),         ExpectText(349, "256"), ExpectText(kCodec, "H264")};
    c.saveButton = kSave;
    // The adapter's colour call rewrites every channel record (channel -1) with the colours.
    c.writes = {{kCmdChannel, 0, {}}, {kCmdMask, 0, {}}, {kCmdChannel, -1, {}}};
    c.progress = {"1,0", "2,25", "2,50", "2,100", "3,1", "1,0", "2,25", "2,50", "2,100", "3,0"};
    c.boxes = {kSuccessBox};
    DevsimDevice device(kOlderDevice, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

TEST_F(EncodingPageTest, NewerDeviceOnDevsim) {
    PageCase c;
    c.name = "devsim newer: reading and an unchanged save";
    c.pageId = kPage;
    c.shown = {ExpectText(kName, "Channel 1"), ExpectText(kCodec, "H265"), ExpectText(340, "1080P"),
               ExpectText(348, "2048"),        ExpectText(341, "CIF"),     ExpectText(349, "512"),
               ExpectVisible(978, true),       ExpectVisible(1245, true)};
    c.saveButton = kSave;
    c.writes = {{kStreamKinds[1], 0, {}}, {kStreamKinds[2], 0, {}}};
    c.boxes = {kSuccessBox};
    DevsimDevice device(kNewerDevice, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

TEST_F(EncodingPageTest, NewerCopyOnDevsimWritesForEveryChannel) {
    PageCase c;
    c.name = "devsim newer: copy";
    c.pageId = kPage;
    c.beforeSave = [this](HarnessDevice&) { ChooseChannels(driver); };
    c.saveButton = kCopy;
    c.writes = {{kCmdEncodeAll, -1, {}}, {kStreamKinds[1], -1, {}}, {kStreamKinds[2], -1, {}}};
    c.boxes = {kSuccessBox};
    DevsimDevice device(kNewerDevice, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

// Pictures with the engine's Chinese texts.
TEST_F(EncodingPageTest, ChineseScreenshotsOnDevsim) {
    const std::pair<const char*, const char*> devices[] = {
        {kOlderDevice, "encoding_page_older_chs"}, {kNewerDevice, "encoding_page_newer_chs"}};
    for (auto [words, picture] : devices) {
        PageCase c;
        c.name = picture;
        c.pageId = kPage;
        c.screenshot = picture;
        DevsimDevice device(words, Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

// ---- The title, mask and colour editors of the page ----

// The label of the editor's title, in the dialog's client co-ordinates.
CRect TitleLabel(CDialog& d) {
    CRect r;
    d.GetDlgItem(CDlgCodeCfgView::kTitleLabel)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
}

TEST_F(EncodingPageTest, TitleAndMaskEditorsChangeOnlyTheirBlocks) {
    PageCase c = Older("older: the time title to the corner, the masks cleared");
    c.shown = {ExpectEnabled(355, true), ExpectEnabled(357, false), ExpectEnabled(352, true),
               ExpectEnabled(350, true)};
    c.edits = {SetCheck(356, true)};
    c.edited = {ExpectEnabled(357, true)};
    c.withPage = [this](CWnd& page) {
        driver.ExpectModal(CDlgCodeCfgView::IDD, [this](CDialog& d) {
            const CRect label = TitleLabel(d);
            EXPECT_TRUE(driver.Drag(d, CPoint(label.left + 3, label.top + 3), CPoint(-40, -40)));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(driver.Click(page, 355));
        driver.ExpectModal(CDlgCodeCfgView::IDD, [this](CDialog& d) {
            EXPECT_TRUE(static_cast<CDlgCodeCfgView&>(d).MaskEnabled(0));
            EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kClear));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(driver.Click(page, 352));
        // Cancel changes nothing.
        driver.ExpectModal(CDlgCodeCfgView::IDD, [this](CDialog& d) {
            EXPECT_TRUE(driver.Drag(d, CPoint(100, 100), CPoint(150, 150)));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        EXPECT_TRUE(driver.Click(page, 352));
    };
    c.saveButton = kSave;
    std::vector<uint8_t> cr = ChannelRecord(0, "Cam1");
    std::vector<uint8_t> moved = cr;
    std::fill(moved.begin() + cr::kTimeTitle + 8, moved.begin() + cr::kTimeTitle + 24, 0);
    moved[cr::kChannelTitle + cr::kTitleShow] = 1;
    std::vector<uint8_t> mask = MaskRecord(0);
    std::vector<uint8_t> cleared = mask;
    cleared[mr::kSettingCopy] = cleared[mr::kSetting];
    cleared[mr::kRegions + mr::kShow] = 0;
    c.writes = {{kCmdChannel, 0, Diff(cr, moved)}, {kCmdMask, 0, Diff(mask, cleared)}};
    c.boxes = {kSuccessBox};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

// Ability 703: colour types 0..5, byte 2 (sharpness and the schedule record) as given.
std::vector<uint8_t> ColourAbility(uint8_t byte2) {
    std::vector<uint8_t> a(kColourAbilitySize, 0);
    a[0] = 0x3F;
    a[2] = byte2;
    return a;
}

TEST_F(EncodingPageTest, ColourDialogFeedsTheChannelAndTheScheduleRecord) {
    std::vector<uint8_t> presets(CDlgCodeCfgColor::kPresetsSize, 0);
    for (int t = 0; t < 5; ++t) {
        for (int f = 2; f <= 6; ++f) {
            presets[4 + static_cast<size_t>(t) * 12 + static_cast<size_t>(f)] =
                static_cast<uint8_t>(10 * t + f);
        }
    }
    const std::vector<uint8_t> schedule = Pattern(9, kColourScheduleSize);
    for (uint8_t byte2 : {1, 0}) {
        PageCase c = Older(byte2 ? "older: the colour dialog with a schedule"
                                 : "older: no schedule record without ability byte 2");
        // Both periods 08:00:00 to 20:00:00, the colour bytes within the sliders.
        std::vector<uint8_t> cr = ChannelRecord(0, "Cam1");
        for (size_t p = 0; p < 2; ++p) {
            const uint32_t section[] = {1, 8, 0, 0, 20, 0, 0};
            const size_t at = cr::kColour + p * cr::kColourSize;
            for (size_t f = 0; f < 7; ++f) {
                ORLEX::Bytes::storeLE32(cr.data() + at + 4 * f, section[f]);
            }
            for (size_t f = 28; f <= 34; ++f) {
                cr[at + f] = static_cast<uint8_t>(20 + f + p);
            }
            cr[at + colour::kGainEnable] = 1;
        }
        c.seed = [&](HarnessDevice& d) {
            SeedOlder(d);
            d.SeedRecord(kCmdChannel, 0, cr);
            d.SeedAbility(kAbilityColour, ColourAbility(byte2));
            d.SeedRecord(CDlgCodeCfgColor::kCmdPresets, -1, presets);
            d.SeedRecord(kCmdColourSchedule, 0, schedule);
        };
        c.withPage = [this](CWnd& page) {
            driver.ExpectModal(CDlgCodeCfgColor::IDD, [this](CDialog& d) {
                // "Normal" (preset 4), then a slider move: the type becomes custom.
                CComboBox* type = static_cast<CComboBox*>(d.GetDlgItem(CDlgCodeCfgColor::kType));
                ASSERT_EQ(type->GetCount(), 6);
                EXPECT_TRUE(driver.SelectCombo(d, CDlgCodeCfgColor::kType, 4));
                EXPECT_EQ(Text(d, 1195), "43");  // the preset's contrast
                CWnd* slider = d.GetDlgItem(CDlgCodeCfgColor::kBrightness);
                slider->SendMessage(TBM_SETPOS, TRUE, 77);
                d.SendMessage(WM_HSCROLL, TB_THUMBPOSITION,
                              reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
                EXPECT_EQ(type->GetItemData(type->GetCurSel()), 5u);
                EXPECT_EQ(Text(d, 1194), "77");
                Screenshot(d, "colour_dialog");
                EXPECT_TRUE(driver.Click(d, IDOK));
            });
            EXPECT_TRUE(driver.Click(page, 350));
        };
        c.saveButton = kSave;
        std::vector<uint8_t> coloured = cr;
        const size_t b = cr::kColour;
        coloured[b + colour::kBrightness] = 77;
        coloured[b + colour::kContrast] = 43;
        coloured[b + colour::kSaturation] = 44;
        coloured[b + colour::kHue] = 45;
        std::vector<uint8_t> mask = MaskRecord(0);
        std::vector<uint8_t> copied = mask;
        copied[mr::kSettingCopy] = copied[mr::kSetting];
        c.writes = {{kCmdChannel, 0, Diff(cr, coloured)}, {kCmdMask, 0, Diff(mask, copied)}};
        if (byte2) {
            std::vector<uint8_t> changed = schedule;
            ORLEX::Bytes::storeLE32(changed.data() + 4, 46);  // the preset's sharpness
            ORLEX::Bytes::storeLE32(changed.data() + 8, 5);   // custom
            // Period 2 keeps the record's values.
            c.writes.push_back({kCmdColourSchedule, 0, Diff(schedule, changed)});
        }
        c.boxes = {kSuccessBox};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

}  // namespace
