// The PTZ protocol, serial-port and keyboard pages through the page harness,
// on the in-memory device and on devsim: the channel list with counted decode
// channels, the line codes both ways, the address edit, the copy to other
// channels, the port list from the system information and the keyboard
// protocols of ability 63.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/ptz/CDlgKBD.h"
#include "browserctl/pages/ptz/CDlgPTZCfg.h"
#include "browserctl/pages/ptz/CDlgSerialPort.h"
#include "browserctl/pages/ptz/SerialLine.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using pages::ptz::CodeOfPosition;
using pages::ptz::LineField;
using pages::ptz::PositionOfCode;
using Ptz = CDlgPTZCfg;
using Port = CDlgSerialPort;

constexpr int kEntry0 = Ptz::kEntriesAt;
const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};
const std::vector<std::string> kSaved = {"1,0", "2,50", "2,100", "3,1",
                                         "1,0", "2,50", "2,100", "3,0"};

// Two protocols; channel c: 8 data bits, one stop bit, no parity, 9600, protocol c % 2,
// address c + 1; ports: function 0, 115200 7E2.
std::vector<uint8_t> SerialRecord() {
    std::vector<uint8_t> r(Ptz::kRecordSize, 0);
    ORLEX::Bytes::storeLE32(r.data() + 4, 2);
    std::memcpy(r.data() + 8, "PELCOD", 6);
    std::memcpy(r.data() + 24, "PELCOP", 6);
    for (int c = 0; c < Ptz::kEntries; ++c) {
        uint8_t* e = r.data() + kEntry0 + 8 * c;
        e[0] = 3;
        e[3] = 5;
        e[4] = static_cast<uint8_t>(c % 2);
        e[6] = static_cast<uint8_t>(c + 1);
    }
    ORLEX::Bytes::storeLE32(r.data() + Port::kFunctionCountAt, 2);
    for (int p = 0; p < Port::kPorts; ++p) {
        uint8_t* e = r.data() + Port::kPortsAt + 8 * p;
        e[0] = 2;
        e[1] = 2;
        e[2] = 2;
        e[3] = 9;
    }
    return r;
}

std::vector<uint8_t> Bytes(size_t size, std::vector<std::pair<int, uint8_t>> set) {
    std::vector<uint8_t> r(size, 0);
    for (auto [at, v] : set) {
        r[at] = v;
    }
    return r;
}

int Items(CWnd& page, int combo) {
    return static_cast<CComboBox*>(page.GetDlgItem(combo))->GetCount();
}
CString Item(CWnd& page, int combo, int i) {
    CString text;
    static_cast<CComboBox*>(page.GetDlgItem(combo))->GetLBText(i, text);
    return text;
}

class PtzSerialPagesTest : public PageHarnessTest {
protected:
    void RunBoth(const PageCase& c, const std::function<void()>& beforeEach = nullptr) {
        {
            SCOPED_TRACE("memory");
            if (beforeEach) {
                beforeEach();
            }
            auto memory = MakeMemoryDevice(true);
            Run(c, *memory);
        }
        SCOPED_TRACE("devsim");
        if (beforeEach) {
            beforeEach();
        }
        DevsimDevice devsim("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
};

TEST_F(PtzSerialPagesTest, LineCodesBothWays) {
    struct Row {
        LineField field;
        int code;
        int position;  // -1: the list shows no selection
    };
    const Row rows[] = {
        {LineField::DataBits, 0, 0}, {LineField::DataBits, 3, 3}, {LineField::DataBits, 4, -1},
        {LineField::StopBits, 0, 0}, {LineField::StopBits, 2, 1}, {LineField::StopBits, 1, -1},
        {LineField::Parity, 4, 4},   {LineField::Parity, 5, -1},  {LineField::Baud, 5, 3},
        {LineField::Baud, 9, 7},     {LineField::Baud, 1, -1},    {LineField::Baud, 10, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.field)) + " code " + std::to_string(r.code));
        EXPECT_EQ(PositionOfCode(r.field, r.code), r.position);
        if (r.position >= 0) {
            EXPECT_EQ(CodeOfPosition(r.field, r.position), r.code);
        }
    }
    // A list without a selection stores what position -1 gives on the device.
    EXPECT_EQ(CodeOfPosition(LineField::DataBits, -1), 255);
    EXPECT_EQ(CodeOfPosition(LineField::Parity, -1), 255);
    EXPECT_EQ(CodeOfPosition(LineField::StopBits, -1), 2);
    EXPECT_EQ(CodeOfPosition(LineField::Baud, -1), 1);
}

