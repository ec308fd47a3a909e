#include "browserctl/pages/tests/NetworkPageCases.h"

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "platform/mfc/CPrompter.h"

namespace pagestest {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Put16(Bytes r, size_t at, uint16_t v) {
    ORLEX::Bytes::storeLE16(&r.at(at + 1) - 1, v);
    return r;
}
Bytes Put8(Bytes r, size_t at, uint8_t v) {
    r.at(at) = v;
    return r;
}

// A write expected to turn seed into after.
ExpectedWrite Becomes(uint32_t command, const Bytes& seed, const Bytes& after) {
    return ExpectedWrite{command, -1, Diff(seed, after)};
}

const std::vector<std::string> kOpened = {"1,0", "2,50", "2,100", "3,0"};
const std::vector<std::string> kSaved = {"1,0", "2,50", "2,100", "3,1",
                                         "1,0", "2,50", "2,100", "3,0"};
const std::vector<std::string> kWriteFailed = {"1,0", "2,50", "2,100", "3,-1",
                                               "1,0", "2,50", "2,100", "3,0"};
const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";
constexpr int kSave = 321, kRefresh = 322;

void SeedForm(HarnessDevice& d, bool newer) {
    d.SeedAbility(53, {static_cast<uint8_t>(newer ? 1 : 0)});
}

}  // namespace

std::function<void(HarnessDevice&)> Closes(std::vector<int> codes, int reboots) {
    return [codes, reboots](HarnessDevice& d) {
        EXPECT_EQ(d.CloseCodes(), codes);
        EXPECT_EQ(d.Reboots(), reboots);
    };
}

namespace {

// A Yes/No or OK box of a text id with an empty caption.
std::string Box(int id) {
    return "|T" + std::to_string(id) + "|0";
}

template <typename F>
std::function<void(HarnessDevice&)> Then(std::function<void(HarnessDevice&)> first, F more) {
    return [first, more](HarnessDevice& d) {
        first(d);
        more(d);
    };
}

// ---- NTP ----

constexpr int kNtp = 18;
constexpr int kEnable = 585, kServer = 589, kPort = 588, kZone = 593, kPeriod = 591;

Bytes NtpNewer() {
    Bytes r = Pattern(88, 224);
    r = Put32(r, 4, 1);
    r = PutText(r, 12, 64, "time.example.com");
    r = Put32(r, 80, 123);
    r = Put32(r, 216, 60);
    return Put32(r, 220, 13);
}

Bytes NtpOlder(bool longNames) {
    Bytes r = Pattern(29, 308);
    r = Put32(r, 0, 0);
    r = Put32(r, 4, 123);
    r = PutText(r, 8, 32, "old.example");
    r = PutText(r, 40, 128, "long.example.com");
    r = Put32(r, 168, longNames ? 1 : 0);
    r = Put32(r, 172, 30);
    return Put32(r, 176, 23);
}

PageCase Ntp(const char* name, bool newer, bool longNames = false) {
    PageCase c;
    c.name = name;
    c.pageId = kNtp;
    c.seed = [newer, longNames](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(88, -1, NtpNewer());
        d.SeedRecord(29, -1, NtpOlder(longNames));
    };
    return c;
}

}  // namespace

