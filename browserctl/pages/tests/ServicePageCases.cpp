#include "browserctl/pages/tests/ServicePageCases.h"

#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace pagestest {

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";
constexpr int kSave = 321;

// ---- FTP ----

constexpr int kFtpPage = 50, kFtpType = 305, kFtpEnable = 614, kFtpServer = 589, kFtpPort = 588,
              kFtpUser = 590, kFtpPassword = 1013, kFtpAnonymous = 719, kFtpFolder = 821,
              kFtpLength = 822;
constexpr size_t kBlock[2] = {4, 13140};

// Both blocks over a pattern: block 0 enabled, its server, port 21, user and folder.
Bytes FtpRecord() {
    Bytes r = Put32(Put32(Bytes(Pattern(97, 26276)), kBlock[0], 1), kBlock[1], 0);
    for (size_t t = 0; t < 2; ++t) {
        const size_t b = kBlock[t];
        const std::string n = std::to_string(t);
        r = PutText(r, b + 8, 64, "ftp" + n + ".example");
        r = Put32(r, b + 76, t == 0 ? 21 : 2121);
        r = PutText(r, b + 80, 64, "user" + n);
        r = PutText(r, b + 144, 64, "pass" + n);
        r = Put32(r, b + 208, 0);
        r = PutText(r, b + 212, 240, "/upload/" + n);
        r = Put32(r, b + 456, 128);
    }
    return r;
}