TEST_F(PtzSerialPagesTest, PtzChannelListCountsDecodeChannels) {
    struct Row {
        const char* name;
        uint8_t kind;  // ability 41 byte 8
        int listed;
    };
    const Row rows[] = {
        {"byte 8 = 1 adds 4", 1, 8}, {"byte 8 = 0 adds 4", 0, 8}, {"byte 8 = 2 adds none", 2, 4}};
    for (const Row& r : rows) {
        PageCase c;
        c.name = r.name;
        c.pageId = Ptz::kPageId;
        c.seed = [&r](HarnessDevice& d) {
            d.SeedRecord(Ptz::kCommand, -1, SerialRecord());
            d.SeedAbility(41, Bytes(24, {{0, 4}, {8, r.kind}}));
        };
        c.inspect = [&r](CWnd& page) {
            EXPECT_EQ(Items(page, Ptz::kChannelList), r.listed);
            EXPECT_EQ(Item(page, Ptz::kChannelList, 1).str(), "T128 02");
            EXPECT_EQ(Items(page, Ptz::kProtocolList), 2);
            EXPECT_EQ(Item(page, Ptz::kProtocolList, 1).str(), "PELCOP");
        };
        c.progress = {"1,0", "2,50", "2,100", "3,0"};
        SCOPED_TRACE(r.name);
        RunBoth(c);
    }
}

TEST_F(PtzSerialPagesTest, PtzPageShowsAndSavesTheChannelEntry) {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "channel 2 shown; 2 stop bits, 9600, even parity, address typed 0255";
        c.edits = {SelectItem(Ptz::kChannelList, 1), SelectItem(557, 1), SelectItem(558, 3),
                   SelectItem(559, 2), TypeInto(Ptz::kAddress, "0255")};
        c.shown = {ExpectSelection(Ptz::kProtocolList, 0),
                   ExpectText(Ptz::kAddress, "1"),
                   ExpectSelection(556, 3),
                   ExpectSelection(557, 0),
                   ExpectSelection(558, 3),
                   ExpectSelection(559, 0),
                   ExpectVisible(Ptz::kCopy, true),
                   ExpectEnabled(Ptz::kCopy, true),
                   ExpectEnabled(Ptz::kSave, true)};
        c.edited = {ExpectSelection(Ptz::kProtocolList, 1), ExpectText(Ptz::kAddress, "255")};
        c.writes = {{Ptz::kCommand, -1, {kEntry0 + 8 + 1, kEntry0 + 8 + 2, kEntry0 + 8 + 6}}};
        c.progress = kSaved;
        c.screenshot = "ptz_protocol_page";
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "300 becomes 255, stop bits 1 stores 0";
        c.edits = {TypeInto(Ptz::kAddress, "300"), SelectItem(557, 0), SelectItem(556, 0)};
        c.edited = {ExpectText(Ptz::kAddress, "255")};
        c.writes = {{Ptz::kCommand, -1, {kEntry0, kEntry0 + 6}}};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "kind 104: the line and protocol lists disabled, the address still written";
        c.info = {{51, 104}};
        c.shown = {ExpectEnabled(Ptz::kProtocolList, false),
                   ExpectEnabled(558, false),
                   ExpectEnabled(556, false),
                   ExpectEnabled(557, false),
                   ExpectEnabled(559, false),
                   ExpectEnabled(Ptz::kAddress, true)};
        c.edits = {PasteInto(Ptz::kAddress, "17")};
        c.writes = {{Ptz::kCommand, -1, {kEntry0 + 6}}};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "codes no list shows: no selection, and their none codes stored";
        c.seed = [](HarnessDevice& d) {
            auto r = SerialRecord();
            r[kEntry0 + 0] = 7;   // data bits
            r[kEntry0 + 1] = 1;   // stop bits
            r[kEntry0 + 3] = 12;  // baud
            r[kEntry0 + 4] = 2;   // protocol beyond the two names
            d.SeedRecord(Ptz::kCommand, -1, r);
        };
        c.shown = {ExpectSelection(556, -1), ExpectSelection(557, -1), ExpectSelection(558, -1),
                   ExpectSelection(Ptz::kProtocolList, -1)};
        // 255, 2, 1 from the lists; the protocol stays 2.
        c.writes = {{Ptz::kCommand, -1, {kEntry0 + 0, kEntry0 + 1, kEntry0 + 3}}};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "one channel: no copy button";
        c.channels = 1;
        c.shown = {ExpectVisible(Ptz::kCopy, false)};
        c.writes = {{Ptz::kCommand, -1, {}}};
        cases.push_back(c);
    }
    for (PageCase& c : cases) {
        c.pageId = Ptz::kPageId;
        if (!c.seed) {
            c.seed = [](HarnessDevice& d) { d.SeedRecord(Ptz::kCommand, -1, SerialRecord()); };
        }
        c.saveButton = Ptz::kSave;
        c.boxes = kSuccess;
        SCOPED_TRACE(c.name);
        RunBoth(c);
    }
}

