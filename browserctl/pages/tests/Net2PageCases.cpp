#include "browserctl/pages/tests/Net2PageCases.h"

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/tests/NetworkPageCases.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CListCtrl.h"

namespace pagestest {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes PutDouble(Bytes r, size_t at, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    ORLEX::Bytes::storeLE64(&r.at(at + 7) - 7, bits);
    return r;
}

const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";

// ---- IP permission ----

constexpr int kIpPage = 37, kIpEnable = 585, kIpType = 305, kIpAddress = 783, kIpAdd = 792,
              kIpList = 547, kIpDelete = 713, kIpSave = 321;
constexpr size_t kCount[2] = {8, 524};

uint32_t Address(int a, int b, int c, int d) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d);
}

// The restriction on; the lists over a pattern (the slots behind them keep it).
Bytes IpRecord(const std::vector<uint32_t>& prohibited, const std::vector<uint32_t>& allowed) {
    Bytes r = Put32(Put32(Pattern(37, 1040), 0, 1040), 4, 1);
    for (int list = 0; list < 2; ++list) {
        const std::vector<uint32_t>& a = list == 0 ? prohibited : allowed;
        r = Put32(r, kCount[list], static_cast<uint32_t>(a.size()));
        for (size_t i = 0; i < a.size(); ++i) {
            r = Put32(r, kCount[list] + 4 + 4 * i, a[i]);
        }
    }
    return r;
}
const std::vector<uint32_t> kProhibited = {Address(192, 168, 1, 66), Address(10, 0, 0, 99),
                                           Address(172, 16, 5, 5)};
const std::vector<uint32_t> kAllowed = {Address(192, 168, 1, 1), Address(192, 168, 1, 10)};

PageCase Ip(const char* name, Bytes record = IpRecord(kProhibited, kAllowed)) {
    PageCase c;
    c.name = name;
    c.pageId = kIpPage;
    c.seed = [record](HarnessDevice& d) { d.SeedRecord(37, 0, record); };
    return c;
}

std::string Fail(int id) {
    return "FAIL|T" + std::to_string(id) + "|0";
}

// Rows 10.0.0.1 .. 10.0.0.n.
std::vector<uint32_t> Numbered(int n) {
    std::vector<uint32_t> a;
    for (int i = 1; i <= n; ++i) {
        a.push_back(Address(10, 0, 0, i));
    }
    return a;
}

void ClickIn(CWnd& page, int id) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(id)->GetSafeHwnd()));
}

// ---- 3G ----

constexpr int kModemPage = 89, kModemEnable = 585, kModemType = 305, kModemSave = 969;

Bytes ModemRecord(uint32_t type) {
    Bytes r = Put32(Pattern(691, 156), 0, 1);
    r = PutText(r, 4, 64, "card");
    r = PutText(r, 68, 64, "secret");
    r = PutText(r, 132, 16, "10.64.12.7");
    return Put32(Put32(r, 148, type), 152, 23);
}

PageCase Modem(const char* name, uint32_t type) {
    PageCase c;
    c.name = name;
    c.pageId = kModemPage;
    c.seed = [type](HarnessDevice& d) { d.SeedRecord(691, -1, ModemRecord(type)); };
    return c;
}

// ---- GB28181 ----

constexpr int kGbPage = 51, kGbServer = 1290, kGbServerId = 1291, kGbPort = 1292, kGbDeviceId = 591,
              kGbChannelId = 592, kGbRegister = 1295, kGbAlive = 1296, kGbAliveCount = 1302,
              kGbTransport = 1303, kGbSwitch = 1304, kGbLongitude = 1300, kGbLatitude = 1299,
              kGbSave = 969;
const std::string kDeviceId = "34020000001320000001";
const std::string kChannelId = "34020000001310000001";
const std::string kRestartBox = "strTishi|NeedRebootSet|48";

Bytes GbConfig() {
    Bytes r = PutText(Bytes(188), 0, 32, "10.20.30.40");
    r = PutText(r, 32, 32, "34020000002000000001");
    r = PutText(r, 64, 12, "5060");
    r = PutText(r, 76, 32, kDeviceId);
    r = PutText(r, 108, 32, "34020000001340000001");
    r = PutText(r, 140, 32, "gb-pass");
    return Put32(Put32(Put32(Put32(r, 172, 3600), 176, 60), 180, 3), 184, 1);
}
Bytes GbPosition(double longitude = 116.397128) {
    return PutDouble(PutDouble(Bytes(16), 0, longitude), 8, 39.916527);
}
// The service on, the channel id, a patterned tail.
Bytes GbParam(const std::string& channel = kChannelId) {
    return PutText(Put32(Pattern(123, 164), 0, 1), 4, 32, channel);
}