std::vector<PageCase> NtpPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Ntp("newer record: shown, edited and saved", true);
        c.shown = {ExpectChecked(kEnable, true), ExpectText(kServer, "time.example.com"),
                   ExpectText(kPort, "123"),     ExpectSelection(kZone, 13),
                   ExpectText(kPeriod, "60"),    ExpectText(303, "T390"),
                   ExpectText(552, "T182IP"),    ExpectText(555, "T192T122")};
        c.edits = {SetCheck(kEnable, false), PasteInto(kServer, "ntp.example.org"),
                   PasteInto(kPort, "1234"), SelectItem(kZone, 20)};
        c.saveButton = kSave;
        Bytes after = Put32(Put32(NtpNewer(), 4, 0), 80, 1234);
        after = Put32(PutText(after, 12, 64, "ntp.example.org"), 220, 20);
        c.writes = {Becomes(88, NtpNewer(), after)};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        c.afterSave = {ExpectSelection(kZone, 20), ExpectText(kPort, "1234")};
        c.screenshot = "ntp_page";
        cases.push_back(c);
    }
    {
        PageCase c = Ntp("older record, short names: the 32-byte field, the long one kept", false);
        c.shown = {ExpectChecked(kEnable, false), ExpectText(kServer, "old.example"),
                   ExpectSelection(kZone, 23), ExpectText(kPeriod, "30")};
        c.edits = {PasteInto(kServer, "new.example"), SetCheck(kEnable, true)};
        c.saveButton = kSave;
        Bytes after = Put32(PutText(NtpOlder(false), 8, 32, "new.example"), 0, 1);
        c.writes = {Becomes(29, NtpOlder(false), after)};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c =
            Ntp("older record, long names: the 128-byte field, the short one kept", false, true);
        c.shown = {ExpectText(kServer, "long.example.com")};
        c.edits = {PasteInto(kServer, "a-much-longer-time-server.example.net")};
        c.saveButton = kSave;
        Bytes after = PutText(NtpOlder(true), 40, 128, "a-much-longer-time-server.example.net");
        c.writes = {Becomes(29, NtpOlder(true), after)};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    struct Typed {
        const char* name;
        bool newer;
        bool longNames;
        std::vector<Action> actions;
        int control;
        std::string shown;
    };
    const std::string forty(40, 'n');
    const Typed typed[] = {
        {"a period of 0 becomes 1",
         true,
         false,
         {PasteInto(kPeriod, "0"), LeaveControl(kPeriod)},
         kPeriod,
         "1"},
        {"a period above 65535 becomes 65535",
         true,
         false,
         {PasteInto(kPeriod, "70000"), LeaveControl(kPeriod)},
         kPeriod,
         "65535"},
        {"a port of 0 becomes 1",
         true,
         false,
         {PasteInto(kPort, "0"), LeaveControl(kPort)},
         kPort,
         "1"},
        {"a port above 65535 becomes 65535",
         true,
         false,
         {PasteInto(kPort, "70000"), LeaveControl(kPort)},
         kPort,
         "65535"},
        {"the port keeps nine characters",
         true,
         false,
         {PasteInto(kPort, "1234567890")},
         kPort,
         "123456789"},
        {"newer: the server keeps 63 bytes",
         true,
         false,
         {PasteInto(kServer, forty + forty)},
         kServer,
         std::string(63, 'n')},
        {"older short names: the server keeps 31 bytes",
         false,
         false,
         {PasteInto(kServer, forty)},
         kServer,
         std::string(31, 'n')},
        {"older long names: the server keeps 63 bytes",
         false,
         true,
         {PasteInto(kServer, forty + forty)},
         kServer,
         std::string(63, 'n')},
    };
    for (const Typed& t : typed) {
        PageCase c = Ntp(t.name, t.newer, t.longNames);
        c.edits = t.actions;
        c.edited = {ExpectText(t.control, t.shown)};
        cases.push_back(c);
    }
    {
        PageCase c = Ntp("a failed read: begin and end only, no box", true);
        c.seed = [s = c.seed](HarnessDevice& d) {
            s(d);
            d.FailRead(88);
        };
        c.shown = {ExpectText(kServer, ""), ExpectEnabled(kSave, true)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Ntp("a failed re-read writes nothing", false);
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(29); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ntp("a failed write: the failure box, then the device's values", true);
        c.edits = {PasteInto(kPort, "999")};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(88); };
        c.saveButton = kSave;
        c.writes = {Becomes(88, NtpNewer(), Put32(NtpNewer(), 80, 999))};
        c.progress = kWriteFailed;
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectText(kPort, "123")};
        cases.push_back(c);
    }
    {
        PageCase c = Ntp("ability 53 failing is asked again at the next refresh", true);
        c.seed = [s = c.seed](HarnessDevice& d) {
            s(d);
            d.FailAbility(53);
        };
        c.shown = {ExpectText(kServer, "old.example")};
        c.afterOpen = [](HarnessDevice& d) { d.ClearFaults(); };
        c.edits = {ClickOn(kRefresh)};
        c.edited = {ExpectText(kServer, "time.example.com")};
        cases.push_back(c);
    }
    return cases;
}

// ---- DNS ----

namespace {

constexpr int kDnsPage = 35, kPreferred = 635, kAlternate = 636;

Bytes DnsNewer() {
    return PutText(PutText(Pattern(83, 36), 4, 16, "192.168.1.1"), 20, 16, "8.8.8.8");
}
Bytes DnsOlder(const std::string& preferred = "192.168.1.1") {
    return PutText(PutText(Pattern(28, 288), 0, 16, preferred), 16, 16, "8.8.4.4");
}

PageCase Dns(const char* name, bool newer, const std::string& preferred = "192.168.1.1") {
    PageCase c;
    c.name = name;
    c.pageId = kDnsPage;
    c.seed = [newer, preferred](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(83, -1, DnsNewer());
        d.SeedRecord(28, -1, DnsOlder(preferred));
    };
    return c;
}

const std::vector<std::string> kDnsSaved = {"1,0", "2,33", "2,66", "2,100", "3,1"};

}  // namespace