TEST_F(PtzSerialPagesTest, PtzPageFailedReads) {
    {
        PageCase c;
        c.name = "a failed refresh: (3, 0), Save and Copy disabled";
        c.pageId = Ptz::kPageId;
        c.seed = [](HarnessDevice& d) { d.FailRead(Ptz::kCommand); };
        c.shown = {ExpectEnabled(Ptz::kSave, false), ExpectEnabled(Ptz::kCopy, false)};
        c.progress = {"1,0", "3,0"};
        RunBoth(c);
    }
    {
        PageCase c;
        c.name = "a failed re-read on save: (3, -1), nothing written, the kept entries stay";
        c.pageId = Ptz::kPageId;
        c.seed = [](HarnessDevice& d) { d.SeedRecord(Ptz::kCommand, -1, SerialRecord()); };
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(Ptz::kCommand); };
        c.saveButton = Ptz::kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {"Error|SaveFail|16"};
        c.afterSave = {ExpectText(Ptz::kAddress, "1")};
        RunBoth(c);
    }
    {
        // A copy after the failed save writes the entries the page kept, not zeros.
        HarnessDevice* device = nullptr;
        PageCase c;
        c.name = "copy after a failed save re-read";
        c.pageId = Ptz::kPageId;
        c.seed = [&device](HarnessDevice& d) {
            device = &d;
            d.SeedRecord(Ptz::kCommand, -1, SerialRecord());
        };
        c.withPage = [this, &device](CWnd& page) {
            device->FailRead(Ptz::kCommand);
            EXPECT_TRUE(driver.Click(page, Ptz::kSave));
            driver.PumpUntilIdle();
            device->ClearFaults();
            driver.ExpectModal(CDlgChanSel::IDD, [this](CDialog& d) { driver.Click(d, IDOK); });
        };
        c.saveButton = Ptz::kCopy;
        c.writes = {{Ptz::kCommand, -1, {}}};
        c.progress = kSaved;
        c.boxes = {"Error|SaveFail|16", "strTishi|SaveSucess|64"};
        RunBoth(c);
    }
}

TEST_F(PtzSerialPagesTest, PtzCopyPutsTheStoredEntryOnCheckedChannels) {
    PageCase c;
    c.name = "channel 1 shown, 2 and 3 checked: the unsaved edit is not copied";
    c.pageId = Ptz::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(Ptz::kCommand, -1, SerialRecord()); };
    c.edits = {SelectItem(558, 0)};
    c.saveButton = Ptz::kCopy;
    // Channels 2 and 3 (entries 1, 2) take protocol 0 and address 1 of channel 1.
    c.writes = {{Ptz::kCommand, -1, {kEntry0 + 8 + 4, kEntry0 + 8 + 6, kEntry0 + 16 + 6}}};
    c.progress = kSaved;
    c.boxes = kSuccess;
    RunBoth(c, [this] {
        driver.ExpectModal(CDlgChanSel::IDD, [this](CDialog& d) {
            driver.Click(d, CDlgChanSel::kFirstBoxId + 1);
            driver.Click(d, CDlgChanSel::kFirstBoxId + 2);
            driver.Click(d, IDOK);
        });
    });
}