PageCase Ftp(const char* name, uint8_t typeBits = 3) {
    PageCase c;
    c.name = name;
    c.pageId = kFtpPage;
    c.seed = [typeBits](HarnessDevice& d) {
        d.SeedAbility(57, Bytes{typeBits, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // Read on channel 0, written on -1: one record of the device.
        d.SeedRecord(97, 0, FtpRecord());
        d.SeedRecord(97, -1, FtpRecord());
    };
    return c;
}

ExpectedWrite FtpWrite(const Bytes& after) {
    return ExpectedWrite{97, -1, Diff(FtpRecord(), after)};
}

const std::vector<std::string> kFtpSaved = {"2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};

template <typename F>
std::function<void(HarnessDevice&)> Then(std::function<void(HarnessDevice&)> first, F more) {
    return [first, more](HarnessDevice& d) {
        first(d);
        more(d);
    };
}

}  // namespace

std::vector<PageCase> FtpPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c =
            Ftp("record files shown; port 70000 leaves as 65535; edits of both types saved");
        c.shown = {ExpectSelection(kFtpType, 0),           ExpectChecked(kFtpEnable, true),
                   ExpectText(kFtpServer, "ftp0.example"), ExpectText(kFtpPort, "21"),
                   ExpectText(kFtpUser, "user0"),          ExpectText(kFtpPassword, "pass0"),
                   ExpectChecked(kFtpAnonymous, false),    ExpectText(kFtpFolder, "/upload/0"),
                   ExpectText(kFtpLength, "128"),          ExpectEnabled(kFtpLength, true)};
        c.edits = {PasteInto(kFtpPort, "70000"), LeaveControl(kFtpPort),
                   SelectItem(kFtpType, 1),      PasteInto(kFtpServer, "pics.example"),
                   LeaveControl(kFtpServer),     SetCheck(kFtpAnonymous, true),
                   SelectItem(kFtpType, 0)};
        c.edited = {ExpectText(kFtpPort, "65535"), ExpectText(kFtpServer, "ftp0.example"),
                    ExpectChecked(kFtpAnonymous, false)};
        c.saveButton = kSave;
        Bytes after = Put32(FtpRecord(), kBlock[0] + 76, 65535);
        after = Put32(PutText(after, kBlock[1] + 8, 64, "pics.example"), kBlock[1] + 208, 1);
        c.writes = {FtpWrite(after)};
        c.progress = kFtpSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "ftp_page";
        cases.push_back(c);
    }
    {
        PageCase c = Ftp("the file length takes 65536; a 64-byte server fills its field");
        const std::string server(64, 's');
        c.edits = {PasteInto(kFtpLength, "65536"), LeaveControl(kFtpLength),
                   PasteInto(kFtpServer, server + "x")};
        c.edited = {ExpectText(kFtpLength, "65536"), ExpectText(kFtpServer, server)};
        c.saveButton = kSave;
        c.writes = {FtpWrite(
            PutText(Put32(FtpRecord(), kBlock[0] + 456, 65536), kBlock[0] + 8, 64, server))};
        c.progress = kFtpSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ftp("pictures only: one item, the file length disabled", 2);
        c.shown = {ExpectSelection(kFtpType, 0), ExpectText(kFtpServer, "ftp1.example"),
                   ExpectText(kFtpPort, "2121"), ExpectEnabled(kFtpLength, false)};
        c.inspect = [](CWnd& page) {
            CWnd* combo = page.GetDlgItem(kFtpType);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 1);
            EXPECT_EQ(combo->SendMessage(CB_GETITEMDATA, 0), 1);
        };
        cases.push_back(c);
    }
    {
        // The device's schedule and the bytes the page leaves alone change after the
        // refresh: the save keeps them as the device now holds them.
        PageCase c = Ftp("the save re-reads: the schedule and untouched bytes go back as held");
        Bytes held = FtpRecord();
        held = Put32(held, kBlock[0] + 592, 7);       // block 0, channel 0, Sunday: all types
        held = Put32(held, kBlock[1] + 460, 0x5A5A);  // untouched bytes of block 1
        held = Put32(held, 0, 99);                    // the leading word
        c.afterOpen = [held](HarnessDevice& d) {
            d.SeedRecord(97, 0, held);
            d.SeedRecord(97, -1, held);
        };
        c.edits = {SetCheck(kFtpEnable, false)};
        c.edited = {ExpectChecked(kFtpEnable, false)};
        c.saveButton = kSave;
        c.writes = {FtpWrite(Put32(held, kBlock[0], 0))};
        c.progress = kFtpSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c =
            Ftp("without an answer to ability 57 nothing is shown; save writes the record");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailAbility(57); });
        c.shown = {ExpectText(kFtpServer, ""), ExpectEnabled(kSave, true)};
        c.edits = {PasteInto(kFtpServer, "typed.example"), LeaveControl(kFtpServer)};
        c.saveButton = kSave;
        c.writes = {FtpWrite(FtpRecord())};
        c.progress = kFtpSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Ftp("a failed read disables save");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(97); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Ftp("a failed re-read writes nothing and shows the failure box");
        c.edits = {PasteInto(kFtpUser, "other"), LeaveControl(kFtpUser)};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(97); };
        c.saveButton = kSave;
        c.progress = {"3,-1"};
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectEnabled(kSave, false)};
        cases.push_back(c);
    }
    {
        PageCase c = Ftp("a failed write shows the failure box");
        c.edits = {PasteInto(kFtpFolder, "/other"), LeaveControl(kFtpFolder)};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(97); };
        c.saveButton = kSave;
        c.writes = {FtpWrite(PutText(FtpRecord(), kBlock[0] + 212, 240, "/other"))};
        c.progress = {"2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- UPnP ----

namespace {

constexpr int kUpnpPage = 16, kUpnpEnable = 585, kWebPort = 773, kTcpPort = 774;

Bytes UpnpRecord() {
    return Put32(Put32(Put32(Pattern(34, 16), 0, 1), 4, 80), 8, 34567);
}

PageCase Upnp(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kUpnpPage;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(34, -1, UpnpRecord()); };
    return c;
}

}  // namespace