PageCase Gb(const char* name, Bytes param = GbParam()) {
    PageCase c;
    c.name = name;
    c.pageId = kGbPage;
    c.seed = [param](HarnessDevice& d) {
        for (int channel : {0, -1}) {
            d.SeedRecord(119, channel, GbConfig());
            d.SeedRecord(120, channel, GbPosition());
            d.SeedRecord(123, channel, param);
        }
    };
    c.check = Closes({});
    return c;
}

const std::vector<std::string> kGbSaved = {"1,0", "2,100", "3,1"};

}  // namespace

std::vector<PageCase> IpPermissionPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Ip("lists shown; an addition survives a type switch and back, and is saved");
        c.shown = {ExpectChecked(kIpEnable, true),
                   ExpectSelection(kIpType, 0),
                   ExpectEnabled(kIpSave, true),
                   ExpectCell(kIpList, 0, 0, "1"),
                   ExpectCell(kIpList, 0, 1, "192.168.1.66"),
                   ExpectCell(kIpList, 2, 0, "3"),
                   ExpectCell(kIpList, 2, 1, "172.16.5.5"),
                   ExpectCell(kIpList, 3, 1, "")};
        c.edits = {PasteInto(kIpAddress, "10.9.9.9"), ClickOn(kIpAdd), SelectItem(kIpType, 1)};
        c.edited = {ExpectCell(kIpList, 0, 1, "192.168.1.1"),
                    ExpectCell(kIpList, 1, 1, "192.168.1.10"), ExpectCell(kIpList, 2, 1, "")};
        c.withPage = [](CWnd& page) {
            page.SendDlgItemMessage(kIpType, CB_SETCURSEL, 0);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kIpType, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(page.GetDlgItem(kIpType)->GetSafeHwnd()));
            auto* list = static_cast<CListCtrl*>(page.GetDlgItem(kIpList));
            EXPECT_EQ(list->GetItemText(3, 0).str(), "4");
            EXPECT_EQ(list->GetItemText(3, 1).str(), "10.9.9.9");
        };
        c.saveButton = kIpSave;
        std::vector<uint32_t> after = kProhibited;
        after.push_back(Address(10, 9, 9, 9));
        c.writes = {{37, 0, Diff(IpRecord(kProhibited, kAllowed), IpRecord(after, kAllowed))}};
        c.progress = {"3,1"};
        c.boxes = {kSuccessBox};
        c.afterSave = {ExpectCell(kIpList, 3, 1, "10.9.9.9")};
        c.screenshot = "ip_permission_page";
        cases.push_back(c);
    }
    {
        PageCase c = Ip("an address in either list is refused with that list's text");
        c.edits = {PasteInto(kIpAddress, "10.0.0.99"),
                   ClickOn(kIpAdd),  // shown prohibited
                   PasteInto(kIpAddress, "192.168.1.10"),
                   ClickOn(kIpAdd),  // the allowed list
                   SelectItem(kIpType, 1),
                   PasteInto(kIpAddress, "192.168.1.1"),
                   ClickOn(kIpAdd),  // shown allowed
                   PasteInto(kIpAddress, "172.16.5.5"),
                   ClickOn(kIpAdd)};  // the prohibited list
        c.edited = {ExpectCell(kIpList, 2, 1, "")};
        c.boxes = {Fail(720), Fail(719), Fail(719), Fail(720)};
        cases.push_back(c);
    }
    {
        PageCase c = Ip("the 65th address of a list is refused", IpRecord(Numbered(64), {}));
        c.edits = {PasteInto(kIpAddress, "10.1.1.1"), ClickOn(kIpAdd)};
        c.edited = {ExpectCell(kIpList, 63, 1, "10.0.0.64"), ExpectCell(kIpList, 64, 1, "")};
        c.boxes = {Fail(716)};
        cases.push_back(c);
    }
    {
        PageCase c = Ip("rows 2 and 3 of five deleted: the rest renumbered and saved",
                        IpRecord(Numbered(5), {}));
        c.withPage = [](CWnd& page) {
            auto* list = static_cast<CListCtrl*>(page.GetDlgItem(kIpList));
            list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
            ClickIn(page, kIpDelete);
            ASSERT_EQ(list->GetItemCount(), 3);
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(list->GetItemText(row, 0).str(), std::to_string(row + 1));
            }
            EXPECT_EQ(list->GetItemText(1, 1).str(), "10.0.0.4");
        };
        c.saveButton = kIpSave;
        // Count 3; slots 1 and 2 take the fourth and fifth (their last bytes); 3 and 4 stay.
        c.writes = {{37, 0, {8, 16, 20}}};
        c.progress = {"3,1"};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ip("the switch off and a device count past 128 are written bounded",
                        Put32(IpRecord(kProhibited, kAllowed), kCount[1], 500));
        c.shown = {ExpectCell(kIpList, 2, 1, "172.16.5.5")};
        c.edits = {SetCheck(kIpEnable, false), SelectItem(kIpType, 1)};
        c.edited = {ExpectCell(kIpList, 127, 0, "128"), ExpectCell(kIpList, 128, 0, "")};
        c.saveButton = kIpSave;
        // Enable 0 at byte 4; the allowed count 128 (from 500, byte 525 back to 0).
        c.writes = {{37, 0, {4, 524, 525}}};
        c.progress = {"3,1"};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ip("a failed read: empty list, Save disabled");
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(37, 0, IpRecord(kProhibited, kAllowed));
            d.FailRead(37);
        };
        c.shown = {ExpectEnabled(kIpSave, false), ExpectCell(kIpList, 0, 1, "")};
        cases.push_back(c);
    }
    {
        PageCase c = Ip("a failed write reports the failure");
        c.edits = {PasteInto(kIpAddress, "10.9.9.9"), ClickOn(kIpAdd)};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(37); };
        std::vector<uint32_t> after = kProhibited;
        after.push_back(Address(10, 9, 9, 9));
        c.saveButton = kIpSave;
        c.writes = {{37, 0, Diff(IpRecord(kProhibited, kAllowed), IpRecord(after, kAllowed))}};
        c.progress = {"3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

std::vector<PageCase> ModemPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Modem("fields shown; type and switch saved without a box", 3);
        c.shown = {ExpectChecked(kModemEnable, true),
                   ExpectText(590, "card"),
                   ExpectText(309, "secret"),
                   ExpectText(589, "10.64.12.7"),
                   ExpectSelection(kModemType, 1),
                   ExpectText(kModemType, "AC581"),
                   ExpectText(1188, "23"),
                   ExpectEnabled(590, false)};
        c.edits = {SelectItem(kModemType, 2), SetCheck(kModemEnable, false)};
        c.saveButton = kModemSave;
        c.writes = {{691, -1, {0, 148}}};
        c.screenshot = "modem_3g_page";
        cases.push_back(c);
    }
    {
        PageCase c = Modem("an unknown modem type: no selection, written as held", 7);
        c.shown = {ExpectSelection(kModemType, -1)};
        c.saveButton = kModemSave;
        c.writes = {{691, -1, {}}};
        cases.push_back(c);
    }
    {
        PageCase c = Modem("a failed read disables Save", 3);
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(691, -1, ModemRecord(3));
            d.FailRead(691);
        };
        c.shown = {ExpectEnabled(kModemSave, false), ExpectText(590, "")};
        cases.push_back(c);
    }
    return cases;
}

