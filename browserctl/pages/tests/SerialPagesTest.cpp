// The two serial attribute pages (pages 76 and 77) through the page harness:
// the line settings of one port, and the port list with its kept index, the
// device's count limited to 32 entries, and the one-entry write.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/CDlgCfgHYComAttr.h"
#include "browserctl/pages/system/CDlgCfgHYExComAttr.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using X = CDlgCfgHYExComAttr;

std::vector<uint8_t> Words(const std::vector<int32_t>& words) {
    std::vector<uint8_t> r(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        ORLEX::Bytes::storeLE32(r.data() + 4 * i, static_cast<uint32_t>(words[i]));
    }
    return r;
}

// count entries: port n has device number 100 + n, lengths 8 and 16, 9600 8N1, no flow.
std::vector<uint8_t> PortList(int count) {
    std::vector<uint8_t> list;
    for (int n = 0; n < count; ++n) {
        std::vector<uint8_t> e = Words({n + 1, n % 3, 100 + n, 8, 16, 9600, 8, 1, 1, 1});
        list.insert(list.end(), e.begin(), e.end());
    }
    return list;
}

class SerialPagesTest : public PageHarnessTest {};

TEST_F(SerialPagesTest, LineSettingsOfOnePort) {
    PageCase c;
    c.name = "115200 even parity saved on channel 1";
    c.pageId = CDlgCfgHYComAttr::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(67169, 1, Words({9600, 8, 1, 3, 2})); };
    c.shown = {ExpectSelection(978, 3), ExpectSelection(965, 4), ExpectSelection(966, 0),
               ExpectSelection(967, 2), ExpectSelection(970, 1), ExpectText(967, "str_OUJIAOYAN")};
    c.edits = {SelectItem(978, 7), SelectItem(966, 1)};
    c.saveButton = 969;
    c.writes = {{67169, 1, {0, 1, 2, 8}}};
    c.boxes = {"Save|SaveSucess|0"};
    c.screenshot = "serial_page";
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SerialPagesTest, PortList) {
    struct Case {
        const char* name;
        int ports;           // in the device's list
        int choose;          // the port chosen before saving (-1: none)
        int expectedCount;   // entries in combo 980
        std::string device;  // edit 307 after the choice
    };
    const Case cases[] = {
        {"an 80-byte list gives two ports, save writes the shown one", 2, -1, 2, "100"},
        {"port 32 of 32", 32, 31, 32, "131"},
        {"a list longer than 32 entries is cut", 40, 31, 32, "131"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto device = MakeMemoryDevice();
        auto& fake = dynamic_cast<FakePageControl&>(device->Control());
        PageCase c;
        c.name = k.name;
        c.pageId = X::kPageId;
        c.seed = [&k](HarnessDevice& d) { d.SeedRecord(X::kCommand, -1, PortList(k.ports)); };
        c.shown = {ExpectText(X::kPortCombo, "COM1"), ExpectText(307, "100"),
                   ExpectSelection(X::kModeCombo, 0), ExpectSelection(978, 3)};
        if (k.choose >= 0) {
            c.edits = {SelectItem(X::kPortCombo, k.choose)};
        }
        c.edited = {ExpectText(307, k.device)};
        c.saveButton = X::kSaveId;
        c.writes = {{X::kCommand, -1, {-1}}};  // one entry, not the list
        c.boxes = {"strTishi|SaveSucess|64"};
        Run(c, *device);
        auto sets = fake.CallsOf("set");
        ASSERT_EQ(sets.size(), 1u);
        const int port = k.choose >= 0 ? k.choose : 0;
        std::vector<uint8_t> list = PortList(k.ports);
        EXPECT_EQ(sets[0].bytes,
                  std::vector<uint8_t>(list.begin() + port * 40, list.begin() + port * 40 + 40));
    }
}

TEST_F(SerialPagesTest, AKeptIndexBeyondTheListFallsBackToTheFirstPort) {
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "index 5 of a list that shrank to two ports";
    c.pageId = X::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(X::kCommand, -1, PortList(8)); };
    c.edits = {SelectItem(X::kPortCombo, 5)};
    c.edited = {ExpectText(307, "105")};
    c.beforeSave = [](HarnessDevice& d) { d.SeedRecord(X::kCommand, -1, PortList(2)); };
    c.saveButton = X::kRefreshId;
    c.afterSave = {ExpectSelection(X::kPortCombo, 0), ExpectText(307, "100")};
    Run(c, *device);
}

TEST_F(SerialPagesTest, NoPortsWriteNothing) {
    auto device = MakeMemoryDevice();
    PageCase c;
    c.name = "an empty list";
    c.pageId = X::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(X::kCommand, -1, {}); };
    c.saveButton = X::kSaveId;
    c.boxes = {"Error|SaveFail|16"};
    Run(c, *device);
}

// devsim's camera keeps a list of two ports and replaces one entry per write.
TEST_F(SerialPagesTest, PortListOnDevsim) {
    DevsimDevice device("channels=4 profile=camera,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c;
    c.name = "the second port's device number";
    c.pageId = X::kPageId;
    c.shown = {ExpectText(X::kPortCombo, "COM1"), ExpectText(307, "1"), ExpectSelection(978, 3)};
    c.edits = {SelectItem(X::kPortCombo, 1), PasteInto(307, "42")};
    c.edited = {ExpectText(307, "42")};
    c.saveButton = X::kSaveId;
    c.writes = {{X::kCommand, -1, {-1}}};  // one entry of the list
    c.boxes = {"strTishi|SaveSucess|64"};
    Run(c, device);
    std::vector<uint8_t> list = device.Stored(X::kCommand, -1);
    ASSERT_EQ(list.size(), 80u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(list.data() + 40 + 8), 42u);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(list.data() + 8), 1u);
}

}  // namespace