std::vector<PageCase> UpnpPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Upnp("ports shown; a typed 0 becomes 1 at once; saved after a re-read");
        c.shown = {ExpectChecked(kUpnpEnable, true), ExpectText(kWebPort, "80"),
                   ExpectText(kTcpPort, "34567")};
        c.edits = {PasteInto(kWebPort, "0"), TypeInto(kTcpPort, "99999"),
                   SetCheck(kUpnpEnable, false)};
        c.edited = {ExpectText(kWebPort, "1"), ExpectText(kTcpPort, "65535")};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{
            34, -1, Diff(UpnpRecord(), Put32(Put32(Put32(UpnpRecord(), 0, 0), 4, 1), 8, 65535))}};
        c.progress = {"1,0", "2,33", "2,66", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        c.screenshot = "upnp_page";
        cases.push_back(c);
    }
    {
        PageCase c = Upnp("a failed read disables save; a good refresh enables it again");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(34); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.afterOpen = [](HarnessDevice& d) { d.ClearFaults(); };
        c.edits = {ClickOn(322)};
        c.edited = {ExpectEnabled(kSave, true), ExpectText(kWebPort, "80")};
        cases.push_back(c);
    }
    {
        PageCase c = Upnp("a failed re-read writes nothing");
        c.edits = {TypeInto(kWebPort, "81")};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(34); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- RTSP ----

namespace {

constexpr int kRtspPage = 52, kListenPort = 912, kFirstUdp = 913, kUdpCount = 914,
              kMulticastIp = 783, kMulticastPort = 1064;

Bytes Put16(Bytes r, size_t at, uint16_t v) {
    ORLEX::Bytes::storeLE16(&r.at(at + 1) - 1, v);
    return r;
}

// Enabled, 554, 40000 and 100 ports, multicast 239.255.42.42:5004.
Bytes RtspRecord(uint32_t command) {
    Bytes r = Pattern(static_cast<int>(command), 84);
    r = Put16(Put16(Put16(Put16(r, 4, 1), 6, 554), 8, 40000), 10, 100);
    r[12] = 239;
    r[13] = 255;
    r[14] = 42;
    r[15] = 42;
    return Put16(r, 16, 5004);
}

PageCase Rtsp(const char* name, bool newer, bool multicast) {
    PageCase c;
    c.name = name;
    c.pageId = kRtspPage;
    c.seed = [newer, multicast](HarnessDevice& d) {
        d.SeedAbility(53, {static_cast<uint8_t>(newer ? 1 : 0)});
        Bytes abilities(32, 0);
        abilities[0] = multicast ? 0x05 : 0x03;
        d.SeedAbility(60, abilities);
        for (uint32_t command : {98U, 108U}) {
            d.SeedRecord(command, 0, RtspRecord(command));
            d.SeedRecord(command, -1, RtspRecord(command));
        }
    };
    return c;
}

const std::vector<std::string> kRtspSaved = {"2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};

}  // namespace

std::vector<PageCase> RtspPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Rtsp("newer with multicast: a port over 65535 clamps on leaving", true, true);
        c.shown = {ExpectChecked(614, true),          ExpectText(kListenPort, "554"),
                   ExpectText(kFirstUdp, "40000"),    ExpectText(kUdpCount, "100"),
                   ExpectVisible(kMulticastIp, true), ExpectText(kMulticastIp, "239.255.42.42"),
                   ExpectText(kMulticastPort, "5004")};
        c.edits = {TypeInto(kListenPort, "700001"), LeaveControl(kListenPort),
                   PasteInto(kMulticastPort, "6000"), LeaveControl(kMulticastPort)};
        c.edited = {ExpectText(kListenPort, "65535")};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{
            98, -1, Diff(RtspRecord(98), Put16(Put16(RtspRecord(98), 6, 65535), 16, 6000))}};
        c.progress = kRtspSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "rtsp_page_multicast";
        cases.push_back(c);
    }
    {
        // The device's multicast fields and untouched bytes change after the refresh.
        PageCase c = Rtsp("older without multicast: rows hidden, their fields kept", false, false);
        Bytes held = Put16(Put16(RtspRecord(108), 16, 7000), 40, 0x1234);
        held[15] = 43;
        c.afterOpen = [held](HarnessDevice& d) {
            d.SeedRecord(108, 0, held);
            d.SeedRecord(108, -1, held);
        };
        c.shown = {ExpectVisible(kMulticastIp, false), ExpectVisible(kMulticastPort, false),
                   ExpectVisible(552, false), ExpectVisible(587, false)};
        c.edits = {PasteInto(kUdpCount, "8"), LeaveControl(kUdpCount), SetCheck(614, false)};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{108, -1, Diff(RtspRecord(108), Put16(Put16(held, 10, 8), 4, 0))}};
        c.progress = kRtspSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Rtsp("a failed read disables save", true, true);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(98); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Rtsp("a failed re-read writes nothing", false, true);
        c.edits = {PasteInto(kFirstUdp, "41000")};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(108); };
        c.saveButton = kSave;
        c.progress = {"3,-1"};
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectEnabled(kSave, false)};
        cases.push_back(c);
    }
    {
        PageCase c = Rtsp("a failed write shows the failure box", true, false);
        c.edits = {SetCheck(614, false)};
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(98); };
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{98, -1, Diff(RtspRecord(98), Put16(RtspRecord(98), 4, 0))}};
        c.progress = {"2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- P2P ----

namespace {

constexpr int kP2pPage = 103, kP2pEnable = 585, kP2pId = 1281, kP2pAddress = 1366, kP2pPort = 1292;
const std::string kRebootBox = "Warning|Comfire Reboot|32";

Bytes P2pRecord(const std::string& id) {
    return PutText(Put32(Pattern(118, 36), 0, 1), 4, 32, id);
}
Bytes P2pServer() {
    return Put32(PutText(Pattern(121, 52), 0, 32, "10.1.2.3"), 32, 8000);
}

PageCase P2p(const char* name, const std::string& id = "DEV0123456789") {
    PageCase c;
    c.name = name;
    c.pageId = kP2pPage;
    c.seed = [id](HarnessDevice& d) {
        d.SeedRecord(118, -1, P2pRecord(id));
        d.SeedRecord(121, -1, P2pServer());
    };
    return c;
}

}  // namespace

std::vector<PageCase> P2pPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = P2p("shown; OK writes both records, no refresh follows");
        c.shown = {ExpectChecked(kP2pEnable, true), ExpectText(kP2pId, "DEV0123456789"),
                   ExpectEnabled(kP2pId, false),    ExpectText(kP2pAddress, "10.1.2.3"),
                   ExpectText(1307, "10.1.2.3"),    ExpectText(kP2pPort, "8000")};
        c.edits = {SetCheck(kP2pEnable, false), PasteInto(kP2pAddress, "p2p.example.net"),
                   PasteInto(kP2pPort, "8001")};
        c.answers = {IDOK};
        c.saveButton = kSave;
        c.writes = {
            ExpectedWrite{
                118, -1, Diff(P2pRecord("DEV0123456789"), Put32(P2pRecord("DEV0123456789"), 0, 0))},
            ExpectedWrite{
                121, -1,
                Diff(P2pServer(), Put32(PutText(P2pServer(), 0, 32, "p2p.example.net"), 32, 8001))},
        };
        c.progress = {"1,0", "2,50", "2,100", "3,1"};
        c.boxes = {kRebootBox, kSuccessBox};
        c.screenshot = "p2p_page";
        cases.push_back(c);
    }
    {
        PageCase c = P2p("Cancel writes nothing");
        c.edits = {PasteInto(kP2pPort, "8001")};
        c.answers = {IDCANCEL};
        c.saveButton = kSave;
        c.boxes = {kRebootBox};
        cases.push_back(c);
    }
    {
        PageCase c = P2p("an empty device id writes nothing", "");
        c.answers = {IDOK};
        c.saveButton = kSave;
        c.boxes = {kRebootBox, "|P2PIdEmpty|0"};
        cases.push_back(c);
    }
    {
        PageCase c = P2p("a 32-byte server address fills its field");
        const std::string address(32, 'a');
        c.edits = {PasteInto(kP2pAddress, address + "bc")};
        c.answers = {IDOK};
        c.saveButton = kSave;
        c.writes = {
            ExpectedWrite{118, -1, {}},
            ExpectedWrite{121, -1, Diff(P2pServer(), PutText(P2pServer(), 0, 32, address))}};
        c.progress = {"1,0", "2,50", "2,100", "3,1"};
        c.boxes = {kRebootBox, kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = P2p("a failed read of the server record disables save");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(121); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = P2p("a failed write of either record is a failed save");
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(121); };
        c.answers = {IDOK};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{118, -1, {}}, ExpectedWrite{121, -1, {}}};
        c.progress = {"1,0", "2,50", "2,100", "3,-1"};
        c.boxes = {kRebootBox, kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- Registration server ----

namespace {

constexpr int kRegPage = 39, kRegEnable = 585, kRegMode = 798, kRegServer = 589, kRegPort = 588,
              kRegUser = 593, kRegPassword = 309, kRegId = 800;

struct RegLayout {
    uint32_t command;
    size_t size, enable, server, serverSize, port, user, password, id;
};
constexpr RegLayout kRegNewer{230, 428, 0, 8, 128, 136, 140, 204, 268};
constexpr RegLayout kRegOlder{40, 192, 4, 12, 16, 28, 32, 96, 160};

Bytes RegRecord(const RegLayout& l, uint32_t mode = 1) {
    Bytes r = Put32(Pattern(static_cast<int>(l.command), l.size), l.enable, 1);
    r = Put32(r, l.enable + 4, mode);
    r = PutText(r, l.server, l.serverSize, "10.20.30.40");
    r = Put32(r, l.port, 9000);
    r = PutText(r, l.user, 64, "reg-user");
    r = PutText(r, l.password, 64, "reg-pass");
    return PutText(r, l.id, 32, "camera-07");
}

PageCase Reg(const char* name, bool newer, uint32_t mode = 1) {
    PageCase c;
    c.name = name;
    c.pageId = kRegPage;
    c.seed = [newer, mode](HarnessDevice& d) {
        Bytes ability(20, 0);
        ability[0] = 1;
        ability[4] = newer ? 1 : 0;
        d.SeedAbility(42, ability);
        d.SeedRecord(230, -1, RegRecord(kRegNewer, mode));
        d.SeedRecord(40, -1, RegRecord(kRegOlder, mode));
    };
    return c;
}

const std::vector<std::string> kRegSaved = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};

}  // namespace