std::vector<PageCase> DnsPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Dns("newer: written at once, no prompt, no close", true);
        c.shown = {ExpectText(kPreferred, "192.168.1.1"), ExpectText(kAlternate, "8.8.8.8"),
                   ExpectChecked(585, true), ExpectVisible(585, false),
                   ExpectText(634, "backupstrDNS")};
        c.edits = {PasteInto(kAlternate, "1.1.1.1")};
        c.saveButton = kSave;
        c.writes = {Becomes(83, DnsNewer(), PutText(DnsNewer(), 20, 16, "1.1.1.1"))};
        c.progress = kDnsSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "dns_page";
        cases.push_back(c);
    }
    {
        PageCase c = Dns("older, unchanged: nothing written, no box", false);
        c.saveButton = kSave;
        c.progress = {"1,0", "2,33", "1,0", "2,50", "2,100", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Dns("older, changed, Yes: written, then CloseIE(11)", false);
        c.edits = {PasteInto(kPreferred, "10.0.0.53")};
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = {Becomes(28, DnsOlder(), DnsOlder("10.0.0.53"))};
        c.progress = kDnsSaved;
        c.boxes = {Box(350), kSuccessBox};
        c.check = Closes({11});
        cases.push_back(c);
    }
    {
        PageCase c = Dns("older, changed, No: refreshed, nothing written", false);
        c.edits = {PasteInto(kPreferred, "10.0.0.53")};
        c.saveButton = kSave;
        c.answers = {IDNO};
        c.progress = {"1,0", "2,33", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {Box(350)};
        c.afterSave = {ExpectText(kPreferred, "192.168.1.1")};
        cases.push_back(c);
    }
    {
        PageCase c = Dns("older, confirmed but the write fails: no close, a refresh", false);
        c.edits = {PasteInto(kPreferred, "10.0.0.53")};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(28); };
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = {Becomes(28, DnsOlder(), DnsOlder("10.0.0.53"))};
        c.progress = {"1,0", "2,33", "2,66", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {Box(350), kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Dns("a text that is no address shows and goes back as 255.255.255.255", false,
                         "no-address");
        c.shown = {ExpectText(kPreferred, "255.255.255.255")};
        c.edits = {PasteInto(kAlternate, "9.9.9.9")};
        c.saveButton = kSave;
        c.answers = {IDYES};
        Bytes after = PutText(DnsOlder("255.255.255.255"), 16, 16, "9.9.9.9");
        c.writes = {Becomes(28, DnsOlder("no-address"), after)};
        c.boxes = {Box(350), kSuccessBox};
        c.check = Closes({11});
        cases.push_back(c);
    }
    {
        PageCase c = Dns("a failed read disables save", true);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(83); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Dns("older: a failed re-read writes nothing", false);
        c.edits = {PasteInto(kPreferred, "10.0.0.53")};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(28); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- PPPoE ----

namespace {

constexpr int kPppoe = 15, kPppUser = 590, kPppPassword = 309, kPppAddress = 721;

Bytes PppNewer() {
    Bytes r = Put32(Pattern(85, 168), 4, 1);
    r = PutText(r, 8, 16, "10.1.2.3");
    r = PutText(r, 40, 64, "pppoe-user");
    return PutText(r, 104, 64, "pw");
}
Bytes PppNetwork() {
    Bytes r = Put8(Pattern(2, 1852), 796, 0);
    r = PutText(r, 800, 16, "10.9.9.9");
    r = PutText(r, 816, 64, "net-user");
    return PutText(r, 880, 32, "netpw");
}
Bytes PppExtended() {
    Bytes r = Put8(Pattern(100, 2108), 956, 1);
    r = PutText(r, 960, 16, "10.8.8.8");
    r = PutText(r, 976, 64, "ex-user");
    return PutText(r, 1040, 64, "expw");
}

PageCase Pppoe(const char* name, bool newer, bool extended = false) {
    PageCase c;
    c.name = name;
    c.pageId = kPppoe;
    c.seed = [newer, extended](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(85, -1, PppNewer());
        d.SeedRecord(2, -1, PppNetwork());
        d.SeedRecord(100, -1, PppExtended());
        if (extended) {
            d.SeedAbility(35, Put32(Put32(Bytes(64), 0, 32), 4, 16));
        } else {
            d.FailAbility(35);
        }
    };
    return c;
}

const std::vector<std::string> kPppSaved = {"1,0", "2,17", "2,50", "2,100", "3,1"};

}  // namespace

std::vector<PageCase> PppoePageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Pppoe("newer: record 85, no refresh after the save", true);
        c.shown = {ExpectChecked(585, true), ExpectText(kPppUser, "pppoe-user"),
                   ExpectText(kPppAddress, "10.1.2.3"), ExpectEnabled(kPppAddress, false)};
        c.edits = {PasteInto(kPppUser, "new-user"), SetCheck(585, false)};
        c.saveButton = kSave;
        c.writes = {Becomes(85, PppNewer(), Put32(PutText(PppNewer(), 40, 64, "new-user"), 4, 0))};
        c.progress = kPppSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "pppoe_page";
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("older: the entry at 796 of the network record and its markers", false);
        c.shown = {ExpectChecked(585, false), ExpectText(kPppUser, "net-user"),
                   ExpectText(kPppAddress, "10.9.9.9")};
        c.edits = {PasteInto(kPppPassword, "secret"), SetCheck(585, true)};
        c.saveButton = kSave;
        Bytes after = Put8(PutText(PppNetwork(), 880, 32, "secret"), 796, 1);
        after = Put16(Put8(after, 797, 0), 1242, 1);
        c.writes = {Becomes(2, PppNetwork(), after)};
        c.progress = kPppSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("ability 35: the extended record at 956 and its markers", false, true);
        c.shown = {ExpectChecked(585, true), ExpectText(kPppUser, "ex-user"),
                   ExpectText(kPppAddress, "10.8.8.8")};
        c.edits = {PasteInto(kPppUser, "ex-user-2")};
        c.saveButton = kSave;
        Bytes after = Put8(PutText(PppExtended(), 976, 64, "ex-user-2"), 957, 0);
        c.writes = {Becomes(100, PppExtended(), Put16(after, 1498, 1))};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("ability 35 at 32 and 16 limits typing to 31 and 15", false, true);
        c.edits = {TypeInto(kPppUser, std::string(40, 'u')),
                   TypeInto(kPppPassword, std::string(20, 'p'))};
        c.edited = {ExpectText(kPppUser, std::string(31, 'u')),
                    ExpectText(kPppPassword, std::string(15, 'p'))};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("an empty user name is refused before any progress", true);
        c.edits = {PasteInto(kPppUser, "")};
        c.saveButton = kSave;
        c.boxes = {Box(327)};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("an empty password is taken", false);
        c.edits = {PasteInto(kPppPassword, "")};
        c.saveButton = kSave;
        Bytes after = Put16(Put8(PutText(PppNetwork(), 880, 32, ""), 797, 0), 1242, 1);
        c.writes = {Becomes(2, PppNetwork(), after)};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("a name measuring over three times the limit is refused", false);
        // 16 Chinese characters: 48 UTF-8 bytes measured as 24 units of 3 = 72 > 3 x 31... and
        // the field holds them; 22 of them (66 bytes) no longer fit the 64-byte field.
        std::string name;
        for (int i = 0; i < 22; ++i) {
            name += "中";
        }
        c.edits = {PasteInto(kPppUser, name)};
        c.saveButton = kSave;
        c.boxes = {Box(330)};
        cases.push_back(c);
    }
    {
        PageCase c = Pppoe("older: a failed re-read disables save, nothing written", false);
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(2); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectEnabled(kSave, false)};
        cases.push_back(c);
    }
    return cases;
}

// ---- DDNS ----

namespace {

constexpr int kDdnsPage = 14, kDdnsType = 305, kDomain = 591, kDdnsUser = 590, kDdnsPassword = 309;

// Entries of types 2 (DynDns), 1 (Oray) and 4 (NOI-P), of which the record lists count.
Bytes DdnsEntries(Bytes r, size_t count, size_t first) {
    r = Put32(r, first - 4, 3);
    const int types[] = {2, 1, 4};
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = first + 212 * i;
        r = Put32(Put32(r, at, i == 0 ? 1 : 0), at + 4, static_cast<uint32_t>(types[i]));
        r = PutText(r, at + 8, 64, "dev" + std::to_string(i) + ".ddns.example");
        r = PutText(r, at + 80, 64, "user" + std::to_string(i));
        r = PutText(r, at + 144, 64, "pass" + std::to_string(i));
    }
    return Put32(r, first - 4, static_cast<uint32_t>(count));
}
Bytes DdnsOlder() {
    return DdnsEntries(Pattern(38, 3396), 3, 4);
}
Bytes DdnsNewer() {
    return DdnsEntries(Pattern(86, 3400), 3, 8);
}

PageCase Ddns(const char* name, bool newer) {
    PageCase c;
    c.name = name;
    c.pageId = kDdnsPage;
    c.seed = [newer](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(38, -1, DdnsOlder());
        d.SeedRecord(86, -1, DdnsNewer());
    };
    return c;
}

const std::vector<std::string> kDdnsSaved = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};

}  // namespace

