// The dome pages (advanced, home, protection) through the page harness on
// the memory device and on devsim: the 2 on / 3 off switches, the heater
// rule, the north-set byte that stays set, the edits' ranges, and the
// protection page's save without a box.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

constexpr uint32_t kCmdAdv = 0x8000025a, kCmdHome = 0x8000025b, kCmdPro = 0x8000025e;
const std::string kSaved = "Save|SaveSucess|0";

// Switches on (2) and off (3), heater auto with 30 s, limits 40 and 0; the rest patterned.
std::vector<uint8_t> AdvRecord(uint8_t heater = 0) {
    std::vector<uint8_t> r = Pattern(5, 72);
    const uint8_t head[9] = {2, 3, 2, 3, 0, heater, 30, 1, 1};
    std::copy(head, head + 9, r.begin());
    return r;
}
std::vector<uint8_t> HomeRecord() {
    std::vector<uint8_t> r = Pattern(6, 16);
    const uint8_t head[4] = {2, 4, 17, 3};
    std::copy(head, head + 4, r.begin());
    ORLEX::Bytes::storeLE32(r.data() + 4, 30);
    return r;
}
std::vector<uint8_t> ProRecord() {
    std::vector<uint8_t> r = Pattern(7, 68);
    const uint8_t head[4] = {3, 2, 2, 3};
    std::copy(head, head + 4, r.begin());
    return r;
}

PageCase DomeCase(const char* name, int page, uint32_t command, std::vector<uint8_t> record) {
    PageCase c;
    c.name = name;
    c.pageId = page;
    c.seed = [command, record](HarnessDevice& d) { d.SeedRecord(command, -1, record); };
    return c;
}

class DomePagesTest : public PageHarnessTest {};

TEST_F(DomePagesTest, AdvancedPage) {
    {
        PageCase c = DomeCase("switches and the heater in auto", 83, kCmdAdv, AdvRecord());
        c.screenshot = "dome_advanced_page";
        c.shown = {
            ExpectChecked(1135, true),  ExpectChecked(1136, false), ExpectText(1164, "Auto"),
            ExpectText(1169, "40"),     ExpectEnabled(1169, true),  ExpectEnabled(1168, true),
            ExpectEnabled(1170, false), ExpectText(1170, "30"),     ExpectText(1140, "NorthSet")};
        c.edits = {ClickOn(1135), ClickOn(1136), SelectItem(1169, 3)};
        c.saveButton = 1109;
        c.writes = {{kCmdAdv, -1, {0, 1, 7}}};
        c.boxes = {kSaved};
        c.check = [](HarnessDevice& d) {
            const std::vector<uint8_t> r = d.Stored(kCmdAdv, -1);
            EXPECT_EQ(r[0], 3);
            EXPECT_EQ(r[1], 2);
            EXPECT_EQ(r[7], 3);
        };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    {
        PageCase c = DomeCase("warming enables the time only", 83, kCmdAdv, AdvRecord());
        c.edits = {SelectItem(1164, 1)};
        c.edited = {ExpectEnabled(1170, true), ExpectEnabled(1169, false),
                    ExpectEnabled(1168, false)};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

// "Set" saves byte 4 = 1; a later Save sends it again.
TEST_F(DomePagesTest, NorthSetStaysSetUntilTheNextRead) {
    PageCase c = DomeCase("Set, then Save", 83, kCmdAdv, AdvRecord());
    c.edits = {ClickOn(1139)};
    c.saveButton = 1109;
    c.writes = {{kCmdAdv, -1, {4}}, {kCmdAdv, -1, {4}}};
    c.boxes = {kSaved, kSaved};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(DomePagesTest, HomePage) {
    PageCase c = DomeCase("home", 86, kCmdHome, HomeRecord());
    c.screenshot = "dome_home_page";
    c.shown = {ExpectText(1124, "ON"), ExpectText(1125, "Self-study"), ExpectText(1127, "17"),
               ExpectText(1126, "OFF"), ExpectText(1128, "30")};
    c.edits = {TypeInto(1128, "150"), LeaveControl(1128), TypeInto(1127, "0"), LeaveControl(1127),
               SelectItem(1125, 3)};
    c.edited = {ExpectText(1128, "99"), ExpectText(1127, "1")};
    c.saveButton = 1109;
    c.writes = {{kCmdHome, -1, {1, 2, 4}}};
    c.boxes = {kSaved};
    c.check = [](HarnessDevice& d) {
        const std::vector<uint8_t> r = d.Stored(kCmdHome, -1);
        EXPECT_EQ(r[1], 5);
        EXPECT_EQ(r[2], 1);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 4), 99u);
    };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(DomePagesTest, ProtectionPageSavesWithoutABox) {
    PageCase c = DomeCase("protection", 87, kCmdPro, ProRecord());
    c.screenshot = "dome_protection_page";
    c.shown = {ExpectText(1117, "Stop"), ExpectText(1118, "Auto"), ExpectChecked(1133, true),
               ExpectChecked(1134, false)};
    c.edits = {ClickOn(1133), SelectItem(1117, 2)};
    c.saveButton = 969;
    c.writes = {{kCmdPro, -1, {0, 2}}};
    c.boxes = {};
    c.check = [](HarnessDevice& d) {
        const std::vector<uint8_t> r = d.Stored(kCmdPro, -1);
        EXPECT_EQ(r[0], 4);
        EXPECT_EQ(r[2], 3);
    };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(DomePagesTest, OnDevsim) {
    const struct {
        int page;
        uint32_t command;
        int save;
        const char* picture;
    } pages[] = {{83, kCmdAdv, 1109, "dome_advanced_page_chs"},
                 {86, kCmdHome, 1109, "dome_home_page_chs"},
                 {87, kCmdPro, 969, "dome_protection_page_chs"}};
    for (const auto& p : pages) {
        PageCase c;
        c.name = p.picture;
        c.pageId = p.page;
        c.screenshot = p.picture;
        c.saveButton = p.save;
        c.writes = {{p.command, -1, {}}};
        c.boxes = p.page == 87 ? std::vector<std::string>{}
                               : std::vector<std::string>{"保存|保存成功！|0"};
        DevsimDevice device("channels=1 profile=camera,mask-rights,dome", Host().GetSafeHwnd(),
                            true);
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

}  // namespace