std::vector<PageCase> RegServerPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Reg("newer record 230: fields shown and saved over a fresh read", true);
        c.shown = {ExpectChecked(kRegEnable, true),       ExpectSelection(kRegMode, 1),
                   ExpectText(kRegServer, "10.20.30.40"), ExpectText(kRegPort, "9000"),
                   ExpectText(kRegUser, "reg-user"),      ExpectText(kRegPassword, "reg-pass"),
                   ExpectText(kRegId, "camera-07")};
        const std::string server = "registration.server.example.com";
        const std::string password(70, 'p');
        c.edits = {PasteInto(kRegServer, server), SelectItem(kRegMode, 0),
                   PasteInto(kRegPassword, password), TypeInto(kRegPort, "70000")};
        c.edited = {ExpectText(kRegPort, "65535")};
        c.saveButton = kSave;
        Bytes after = Put32(RegRecord(kRegNewer), 4, 0);
        after = PutText(after, 8, 128, server);
        after = PutText(Put32(after, 136, 65535), 204, 64, std::string(63, 'p'));
        c.writes = {ExpectedWrite{230, -1, Diff(RegRecord(kRegNewer), after)}};
        c.progress = kRegSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "reg_server_newer";
        cases.push_back(c);
    }
    {
        PageCase c =
            Reg("older record 40: the address holds 15 characters; held bytes kept", false);
        const Bytes held = Put32(RegRecord(kRegOlder), 0, 0x77);  // the word the page leaves
        c.afterOpen = [held](HarnessDevice& d) { d.SeedRecord(40, -1, held); };
        c.edits = {TypeInto(kRegServer, "192.168.100.200.7"), SetCheck(kRegEnable, false)};
        c.edited = {ExpectText(kRegServer, "192.168.100.200")};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{
            40, -1,
            Diff(RegRecord(kRegOlder), Put32(PutText(held, 12, 16, "192.168.100.200"), 4, 0))}};
        c.progress = kRegSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "reg_server_older";
        cases.push_back(c);
    }
    {
        PageCase c = Reg("a mode the list lacks leaves no selection: save does nothing", true, 7);
        c.shown = {ExpectSelection(kRegMode, -1)};
        c.saveButton = kSave;
        cases.push_back(c);
    }
    {
        PageCase c = Reg("a failed read disables save", false);
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(40); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Reg("a failed re-read writes nothing", true);
        c.edits = {PasteInto(kRegUser, "other")};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(230); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectEnabled(kSave, false)};
        cases.push_back(c);
    }
    return cases;
}