std::vector<PageCase> DdnsPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Ddns("older: an unlisted type locks the fields, a listed one shows", false);
        c.shown = {ExpectSelection(kDdnsType, 0), ExpectText(kDomain, ""),
                   ExpectEnabled(585, false), ExpectEnabled(kDdnsUser, false),
                   ExpectEnabled(kDdnsPassword, false)};
        c.edits = {SelectItem(kDdnsType, 2), PasteInto(kDomain, "cam.dyndns.example")};
        c.edited = {ExpectChecked(585, true), ExpectText(kDdnsUser, "user0"),
                    ExpectEnabled(kDdnsUser, true)};
        c.saveButton = kSave;
        c.writes = {Becomes(38, DdnsOlder(), PutText(DdnsOlder(), 12, 64, "cam.dyndns.example"))};
        c.progress = kDdnsSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ddns("an unlisted type cannot be saved; choosing back shows the entry", false);
        c.edits = {SelectItem(kDdnsType, 1), SelectItem(kDdnsType, 3), ClickOn(kSave),
                   SelectItem(kDdnsType, 1)};
        c.edited = {ExpectText(kDomain, "dev1.ddns.example"), ExpectText(kDdnsUser, "user1")};
        cases.push_back(c);
    }
    {
        PageCase c =
            Ddns("newer: record 86, its size word, a 64-byte domain without terminator", true);
        const std::string domain(64, 'd');
        c.edits = {SelectItem(kDdnsType, 4), PasteInto(kDomain, domain + "x")};
        c.edited = {ExpectText(kDomain, domain)};
        c.saveButton = kSave;
        Bytes after = Put32(PutText(DdnsNewer(), 8 + 2 * 212 + 8, 64, domain), 0, 3400);
        c.writes = {Becomes(86, DdnsNewer(), after)};
        c.progress = kDdnsSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "ddns_page";
        cases.push_back(c);
    }
    {
        PageCase c = Ddns("a failed read disables save", false);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(38); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Ddns("a failed write shows the failure box", true);
        c.edits = {SelectItem(kDdnsType, 2), SetCheck(585, false)};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(86); };
        c.saveButton = kSave;
        c.writes = {Becomes(86, DdnsNewer(), Put32(Put32(DdnsNewer(), 8, 0), 0, 3400))};
        c.progress = {"1,0", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- Multi-DDNS ----

namespace {

constexpr int kMultiDdnsPage = 13;

Bytes MultiDdns() {
    Bytes r = Put32(Pattern(12, 9448), 4, 2);
    const char* names[] = {"Oray", "DynDns"};
    for (size_t i = 0; i < 2; ++i) {
        const size_t at = 8 + 944 * i;
        const std::string n = std::to_string(i);
        r = Put32(r, at + 4, i == 0 ? 1 : 0);
        r = PutText(r, at + 8, 32, names[i]);
        r = PutText(r, at + 40, 256, "server" + n + ".example");
        r = Put32(r, at + 296, 80 + static_cast<uint32_t>(i));
        r = PutText(r, at + 300, 256, "domain" + n + ".example");
        r = PutText(r, at + 556, 64, "user" + n);
        r = PutText(r, at + 620, 32, "pass" + n);
        r = Put32(r, at + 684, 60 * (static_cast<uint32_t>(i) + 1));
    }
    return r;
}

PageCase Multi(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kMultiDdnsPage;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(12, -1, MultiDdns()); };
    return c;
}

}  // namespace