TEST_F(PtzSerialPagesTest, SerialPortPage) {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "3 ports reported, 2 listed; port 2 saved with 9600 and function 1";
        c.edits = {SelectItem(Port::kPortList, 1), SelectItem(558, 3),
                   SelectItem(Port::kFunctionList, 1)};
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(Items(page, Port::kPortList), 2);
            EXPECT_EQ(Item(page, Port::kPortList, 1).str(), "T166 2");
            EXPECT_EQ(Items(page, Port::kFunctionList), 2);
            EXPECT_EQ(Item(page, Port::kFunctionList, 0).str(), "T905");
            EXPECT_EQ(Item(page, Port::kFunctionList, 1).str(), "-");
        };
        c.shown = {ExpectSelection(Port::kFunctionList, 0), ExpectSelection(556, 2),
                   ExpectSelection(557, 1), ExpectSelection(559, 2), ExpectSelection(558, 7)};
        c.writes = {{Ptz::kCommand, -1, {Port::kPortsAt + 8 + 3, Port::kPortsAt + 8 + 4}}};
        c.progress = kSaved;
        c.screenshot = "ptz_serial_port_page";
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "no system information: every list and button disabled";
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(Ptz::kCommand, -1, SerialRecord());
            d.FailRead(1);
        };
        c.shown = {ExpectEnabled(Port::kPortList, false),
                   ExpectEnabled(Port::kFunctionList, false),
                   ExpectEnabled(558, false),
                   ExpectEnabled(559, false),
                   ExpectEnabled(Port::kSave, false),
                   ExpectEnabled(Port::kRefresh, false)};
        c.progress = {};
        cases.push_back(c);
    }
    for (PageCase& c : cases) {
        c.pageId = Port::kPageId;
        if (!c.seed) {
            c.seed = [](HarnessDevice& d) {
                d.SeedRecord(Ptz::kCommand, -1, SerialRecord());
                d.SeedRecord(1, -1, Bytes(212, {{191, 3}}));
            };
            c.saveButton = Port::kSave;
            c.boxes = kSuccess;
        }
        SCOPED_TRACE(c.name);
        RunBoth(c);
    }
}

TEST_F(PtzSerialPagesTest, KeyboardPageProtocolsOfAbility63) {
    PageCase c;
    c.name = "byte 1 = 6: two protocols; the second stores 2";
    c.pageId = CDlgKBD::kPageId;
    c.seed = [](HarnessDevice& d) {
        d.SeedAbility(63, Bytes(16, {{1, 6}}));
        d.SeedRecord(CDlgKBD::kCommand, -1, Bytes(20, {{12, 1}, {13, 3}, {16, 5}}));
    };
    c.inspect = [](CWnd& page) {
        ASSERT_EQ(Items(page, CDlgKBD::kProtocolList), 2);
        EXPECT_EQ(Item(page, CDlgKBD::kProtocolList, 0).str(), "T1125");
        EXPECT_EQ(Item(page, CDlgKBD::kProtocolList, 1).str(), "HKKBD");
    };
    c.shown = {ExpectSelection(CDlgKBD::kProtocolList, 0), ExpectSelection(556, 3),
               ExpectSelection(558, 3), ExpectSelection(557, 0)};
    c.edits = {SelectItem(CDlgKBD::kProtocolList, 1), SelectItem(557, 1), SelectItem(558, 7)};
    c.saveButton = CDlgKBD::kSave;
    c.writes = {{CDlgKBD::kCommand, -1, {12, 14, 16}}};
    c.progress = kSaved;
    c.boxes = kSuccess;
    c.screenshot = "ptz_keyboard_page";
    RunBoth(c);
}

TEST_F(PtzSerialPagesTest, KeyboardPageWithoutProtocolsReadsNothing) {
    PageCase c;
    c.name = "ability 63 failing: an empty protocol list, no refresh";
    c.pageId = CDlgKBD::kPageId;
    c.seed = [](HarnessDevice& d) { d.FailAbility(63); };
    c.inspect = [](CWnd& page) { EXPECT_EQ(Items(page, CDlgKBD::kProtocolList), 0); };
    c.progress = {};
    RunBoth(c);
}

TEST_F(PtzSerialPagesTest, DevsimDefaultsWithTheirTexts) {
    struct Row {
        int pageId;
        std::vector<Expect> shown;
        const char* screenshot;
    };
    const Row rows[] = {
        {Ptz::kPageId,
         {ExpectSelection(Ptz::kProtocolList, 1), ExpectText(Ptz::kAddress, "1"),
          ExpectSelection(558, 3), ExpectSelection(556, 3)},
         "ptz_protocol_page_texts"},
        {CDlgKBD::kPageId,
         {ExpectSelection(CDlgKBD::kProtocolList, 1), ExpectSelection(558, 3)},
         "ptz_keyboard_page_texts"},
        {Port::kPageId,
         {ExpectSelection(Port::kPortList, 0), ExpectSelection(Port::kFunctionList, 0),
          ExpectSelection(558, 7), ExpectEnabled(Port::kSave, true)},
         "ptz_serial_port_page_texts"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screenshot);
        DevsimDevice devsim("channels=4 profile=recorder,mask-rights,ptz", Host().GetSafeHwnd(),
                            true);
        ASSERT_TRUE(devsim.ok());
        PageCase c;
        c.name = r.screenshot;
        c.pageId = r.pageId;
        c.shown = r.shown;
        c.screenshot = r.screenshot;
        Run(c, devsim);
    }
}

}  // namespace