// ---- OneNET ----

namespace {

constexpr int kOneNetPage = 53, kOneNetIp = 1321, kOneNetPort = 1322, kOneNetId = 1318,
              kOneNetCode = 1319, kOneNetName = 1320;

// RSA on, pictures on; the bytes before and behind the fields are the device's.
Bytes OneNetRecord() {
    Bytes r = PutText(Pattern(122, 300), 16, 16, "1234567890");
    r = PutText(PutText(r, 32, 32, "42"), 64, 128, "98765");
    r = Put32(PutText(r, 192, 32, "10.5.6.7"), 224, 5683);
    return Put32(Put32(r, 228, 1), 232, 1);
}

PageCase OneNet(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kOneNetPage;
    c.seed = [](HarnessDevice& d) {
        d.SeedRecord(122, 0, OneNetRecord());
        d.SeedRecord(122, -1, OneNetRecord());
    };
    return c;
}

}  // namespace

std::vector<PageCase> OneNetPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = OneNet("fields shown, switches hidden; the save keeps the device's bytes");
        c.shown = {ExpectText(kOneNetIp, "10.5.6.7"),   ExpectText(kOneNetPort, "5683"),
                   ExpectText(kOneNetId, "1234567890"), ExpectText(kOneNetName, "42"),
                   ExpectText(kOneNetCode, "98765"),    ExpectVisible(1314, false),
                   ExpectVisible(1325, false)};
        c.edits = {PasteInto(kOneNetId, "5555"), PasteInto(kOneNetPort, "65535")};
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{
            122, -1,
            Diff(OneNetRecord(), Put32(PutText(OneNetRecord(), 16, 16, "5555"), 224, 65535))}};
        c.progress = {"1,0", "3,1"};
        c.boxes = {kSuccessBox};
        c.screenshot = "onenet_page";
        cases.push_back(c);
    }
    for (const char* port : {"1023", "65536"}) {
        PageCase c = OneNet("a port outside 1024..65535 is refused and reset");
        c.edits = {PasteInto(kOneNetPort, port)};
        c.saveButton = kSave;
        c.afterSave = {ExpectText(kOneNetPort, "1024")};
        c.boxes = {"|Server port out of range|0"};
        cases.push_back(c);
    }
    {
        PageCase c = OneNet("a failed read shows no data and disables save");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(122); });
        c.shown = {ExpectEnabled(kSave, false), ExpectText(kOneNetId, "")};
        c.boxes = {"|no data|0"};
        cases.push_back(c);
    }
    {
        PageCase c = OneNet("a failed re-read writes nothing");
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(122); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = OneNet("a failed write shows the failure box");
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(122); };
        c.saveButton = kSave;
        c.writes = {ExpectedWrite{122, -1, {}}};
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- XingHuo matrix ----

