// The platform access pages on the page base through the page harness, on the
// in-memory device and on devsim: every page's record shown and saved with its
// byte diff, the prompt answered both ways, the window closed only after a good
// write, Save held back after a failed read, and the per-channel pages.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/platform/CDlgCfgPlatBellNet.h"
#include "browserctl/pages/platform/CDlgCfgPlatBlueStar.h"
#include "browserctl/pages/platform/CDlgCfgPlatGays.h"
#include "browserctl/pages/platform/CDlgCfgPlatHaoWei.h"
#include "browserctl/pages/platform/CDlgCfgPlatHuaYan.h"
#include "browserctl/pages/platform/CDlgCfgPlatSHSS.h"
#include "browserctl/pages/platform/CDlgCfgPlatViss.h"
#include "browserctl/pages/platform/CDlgCfgPlatViss30.h"
#include "browserctl/pages/platform/CDlgCfgPlatXMWST.h"
#include "browserctl/pages/platform/DlgCfgPlatJOIN.h"
#include "browserctl/pages/platform/PlatformRecords.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "browserctl/pages/tests/PlatformSeeds.h"

namespace {

using namespace pagestest;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPlatform = 219;
const std::string kPrompt = "strTishi|NeedRebootSet|48";
const std::string kSaved = "Save|SaveSucess|0";
const std::string kFailed = "Save|SaveFail|16";
// The window's own boxes after WM_CFG_PROGRESS (3, 1 or -1).
const std::string kWindowSaved = "strTishi|SaveSucess|64";
const std::string kWindowFailed = "Error|SaveFail|16";

struct SimplePage {
    const char* name;
    int pageId;
    const pages::PageDescription& description;
    int platform;
    int saveButton;
    int textEdit;    // edited to "abc"
    int textAt;      // its offset
    int numberEdit;  // edited to "777"
    int numberAt;
    int numberWidth;
};

const SimplePage kSimplePages[] = {
    {"BlueStar", 92, CDlgCfgPlatBlueStar::PageDescription(), 559, 969, 1201, 4, 1204, 44, 4},
    {"HaoWei", 93, CDlgCfgPlatHaoWei::PageDescription(), 560, 969, 1205, 72, 1211, 352, 2},
    {"HuaYan", 94, CDlgCfgPlatHuaYan::PageDescription(), 561, 969, 1212, 132, 1205, 318, 4},
    {"SHSS", 95, CDlgCfgPlatSHSS::PageDescription(), 562, 969, 1214, 40, 1202, 36, 4},
    {"JOIN", 96, DlgCfgPlatJOIN::PageDescription(), 563, IDOK, 1229, 232, 1232, 424, 4},
    {"Viss", 90, CDlgCfgPlatViss::PageDescription(), 557, 969, 307, 36, 563, 100, 2},
    {"Viss 3.0", 91, CDlgCfgPlatViss30::PageDescription(), 558, 969, 590, 4, 573, 102, 2},
};

// The changed offsets of "abc" over "f<at>" and of 777 over at % 97 + 1.
std::vector<int> EditedOffsets(const SimplePage& p) {
    Bytes before = CleanRecord(p.description, p.pageId);
    Bytes after = before;
    after = PutText(after, static_cast<size_t>(p.textAt), 8, "abc");
    if (p.numberWidth == 2) {
        ORLEX::Bytes::storeLE16(after.data() + p.numberAt, 777);
    } else {
        after = Put32(after, static_cast<size_t>(p.numberAt), 777);
    }
    return Diff(before, after);
}

class PlatformPagesTest : public PageHarnessTest {
protected:
    template <typename F>
    void OnBoth(F run) {
        {
            SCOPED_TRACE("memory");
            auto device = MakeMemoryDevice();
            run(*device);
        }
        {
            SCOPED_TRACE("devsim");
            DevsimDevice device("channels=4 profile=recorder,mask-rights,platform",
                                Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            run(device);
        }
    }
};

TEST_F(PlatformPagesTest, RebootPromptPagesSaveOnlyAfterYesAndCloseOnlyAfterAGoodWrite) {
    enum class Outcome { Yes, No, WriteFails, ReadFails };
    for (const SimplePage& p : kSimplePages) {
        for (Outcome o : {Outcome::Yes, Outcome::No, Outcome::WriteFails, Outcome::ReadFails}) {
            SCOPED_TRACE(std::string(p.name) + " outcome " + std::to_string(static_cast<int>(o)));
            OnBoth([&](HarnessDevice& device) {
                PageCase c;
                c.name = p.name;
                c.pageId = p.pageId;
                const Bytes seed = CleanRecord(p.description, p.pageId);
                c.seed = [&](HarnessDevice& d) {
                    d.SeedRecord(kPlatform, p.platform, seed);
                    if (o == Outcome::ReadFails) {
                        d.FailRead(kPlatform);
                    }
                };
                c.shown = {ExpectText(p.textEdit, "f" + std::to_string(p.textAt)),
                           ExpectText(p.numberEdit, std::to_string(p.numberAt % 97 + 1)),
                           ExpectEnabled(p.saveButton, o != Outcome::ReadFails)};
                if (o == Outcome::WriteFails) {
                    c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kPlatform); };
                }
                if (o == Outcome::ReadFails) {
                    c.shown = {ExpectEnabled(p.saveButton, false)};
                }
                c.edits = {PasteInto(p.textEdit, "abc"), PasteInto(p.numberEdit, "777")};
                // After a failed read Save stays disabled: it cannot be clicked.
                c.saveButton = o == Outcome::ReadFails ? 0 : p.saveButton;
                if (o != Outcome::ReadFails) {
                    c.answers = {o == Outcome::No ? IDNO : IDYES};
                    c.boxes = {kPrompt};
                }
                if (o == Outcome::Yes || o == Outcome::WriteFails) {
                    c.writes = {{kPlatform, p.platform, EditedOffsets(p)}};
                }
                if (o == Outcome::WriteFails) {
                    c.boxes.push_back(kFailed);
                }
                c.check = [o](HarnessDevice& d) {
                    EXPECT_EQ(d.CloseCodes(),
                              o == Outcome::Yes ? std::vector<int>{3} : std::vector<int>{});
                };
                Run(c, device);
            });
        }
    }
}