std::vector<PageCase> MultiDdnsPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Multi("entry 0 shown, edited; the keep-alive goes back unchanged");
        c.shown = {ExpectSelection(305, 0),  ExpectVisible(305, false),
                   ExpectChecked(585, true), ExpectText(589, "server0.example"),
                   ExpectText(588, "80"),    ExpectText(591, "domain0.example"),
                   ExpectText(590, "user0"), ExpectText(594, "60")};
        c.edits = {PasteInto(589, "ddns.example.org"), PasteInto(588, "8080")};
        c.saveButton = kSave;
        Bytes after = Put32(PutText(MultiDdns(), 48, 256, "ddns.example.org"), 304, 8080);
        c.writes = {Becomes(12, MultiDdns(), after)};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "multi_ddns_page";
        cases.push_back(c);
    }
    {
        PageCase c = Multi("the second entry, chosen in the hidden list");
        c.edits = {SelectItem(305, 1), PasteInto(590, std::string(70, 'u'))};
        c.edited = {ExpectText(589, "server1.example"), ExpectText(594, "120"),
                    ExpectText(590, std::string(63, 'u'))};
        c.saveButton = kSave;
        c.writes = {
            Becomes(12, MultiDdns(), PutText(MultiDdns(), 952 + 556, 64, std::string(63, 'u')))};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Multi("a failed re-read writes nothing");
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(12); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- E-mail ----

namespace {

constexpr int kMailPage = 12, kSender = 594, kSubject = 596, kReceiver = 598, kMailPort = 588;

Bytes MailOlder() {
    Bytes r = Pattern(48, 1398);
    r = PutText(r, 0, 256, "smtp.example.com");
    r = Put16(r, 512, 25);
    r = PutText(r, 518, 128, "cam@example.com");
    r = PutText(r, 646, 32, "alarm");
    r = PutText(r, 678, 16, "pw");
    r = PutText(r, 694, 128, "ops@example.com");
    r = PutText(r, 822, 128, "");
    r = PutText(r, 950, 128, "");
    r = PutText(r, 1078, 64, "Alarm");
    r = Put8(r, 1142, 1);
    r = Put32(r, 1144, 0x5);
    return Put8(r, 1148, 1);
}
Bytes MailNewer() {
    Bytes r = Pattern(82, 532);
    r = Put8(r, 4, 1);
    r = PutText(r, 12, 64, "smtp.example.com");
    r = Put16(r, 80, 465);
    r = PutText(r, 84, 32, "alarm");
    r = PutText(r, 148, 16, "pw");
    r = Put8(r, 216, 2);
    r = PutText(r, 220, 32, "cam@example.com");
    r = PutText(r, 252, 32, "ops@example.com");
    r = PutText(r, 284, 32, "");
    r = PutText(r, 316, 32, "");
    r = PutText(r, 412, 64, "Alarm");
    return Put32(r, 504, 0x3);
}

PageCase Mail(const char* name, bool newer, bool attachments = true) {
    PageCase c;
    c.name = name;
    c.pageId = kMailPage;
    c.seed = [newer, attachments](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(48, -1, MailOlder());
        d.SeedRecord(82, -1, MailNewer());
        if (attachments) {
            d.SeedAbility(48, Bytes(128));
        } else {
            d.FailAbility(48);
        }
    };
    return c;
}

}  // namespace

std::vector<PageCase> MailPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Mail("older: shown, edited, saved in 1398 bytes", false);
        c.shown = {ExpectChecked(585, true),
                   ExpectText(586, "smtp.example.com"),
                   ExpectText(kMailPort, "25"),
                   ExpectChecked(715, true),
                   ExpectText(kSender, "cam@example.com"),
                   ExpectChecked(1124, true),
                   ExpectChecked(1125, false),
                   ExpectChecked(1126, true),
                   ExpectVisible(1006, true),
                   ExpectVisible(602, false)};
        c.edits = {PasteInto(kSender, "dvr@example.org"), ClickOn(1125), ClickOn(715)};
        c.saveButton = kSave;
        Bytes after = Put32(PutText(MailOlder(), 518, 128, "dvr@example.org"), 1144, 0x7);
        c.writes = {Becomes(48, MailOlder(), Put8(after, 1148, 0))};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Mail("newer: record 82 through the older layout", true);
        c.shown = {ExpectText(kMailPort, "465"), ExpectChecked(715, false),
                   ExpectText(kReceiver, "ops@example.com"), ExpectChecked(1125, true)};
        c.edits = {PasteInto(kSubject, "Motion"), PasteInto(309, std::string(20, 'p'))};
        c.edited = {ExpectText(309, std::string(16, 'p'))};
        c.saveButton = kSave;
        // SSL 2 showed unchecked and goes back as 0; the password fills its 16 bytes.
        Bytes after =
            PutText(PutText(MailNewer(), 412, 64, "Motion"), 148, 16, std::string(16, 'p'));
        c.writes = {Becomes(82, MailNewer(), Put8(after, 216, 0))};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Mail("newer without receivers is refused", true);
        c.edits = {PasteInto(kReceiver, "")};
        c.saveButton = kSave;
        c.boxes = {Box(240)};
        cases.push_back(c);
    }
    {
        PageCase c = Mail("older: a sender without an at sign is refused", false);
        c.edits = {PasteInto(kSender, "camera")};
        c.saveButton = kSave;
        c.boxes = {Box(240)};
        cases.push_back(c);
    }
    {
        PageCase c = Mail("without ability 48 no boxes show and the mask goes back", false, false);
        c.shown = {ExpectVisible(1124, false), ExpectVisible(1006, false)};
        c.saveButton = kSave;
        c.writes = {Becomes(48, MailOlder(), MailOlder())};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c =
            Mail("a port typed as 70000 becomes 65500; unchecking disables the fields", false);
        c.edits = {TypeInto(kMailPort, "70000"), SetCheck(585, false)};
        c.edited = {ExpectText(kMailPort, "65500"), ExpectEnabled(586, false),
                    ExpectEnabled(kReceiver, false)};
        cases.push_back(c);
    }
    {
        PageCase c = Mail("40 channels: 32 boxes in rows of 10, 10, 10 and 2", false);
        c.channels = 40;
        c.inspect = [](CWnd& page) {
            CRect first;
            CRect last;
            ASSERT_NE(page.GetDlgItem(1124), nullptr);
            ASSERT_NE(page.GetDlgItem(1124 + 31), nullptr);
            EXPECT_EQ(page.GetDlgItem(1124 + 32), nullptr);
            page.GetDlgItem(1124)->GetWindowRect(&first);
            page.GetDlgItem(1124 + 31)->GetWindowRect(&last);
            EXPECT_EQ(first.Width(), 22);
            EXPECT_EQ(first.Height(), 22);
            EXPECT_EQ(last.left - first.left, 25);  // box 32: second of the fourth row
            EXPECT_EQ(last.top - first.top, 75);
        };
        c.screenshot = "mail_page_32_boxes";
        cases.push_back(c);
    }
    return cases;
}

