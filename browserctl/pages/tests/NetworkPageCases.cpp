#include "browserctl/pages/tests/NetworkPageCases.h"

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"

namespace pagestest {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Put32(Bytes r, size_t at, uint32_t v) {
    ORLEX::Bytes::storeLE32(&r.at(at + 3) - 3, v);
    return r;
}
[[maybe_unused]] Bytes Put16(Bytes r, size_t at, uint16_t v) {
    ORLEX::Bytes::storeLE16(&r.at(at + 1) - 1, v);
    return r;
}
[[maybe_unused]] Bytes Put8(Bytes r, size_t at, uint8_t v) {
    r.at(at) = v;
    return r;
}
// The field of size bytes at offset holds text, zero-filled behind.
Bytes PutText(Bytes r, size_t at, size_t size, const std::string& text) {
    for (size_t i = 0; i < size; ++i) {
        r.at(at + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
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
        PageCase c = Ntp("older record, long names: the 128-byte field, the short one kept", false,
                         true);
        c.shown = {ExpectText(kServer, "long.example.com")};
        c.edits = {PasteInto(kServer, "a-much-longer-time-server.example.net")};
        c.saveButton = kSave;
        Bytes after =
            PutText(NtpOlder(true), 40, 128, "a-much-longer-time-server.example.net");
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
        {"a period of 0 becomes 1", true, false, {PasteInto(kPeriod, "0"), LeaveEdit(kPeriod)},
         kPeriod, "1"},
        {"a period above 65535 becomes 65535", true, false,
         {PasteInto(kPeriod, "70000"), LeaveEdit(kPeriod)}, kPeriod, "65535"},
        {"a port of 0 becomes 1", true, false, {PasteInto(kPort, "0"), LeaveEdit(kPort)}, kPort,
         "1"},
        {"a port above 65535 becomes 65535", true, false,
         {PasteInto(kPort, "70000"), LeaveEdit(kPort)}, kPort, "65535"},
        {"the port keeps nine characters", true, false, {PasteInto(kPort, "1234567890")}, kPort,
         "123456789"},
        {"newer: the server keeps 63 bytes", true, false, {PasteInto(kServer, forty + forty)},
         kServer, std::string(63, 'n')},
        {"older short names: the server keeps 31 bytes", false, false,
         {PasteInto(kServer, forty)}, kServer, std::string(31, 'n')},
        {"older long names: the server keeps 63 bytes", false, true,
         {PasteInto(kServer, forty + forty)}, kServer, std::string(63, 'n')},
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

}  // namespace pagestest