namespace {

constexpr int kMatrixPage = 57, kMatrixChannel = 967, kMatrixInput = 968, kMatrixSwitch = 970,
              kMatrixSave = 969;

// Channel c feeds matrix input c + 3, switched on for even channels; channel 1 feeds none.
Bytes MatrixRecord() {
    Bytes r = Pattern(107, 196);
    for (size_t c = 0; c < 16; ++c) {
        r = Put32(Put32(r, 4 + 8 * c, c == 1 ? 0 : static_cast<uint32_t>(c + 3)), 8 + 8 * c,
                  c % 2 == 0 ? 1 : 0);
    }
    return r;
}

PageCase Matrix(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kMatrixPage;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(107, -1, MatrixRecord()); };
    return c;
}

const std::vector<std::string> kMatrixSaved = {"1,0",  "2,100", "3,1", "1,0",
                                               "2,50", "2,100", "3,0"};

}  // namespace

std::vector<PageCase> MatrixPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Matrix("channel 1 shown; channel 2 without input; choosing 5 stores 5");
        c.shown = {ExpectSelection(kMatrixChannel, 0), ExpectSelection(kMatrixInput, 2),
                   ExpectChecked(kMatrixSwitch, true)};
        c.edits = {SelectItem(kMatrixChannel, 1), SelectItem(kMatrixInput, 4),
                   SetCheck(kMatrixSwitch, true)};
        c.saveButton = kMatrixSave;
        Bytes after = Put32(Put32(Put32(MatrixRecord(), 0, 132), 12, 5), 16, 1);
        c.writes = {ExpectedWrite{107, -1, Diff(MatrixRecord(), after)}};
        c.progress = kMatrixSaved;
        c.boxes = {kSuccessBox};
        c.screenshot = "xinghuo_matrix_page";
        cases.push_back(c);
    }
    {
        PageCase c = Matrix("32 channels listed; channel 17 and above change nothing");
        c.channels = 32;
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(page.GetDlgItem(kMatrixChannel)->SendMessage(CB_GETCOUNT), 32);
            EXPECT_EQ(page.GetDlgItem(kMatrixInput)->SendMessage(CB_GETCOUNT), 128);
        };
        c.edits = {SelectItem(kMatrixChannel, 16), SelectItem(kMatrixInput, 9),
                   SetCheck(kMatrixSwitch, false), SelectItem(kMatrixChannel, 31)};
        c.saveButton = kMatrixSave;
        c.writes = {ExpectedWrite{107, -1, Diff(MatrixRecord(), Put32(MatrixRecord(), 0, 132))}};
        c.progress = kMatrixSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        // The device's tail changes after the refresh: it goes back as held.
        PageCase c = Matrix("the save re-reads: the tail past the fields goes back as held");
        const Bytes held = Put32(MatrixRecord(), 160, 0xA5A5A5A5);
        c.afterOpen = [held](HarnessDevice& d) { d.SeedRecord(107, -1, held); };
        c.edits = {SelectItem(kMatrixChannel, 1)};
        c.edited = {ExpectSelection(kMatrixInput, -1), ExpectChecked(kMatrixSwitch, false)};
        c.saveButton = kMatrixSave;
        c.writes = {ExpectedWrite{107, -1, Diff(MatrixRecord(), Put32(held, 0, 132))}};
        c.progress = kMatrixSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = Matrix("a failed read disables save");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(107); });
        c.shown = {ExpectEnabled(kMatrixSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = Matrix("a failed re-read writes nothing");
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(107); };
        c.saveButton = kMatrixSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Matrix("a failed write shows the failure box");
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(107); };
        c.saveButton = kMatrixSave;
        c.writes = {ExpectedWrite{107, -1, Diff(MatrixRecord(), Put32(MatrixRecord(), 0, 132))}};
        c.progress = {"1,0", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

// ---- Wi-Fi ----

namespace {

constexpr int kWifiPage = 102, kWifiName = 307, kWifiPassword = 309, kWifiSave = 308;
const std::string kWifiOk = "|wifiok|64";

Bytes WifiRecord() {
    return PutText(PutText(Pattern(117, 192), 0, 32, "HomeNet"), 32, 32, "secret");
}
// The name in 32 bytes, the password in the 31 behind it (byte 63 is the device's).
Bytes WifiWritten(const std::string& name, const std::string& password) {
    return PutText(PutText(WifiRecord(), 0, 32, name), 32, 31, password);
}

PageCase Wifi(const char* name) {
    PageCase c;
    c.name = name;
    c.pageId = kWifiPage;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(117, -1, WifiRecord()); };
    return c;
}

}  // namespace