// ---- Network ----

namespace {

constexpr int kNetPage = 11, kCard = 550, kDhcp = 551, kIp = 555, kMask = 557, kGateway = 558,
              kMacEdit = 556, kName = 561, kTcp = 563, kHttp = 565, kUdp = 567;

Bytes General(int cards) {
    return Put8(Pattern(1, 212), 188, static_cast<uint8_t>(cards));
}
Bytes Net() {
    Bytes r = Pattern(2, 1852);
    r = PutText(r, 4, 16, "cam-one");
    r = Put16(Put16(Put16(Put16(r, 20, 10), 22, 34567), 24, 34568), 26, 80);
    r = PutText(PutText(PutText(r, 32, 16, "192.168.1.10"), 48, 16, "255.255.255.0"), 64, 16,
                "192.168.1.1");
    r = Put8(r, 82, 0x01);
    r = PutText(r, 84, 40, "02-00-00-00-00-01");
    r = PutText(PutText(PutText(r, 124, 16, "10.0.0.10"), 140, 16, "255.255.0.0"), 156, 16,
                "10.0.0.1");
    r = Put8(r, 174, 0x03);
    return PutText(r, 176, 40, "02-00-00-00-FF-01");
}
Bytes Qos() {
    return Put32(Put32(Pattern(18, 12), 4, 1), 8, 2);
}
Bytes Download() {
    return Put32(Pattern(19, 8), 4, 1);
}
Bytes NetNewer() {
    Bytes r = Pattern(81, 232);
    r = PutText(r, 4, 16, "cam-new");
    r = Put32(Put32(Put32(Put32(r, 68, 80), 72, 34567), 80, 34568), 84, 10);
    r = Put8(Put8(Put8(r, 89, 1), 90, 1), 91, 0);
    r = PutText(r, 104, 16, "eth0");
    r = PutText(r, 120, 32, "02-00-00-00-00-81");
    r = PutText(PutText(PutText(r, 152, 16, "192.168.5.20"), 172, 16, "255.255.255.0"), 192, 16,
                "192.168.5.1");
    return Put8(r, 214, 0);
}
Bytes NetDns() {
    return PutText(PutText(Pattern(83, 36), 4, 16, "192.168.1.1"), 20, 16, "8.8.8.8");
}
// The older network record as this page writes it: its two marker fields set.
Bytes Marked(Bytes r) {
    return Put16(Put8(r, 797, 1), 1242, 1);
}

PageCase Network(const char* name, bool newer, int cards = 2) {
    PageCase c;
    c.name = name;
    c.pageId = kNetPage;
    c.seed = [newer, cards](HarnessDevice& d) {
        SeedForm(d, newer);
        d.SeedRecord(1, -1, General(cards));
        d.SeedRecord(2, -1, Net());
        d.SeedRecord(18, -1, Qos());
        d.SeedRecord(19, -1, Download());
        d.SeedRecord(81, -1, NetNewer());
        d.SeedRecord(83, -1, NetDns());
    };
    return c;
}

const std::vector<std::string> kNetOlderSaved = {"1,0", "2,17", "2,34", "2,50", "2,100", "3,1",
                                                 "1,0", "2,17", "2,34", "2,50", "2,100", "3,0"};
// The writes of an older save that changed only the fields in after.
std::vector<ExpectedWrite> OlderWrites(const Bytes& after) {
    return {Becomes(83, NetDns(), NetDns()), Becomes(2, Net(), Marked(after)),
            Becomes(18, Qos(), Qos()), Becomes(19, Download(), Download())};
}

}  // namespace