TEST_F(PlatformPagesTest, HuaYanLocalPortIsFourBytesAt318) {
    const SimplePage& huayan = kSimplePages[2];
    std::vector<int> offsets = EditedOffsets(huayan);
    // "abc" over "f132" and 777 over 318 % 97 + 1 = 28: bytes 318 and 319 change, 320 and
    // 321 stay zero, the u16 at 316 is untouched.
    EXPECT_EQ(std::count_if(offsets.begin(), offsets.end(), [](int o) { return o >= 316; }), 2);
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "local port 70000";
    c.pageId = 94;
    Bytes seed = CleanRecord(huayan.description, 94);
    c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, 561, seed); };
    c.edits = {PasteInto(1205, "70000")};
    c.saveButton = 969;
    c.answers = {IDYES};
    c.boxes = {kPrompt};
    c.writes = {{kPlatform, 561, {318, 319, 320}}};
    Run(c, *device);
    Bytes stored = device->Stored(kPlatform, 561);
    ASSERT_EQ(stored.size(), 500u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + 318), 70000u);
    EXPECT_EQ(ORLEX::Bytes::loadLE16(stored.data() + 316), 316 % 97 + 1);
}

TEST_F(PlatformPagesTest, BellNetSwitchBoxAndCloseCode) {
    const auto& d = CDlgCfgPlatBellNet::PageDescription();
    for (bool writeFails : {false, true}) {
        SCOPED_TRACE(writeFails ? "write fails" : "write succeeds");
        OnBoth([&](HarnessDevice& device) {
            PageCase c;
            c.name = "BellNet";
            c.pageId = 69;
            Bytes seed = Put32(CleanRecord(d, 69), 0, 0);  // switched off
            c.seed = [&](HarnessDevice& h) { h.SeedRecord(555, -1, seed); };
            c.shown = {ExpectChecked(981, false), ExpectEnabled(307, false),
                       ExpectEnabled(311, false), ExpectText(309, std::to_string(68 % 97 + 1))};
            c.edits = {ClickOn(981), PasteInto(311, "KQ-R2")};
            c.edited = {ExpectEnabled(307, true), ExpectEnabled(311, true)};
            c.writes = {{555, -1, Diff(seed, PutText(Put32(seed, 0, 1), 134, 32, "KQ-R2"))}};
            c.boxes = {kSaved};
            if (writeFails) {
                c.beforeSave = [](HarnessDevice& h) { h.FailWrite(555); };
                c.boxes = {kFailed};
            }
            c.saveButton = 308;
            c.screenshot = writeFails ? nullptr : "platform_bellnet";
            c.check = [writeFails](HarnessDevice& h) {
                EXPECT_EQ(h.CloseCodes(), writeFails ? std::vector<int>{} : std::vector<int>{14});
            };
            Run(c, device);
        });
    }
}