std::vector<PageCase> Gb28181PageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Gb("fields shown; edits saved, 116.3 as a double, 123's tail as now held");
        c.shown = {ExpectText(kGbServer, "10.20.30.40"),
                   ExpectText(kGbServerId, "34020000002000000001"),
                   ExpectText(kGbPort, "5060"),
                   ExpectText(kGbDeviceId, kDeviceId),
                   ExpectText(kGbChannelId, kChannelId),
                   ExpectText(kGbRegister, "3600"),
                   ExpectText(kGbAlive, "60"),
                   ExpectText(kGbAliveCount, "3"),
                   ExpectSelection(kGbTransport, 1),
                   ExpectSelection(kGbSwitch, 1),
                   ExpectText(kGbLongitude, "116.397128"),
                   ExpectText(kGbLatitude, "39.916527"),
                   ExpectEnabled(kGbSave, true)};
        Bytes held = GbParam();
        held.at(100) ^= 0xFF;
        c.afterOpen = [held](HarnessDevice& d) {
            d.SeedRecord(123, 0, held);
            d.SeedRecord(123, -1, held);
        };
        c.edits = {PasteInto(kGbLongitude, "116.3"), PasteInto(kGbServerId, "34020000002000000009"),
                   PasteInto(kGbRegister, "7200"), SelectItem(kGbTransport, 0)};
        c.saveButton = kGbSave;
        Bytes config = PutText(GbConfig(), 32, 32, "34020000002000000009");
        config = Put32(Put32(config, 172, 7200), 184, 0);
        c.writes = {{119, -1, Diff(GbConfig(), config)},
                    {120, -1, Diff(GbPosition(), GbPosition(116.3))},
                    {123, -1, {100}}};
        c.progress = kGbSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "gb28181_page";
        cases.push_back(c);
    }
    {
        PageCase c = Gb("a port of 80 becomes 1024 when the edit is left");
        c.edits = {PasteInto(kGbPort, "80"), LeaveControl(kGbPort)};
        c.edited = {ExpectText(kGbPort, "1024")};
        cases.push_back(c);
    }
    struct Refusal {
        int edit;
        const char* typed;
        const char* shown;
        const char* box;
    };
    const Refusal refusals[] = {
        {kGbPort, "80", "1024", "Server port out of range"},
        {kGbRegister, "359", "360", "Register Time out of range"},
        {kGbRegister, "10001", "10000", "Register Time out of range"},
        {kGbAlive, "4", "5", "KeepAlive Time out of range"},
        {kGbAlive, "256", "255", "KeepAlive Time out of range"},
        {kGbAliveCount, "2", "3", "KeepAlive Time out of range"},
        {kGbAliveCount, "300", "255", "KeepAlive Time out of range"},
    };
    for (const Refusal& r : refusals) {
        PageCase c = Gb("a value out of range is refused before anything is sent, the edit reset");
        c.edits = {PasteInto(r.edit, r.typed)};
        c.saveButton = kGbSave;
        c.progress = {};
        c.boxes = {std::string("|") + r.box + "|0"};
        c.afterSave = {ExpectText(r.edit, r.shown)};
        cases.push_back(c);
    }
    {
        PageCase c = Gb("the service switch changed, No: nothing written, nothing closed");
        c.edits = {SelectItem(kGbSwitch, 0)};
        c.answers = {IDNO};
        c.saveButton = kGbSave;
        c.boxes = {kRestartBox};
        cases.push_back(c);
    }
    {
        PageCase c = Gb("the service switch changed, Yes: three writes, refresh, CloseIE(3)");
        c.edits = {SelectItem(kGbSwitch, 2)};
        c.answers = {IDYES};
        c.saveButton = kGbSave;
        c.writes = {{119, -1, {}}, {120, -1, {}}, {123, -1, {0}}};
        c.progress = kGbSaved;
        c.boxes = {kRestartBox, kSuccessBox};
        c.check = Closes({3});
        cases.push_back(c);
    }
    {
        PageCase c = Gb("Yes, but the 119 write fails: the failure shown, the window stays");
        c.edits = {SelectItem(kGbSwitch, 0)};
        c.answers = {IDYES};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(119); };
        c.saveButton = kGbSave;
        c.writes = {{119, -1, {}}, {120, -1, {}}, {123, -1, {0}}};
        c.progress = {"1,0", "2,100", "3,-1"};
        c.boxes = {kRestartBox, kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Gb("an empty channel id shows the device id, which is saved as the channel id",
                        GbParam(""));
        c.shown = {ExpectText(kGbChannelId, kDeviceId)};
        c.saveButton = kGbSave;
        c.writes = {{119, -1, {}}, {120, -1, {}}, {123, -1, Diff(GbParam(""), GbParam(kDeviceId))}};
        c.progress = kGbSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Gb("a stored 116.3 is shown with six decimals");
        c.seed = [seed = c.seed](HarnessDevice& d) {
            seed(d);
            d.SeedRecord(120, 0, GbPosition(116.3));
        };
        c.shown = {ExpectText(kGbLongitude, "116.300000")};
        cases.push_back(c);
    }
    {
        PageCase c = Gb("a failed re-read of 123 writes nothing");
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(123); };
        c.saveButton = kGbSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    struct ReadFault {
        uint32_t command;
        const char* box;
        bool saveEnabled;
    };
    const ReadFault faults[] = {
        {119, "|no data1|0", false},
        {120, "|no data2|0", false},
        {123, "|ERROR SDK_DEV_GBPARAM.|0", true},
    };
    for (const ReadFault& f : faults) {
        PageCase c = Gb("a failed read shows its box");
        c.seed = [seed = c.seed, command = f.command](HarnessDevice& d) {
            seed(d);
            d.FailRead(command);
        };
        c.shown = {ExpectEnabled(kGbSave, f.saveEnabled)};
        if (f.command == 123) {
            // The record held zeros: the channel id shows the device id.
            c.shown.push_back(ExpectText(kGbChannelId, kDeviceId));
            c.shown.push_back(ExpectSelection(kGbSwitch, 0));
        }
        c.boxes = {f.box};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