std::vector<PageCase> WifiPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Wifi("a 32-character name stored as 31; a typed space ignored");
        const std::string name = "abcdefghijklmnopqrstuvwxyz012345";
        c.shown = {ExpectText(kWifiName, "HomeNet"), ExpectText(kWifiPassword, "secret")};
        c.edits = {TypeInto(kWifiName, name), TypeInto(kWifiPassword, "new pass")};
        c.edited = {ExpectText(kWifiName, name), ExpectText(kWifiPassword, "newpass")};
        c.saveButton = kWifiSave;
        c.writes = {
            ExpectedWrite{117, -1, Diff(WifiRecord(), WifiWritten(name.substr(0, 31), "newpass"))}};
        c.boxes = {kWifiOk};
        c.screenshot = "wifi_page";
        cases.push_back(c);
    }
    {
        PageCase c = Wifi("a pasted 32-character password with a space stored as 30");
        const std::string password = "pass word 0123456789abcdefghijkl";
        c.edits = {PasteInto(kWifiPassword, password)};
        c.edited = {ExpectText(kWifiPassword, password)};
        c.saveButton = kWifiSave;
        c.writes = {ExpectedWrite{
            117, -1, Diff(WifiRecord(), WifiWritten("HomeNet", password.substr(0, 30)))}};
        c.boxes = {kWifiOk};
        cases.push_back(c);
    }
    {
        PageCase c = Wifi("a failed first read leaves the edits empty and save disabled");
        c.seed = Then(c.seed, [](HarnessDevice& d) { d.FailRead(117); });
        c.shown = {ExpectText(kWifiName, ""), ExpectEnabled(kWifiSave, false)};
        cases.push_back(c);
    }
    {
        PageCase c = Wifi("a failed re-read writes nothing and shows the failure box");
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(117); };
        c.saveButton = kWifiSave;
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = Wifi("a failed write shows the failure box");
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(117); };
        c.saveButton = kWifiSave;
        c.writes = {ExpectedWrite{117, -1, {}}};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