// Gays: channel and alarm elements chosen by the combos; every element clean.
Bytes GaysRecord() {
    using namespace platformrecords;
    Bytes r = CleanRecord(CDlgCfgPlatGays::PageDescription(), 80);
    for (int e = 0; e < kGaysElements; ++e) {
        r = PutText(r, static_cast<size_t>(kGaysChannelIds + 32 * e), 32, "ch" + std::to_string(e));
        r = Put32(r, static_cast<size_t>(kGaysChannelLevels + 4 * e), static_cast<uint32_t>(e));
        r = PutText(r, static_cast<size_t>(kGaysAlarmIds + 32 * e), 32, "al" + std::to_string(e));
        r = Put32(r, static_cast<size_t>(kGaysAlarmLevels + 4 * e), static_cast<uint32_t>(e + 50));
    }
    return r;
}

TEST_F(PlatformPagesTest, GaysKeepsTheEditsOfEveryChannelItShowed) {
    OnBoth([&](HarnessDevice& device) {
        PageCase c;
        c.name = "channel 2 edited, then channel 3, then alarm 2";
        c.pageId = 80;
        const Bytes seed = GaysRecord();
        c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, 556, seed); };
        c.info = {{48, 2}};
        c.inspect = [](CWnd& page) {
            CWnd* combo = page.GetDlgItem(978);
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->SendMessage(CB_GETCOUNT), 4);
            CString last;
            static_cast<CComboBox*>(combo)->GetLBText(3, last);
            EXPECT_EQ(std::string(last.GetString()).substr(last.GetLength() - 2), "04");
            EXPECT_EQ(page.GetDlgItem(979)->SendMessage(CB_GETCOUNT), 2);
        };
        c.shown = {ExpectText(315, "ch0"), ExpectText(318, "0"), ExpectText(316, "al0"),
                   ExpectSelection(978, 0)};
        c.edits = {SelectItem(978, 1), PasteInto(315, "C2"), PasteInto(318, "9"),
                   SelectItem(978, 2), PasteInto(315, "C3"), SelectItem(979, 1),
                   PasteInto(319, "7")};
        c.edited = {ExpectText(315, "C3"), ExpectText(319, "7")};
        Bytes after = PutText(seed, 180 + 32, 32, "C2");
        after = Put32(after, 1204 + 4, 9);
        after = PutText(after, 180 + 64, 32, "C3");
        after = Put32(after, 2356 + 4, 7);
        c.saveButton = 969;
        c.answers = {IDYES};
        c.writes = {{kPlatform, 556, Diff(seed, after)}};
        c.boxes = {kPrompt, kSaved};
        c.screenshot = "platform_gays";
        c.check = [](HarnessDevice& d) { EXPECT_EQ(d.CloseCodes(), std::vector<int>{3}); };
        Run(c, device);
    });
}

TEST_F(PlatformPagesTest, GaysWriteFailureKeepsTheWindow) {
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "write refused";
    c.pageId = 80;
    const Bytes seed = GaysRecord();
    c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, 556, seed); };
    c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kPlatform); };
    c.saveButton = 969;
    c.writes = {{kPlatform, 556, {}}};
    c.answers = {IDYES};
    c.boxes = {kPrompt, kFailed};
    c.check = [](HarnessDevice& d) { EXPECT_TRUE(d.CloseCodes().empty()); };
    Run(c, *device);
}

// XMWST: channel c's entries hold 100 + c and 200 + c in their counts, switches 1 / 0.
Bytes XmwstRecord() {
    using namespace platformrecords;
    Bytes r = CleanRecord(CDlgCfgPlatXMWST::PageDescription(), 99);
    for (int block = 0; block < 2; ++block) {
        for (int ch = 0; ch < kXmwstChannels; ++ch) {
            const size_t at = static_cast<size_t>(*XmwstEntry(block, ch));
            r = Put32(r, at, static_cast<uint32_t>(100 + ch + 1000 * block));
            r = Put32(r, at + 4, 1);
            r = Put32(r, at + 8, 0);
            r = Put32(r, at + 12, static_cast<uint32_t>(200 + ch + 1000 * block));
            r = Put32(r, at + 16, 1);
        }
    }
    return r;
}