std::vector<PageCase> NetworkPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Network("older with two cards: each card's entry", false);
        c.shown = {ExpectSelection(kCard, 0),
                   ExpectText(kCard, "T292 1"),
                   ExpectText(kIp, "192.168.1.10"),
                   ExpectText(kMask, "255.255.255.0"),
                   ExpectText(kGateway, "192.168.1.1"),
                   ExpectChecked(kDhcp, false),
                   ExpectText(kMacEdit, "02-00-00-00-00-01"),
                   ExpectText(kName, "cam-one"),
                   ExpectText(kTcp, "34567"),
                   ExpectText(kHttp, "80"),
                   ExpectText(kUdp, "34568"),
                   ExpectText(635, "192.168.1.1"),
                   ExpectChecked(570, true),
                   ExpectSelection(571, 2),
                   ExpectEnabled(321, true)};
        c.screenshot = "network_page_older";
        c.edits = {SelectItem(kCard, 1)};
        c.edited = {ExpectText(kIp, "10.0.0.10"), ExpectChecked(kDhcp, true),
                    ExpectEnabled(kIp, false), ExpectText(kMacEdit, "02-00-00-00-FF-01")};
        c.progress = {"1,0", "2,17", "2,34", "2,50", "2,100", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Network("older: the name alone saves without a prompt", false);
        c.edits = {PasteInto(kName, "cam-two")};
        c.saveButton = kSave;
        c.writes = OlderWrites(PutText(Net(), 4, 16, "cam-two"));
        c.progress = kNetOlderSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c =
            Network("QoS on without a listed mode: the re-read mode stays, never -1", false);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.SeedRecord(18, -1, Put32(Qos(), 8, 7)); });
        c.shown = {ExpectChecked(570, true), ExpectSelection(571, -1)};
        c.saveButton = kSave;
        c.writes = {Becomes(83, NetDns(), NetDns()), Becomes(2, Net(), Marked(Net())),
                    ExpectedWrite{18, -1, {}}, Becomes(19, Download(), Download())};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Network("older: DHCP on keeps the entry's other flag bits", false);
        c.edits = {SetCheck(kDhcp, true)};
        c.edited = {ExpectEnabled(kIp, false)};
        c.saveButton = kSave;
        c.writes = OlderWrites(Put8(Net(), 82, 0x03));
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    struct Refused {
        const char* name;
        const char* ip;
        const char* mask;
        const char* gateway;
    };
    const Refused refused[] = {
        {"an address ending in .255", "192.168.1.255", "255.255.255.0", "192.168.1.1"},
        {"a mask of 255.0.255.0", "192.168.1.10", "255.0.255.0", "192.168.1.1"},
        {"a gateway outside the subnet", "192.168.1.10", "255.255.255.0", "192.168.2.1"},
    };
    for (const Refused& r : refused) {
        PageCase c = Network(r.name, false);
        c.edits = {PasteInto(kIp, r.ip), PasteInto(kMask, r.mask), PasteInto(kGateway, r.gateway)};
        c.saveButton = kSave;
        c.boxes = {"|IP_SET_ERROR|0"};  // and nothing written, not even the DNS record
        cases.push_back(c);
    }
    {
        PageCase c = Network("a mask of 0.0.0.0 passes with any gateway; No writes nothing", false);
        c.edits = {PasteInto(kMask, "0.0.0.0"), PasteInto(kGateway, "172.16.0.1")};
        c.saveButton = kSave;
        c.answers = {IDNO};
        c.progress = {"1,0", "2,17", "2,34", "2,50", "1,0", "2,17", "2,34", "2,50", "2,100", "3,0"};
        c.boxes = {Box(347)};
        c.afterSave = {ExpectText(kMask, "255.255.255.0")};
        cases.push_back(c);
    }
    {
        PageCase c = Network("a new address, Yes: port checks skipped, written, CloseIE(5)", false);
        // The TCP port equal to the UDP port would stop an unconfirmed save.
        c.edits = {PasteInto(kIp, "192.168.1.20"), PasteInto(kTcp, "34568")};
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = OlderWrites(Put16(PutText(Net(), 32, 16, "192.168.1.20"), 22, 34568));
        c.progress = {"1,0", "2,17", "2,34", "2,50", "2,100", "3,1"};
        c.boxes = {Box(347), kSuccessBox};
        c.check = Closes({5});
        cases.push_back(c);
    }
    {
        PageCase c = Network("a new address whose write fails: no close, a refresh", false);
        c.edits = {PasteInto(kIp, "192.168.1.20")};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(18); };
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = OlderWrites(PutText(Net(), 32, 16, "192.168.1.20"));
        c.boxes = {Box(347), kFailureBox};
        c.afterSave = {ExpectText(kIp, "192.168.1.20")};  // 2 went through before 18 failed
        cases.push_back(c);
    }
    {
        PageCase c = Network("the TCP port equal to the hidden UDP port stops the save", false);
        c.edits = {PasteInto(kTcp, "34568")};
        c.saveButton = kSave;
        c.progress = {"1,0", "2,17", "2,34", "2,50"};
        c.boxes = {mfc::DefaultCaption() + "|T1062|0"};  // the default caption
        cases.push_back(c);
    }
    {
        PageCase c = Network("older: a new HTTP port, Yes: written and closed, no reboot", false);
        c.edits = {PasteInto(kHttp, "8080")};
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = OlderWrites(Put16(Net(), 26, 8080));
        c.boxes = {Box(348), kSuccessBox};
        c.check = Closes({5});
        cases.push_back(c);
    }
    {
        PageCase c = Network("a new HTTP port, No: refreshed", false);
        c.edits = {PasteInto(kHttp, "8080")};
        c.saveButton = kSave;
        c.answers = {IDNO};
        c.boxes = {Box(348)};
        c.afterSave = {ExpectText(kHttp, "80")};
        cases.push_back(c);
    }
    {
        PageCase c = Network("newer: the card name, the 81 round trip keeps unknown bytes", true);
        c.shown = {ExpectText(kCard, "eth0"),    ExpectText(kIp, "192.168.5.20"),
                   ExpectText(kName, "cam-new"), ExpectText(kMacEdit, "02-00-00-00-00-81"),
                   ExpectChecked(570, true),     ExpectSelection(571, 1),
                   ExpectChecked(572, false)};
        c.screenshot = "network_page_newer";
        c.edits = {PasteInto(kName, "cam-renamed")};
        c.saveButton = kSave;
        c.writes = {
            Becomes(83, NetDns(), NetDns()),
            Becomes(81, NetNewer(), Put32(PutText(NetNewer(), 4, 16, "cam-renamed"), 0, 232))};
        c.progress = {"1,0", "2,50", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c =
            Network("newer: a new HTTP port is confirmed, written, rebooted, closed", true);
        c.edits = {PasteInto(kHttp, "8081")};
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = {Becomes(83, NetDns(), NetDns()),
                    Becomes(81, NetNewer(), Put32(Put32(NetNewer(), 68, 8081), 0, 232))};
        c.boxes = {Box(348), kSuccessBox};
        c.check = Closes({5}, 1);
        cases.push_back(c);
    }
    {
        PageCase c = Network("newer: a failed write of the new port: no reboot, no close", true);
        c.edits = {PasteInto(kHttp, "8081")};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(81); };
        c.saveButton = kSave;
        c.answers = {IDYES};
        c.writes = {Becomes(83, NetDns(), NetDns()),
                    Becomes(81, NetNewer(), Put32(Put32(NetNewer(), 68, 8081), 0, 232))};
        c.boxes = {Box(348), kFailureBox};
        c.afterSave = {ExpectText(kHttp, "80")};
        cases.push_back(c);
    }
    {
        PageCase c = Network("older without a card never refreshes", false, 0);
        c.shown = {ExpectSelection(kCard, -1), ExpectEnabled(kSave, false), ExpectText(kName, "")};
        c.edits = {ClickOn(322)};
        cases.push_back(c);
    }
    {
        PageCase c = Network("older: a failed read of 18 leaves save disabled", false);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(18); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "2,17", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Network("older: a failed re-read writes nothing", false);
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(19); };
        c.saveButton = kSave;
        c.progress = {"1,0", "2,17", "2,34", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