TEST_F(PlatformPagesTest, XmwstChannelChoiceCopyAndQuietSave) {
    using namespace platformrecords;
    struct Case {
        const char* name;
        std::vector<Action> edits;
        // Channel whose entries the device should hold in channels 0..3 (-1: see `own`).
        int copiedFrom;
        std::vector<int> ownChanged;  // else: exactly these offsets change
    };
    const Case cases[] = {
        {"open and save: channel 1's entries only", {PasteInto(1243, "61")}, -1, {560}},
        {"a switch without save drops the edits",
         {SelectItem(1257, 2), PasteInto(1243, "999"), SelectItem(1257, 3)},
         -1,
         {}},
        {"AllChannel after channel 5 copies its entries to every channel",
         {SelectItem(1257, 4), SelectItem(1257, 0)},
         3,
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OnBoth([&](HarnessDevice& device) {
            PageCase c;
            c.name = k.name;
            c.pageId = 99;
            const Bytes seed = XmwstRecord();
            c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, 565, seed); };
            c.shown = {ExpectSelection(1257, 0), ExpectText(1243, "100"), ExpectText(1246, "1200")};
            c.edits = k.edits;
            c.saveButton = IDOK;
            c.progress = {"3,1"};
            c.boxes = {kWindowSaved};
            Bytes expected = seed;
            if (k.copiedFrom >= 0) {
                ASSERT_TRUE(CopyXmwstEntries(expected.data(), expected.size(), k.copiedFrom, 4));
                c.writes = {{kPlatform, 565, Diff(seed, expected)}};
            } else {
                c.writes = {{kPlatform, 565, k.ownChanged}};
            }
            if (k.copiedFrom == 3) {
                c.screenshot = "platform_xmwst";
            }
            c.check = [](HarnessDevice& d) { EXPECT_TRUE(d.CloseCodes().empty()); };
            Run(c, device);
            if (k.copiedFrom >= 0) {
                EXPECT_EQ(device.Stored(kPlatform, 565), expected);
            }
        });
    }
}

TEST_F(PlatformPagesTest, XmwstFailedWriteReportsMinusOne) {
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "write refused";
    c.pageId = 99;
    const Bytes seed = XmwstRecord();
    c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, 565, seed); };
    c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kPlatform); };
    c.saveButton = IDOK;
    c.writes = {{kPlatform, 565, {}}};
    c.progress = {"3,-1"};
    c.boxes = {kWindowFailed};
    Run(c, *device);
}

TEST_F(PlatformPagesTest, ARecordThatCouldNotBeReadAgainIsNotWritten) {
    // The save's own read fails: nothing is written over the device's record.
    for (int pageId : {92, 80, 99}) {
        SCOPED_TRACE(pageId);
        auto device = MakeMemoryDevice();
        PageCase c;
        c.name = "re-read fails";
        c.pageId = pageId;
        const int platform = pageId == 92 ? 559 : pageId == 80 ? 556 : 565;
        const Bytes seed = pageId == 80   ? GaysRecord()
                           : pageId == 99 ? XmwstRecord()
                                          : CleanRecord(CDlgCfgPlatBlueStar::PageDescription(), 92);
        c.seed = [&](HarnessDevice& d) { d.SeedRecord(kPlatform, platform, seed); };
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(kPlatform); };
        c.saveButton = pageId == 99 ? IDOK : 969;
        if (pageId != 99) {
            c.answers = {IDYES};
            c.boxes = {kPrompt, kFailed};
        } else {
            c.progress = {"3,-1"};
            c.boxes = {kWindowFailed};
        }
        c.check = [](HarnessDevice& d) { EXPECT_TRUE(d.CloseCodes().empty()); };
        Run(c, *device);
        EXPECT_EQ(device->Stored(kPlatform, platform), seed);
    }
}

}  // namespace

namespace {

using namespace pagestest;

// The platform branch and every page of this file on devsim's recorder with the
// real texts: one picture each.
TEST_F(PlatformPagesTest, PicturesOfTheBranchAndItsPages) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights,platform", Host().GetSafeHwnd(),
                        true);
    ASSERT_TRUE(device.ok());
    CDlgConfig window;
    uint8_t mode = 0;
    int returned = 0;
    ASSERT_EQ(device.Engine().QueryDevAbility(device.Login(), 40, &mode, 1, &returned), 1);
    ASSERT_NE(mode, 0);
    uint8_t rights[32] = {};
    device.Engine().QueryDevAbility(device.Login(), 51, rights, sizeof(rights), &returned);
    window.SetMaskMode(rights);
    uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
    info[48] = 2;
    info[52] = 4;
    window.SetDeviceInfo(info);
    window.SetLogin(device.Login());
    window.SetControl(&device.Control());
    ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
    driver.PumpUntilIdle();
    const std::pair<int, const char*> pages[] = {
        {69, "bellnet"}, {80, "gays"},   {90, "viss"}, {91, "viss30"}, {92, "bluestar"},
        {93, "haowei"},  {94, "huayan"}, {95, "shss"}, {96, "join"},   {99, "xmwst"},
    };
    for (const auto& [id, name] : pages) {
        window.ShowPage(id);
        driver.PumpUntilIdle();
        ASSERT_EQ(window.CurrentPageId(), id);
        Screenshot(window, std::string("devsim_platform_") + name);
    }
    // Every read answered: each page's Save is enabled.
    window.ShowPage(94);
    driver.PumpUntilIdle();
    EXPECT_TRUE(window.CurrentPage()->GetDlgItem(969)->IsWindowEnabled());
    EXPECT_EQ(Text(*window.CurrentPage(), 1211), "huayan.example.net");
    window.DestroyWindow();
}

}  // namespace
