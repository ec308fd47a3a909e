#include "browserctl/pages/tests/SysPageCases.h"

#include <unistd.h>

#include <cstdio>

#include "bedrock/ByteOrder.h"

namespace pagestest {

namespace {

constexpr int kDiskInfoPage = 3;
constexpr int kList = 302;
constexpr int kRefresh = 308;

// Seeds the form (ability 53) and the device kind (ability 59; 0: the question fails).
void SeedForm(HarnessDevice& d, bool newer, uint32_t kind) {
    d.SeedAbility(53, {static_cast<uint8_t>(newer ? 1 : 0)});
    if (kind != 0) {
        std::vector<uint8_t> k(4, 0);
        ORLEX::Bytes::storeLE32(k.data(), kind);
        d.SeedAbility(59, k);
    } else {
        d.FailAbility(59);
    }
}

PageCase DiskInfo(const char* name, bool newer, uint32_t kind,
                  std::function<void(HarnessDevice&)> records) {
    PageCase c;
    c.name = name;
    c.pageId = kDiskInfoPage;
    c.seed = [=](HarnessDevice& d) {
        d.ClearFaults();
        SeedForm(d, newer, kind);
        records(d);
    };
    return c;
}

const std::vector<std::string> kShown = {"1,0", "2,50", "2,100", "3,0"};

}  // namespace

std::vector<PageCase> DiskInfoCases() {
    std::vector<PageCase> cases;
    {
        // 512 GB free (low nibble 2) of 1 TB (high nibble 3).
        PageCase c = DiskInfo(
            "newer form: one SATA disk with one partition", true, 100, [](HarnessDevice& d) {
                d.SeedRecord(80, -1, DiskInfoRecord({{0, 1, 512, 0x32, {{0, 900, 400, 0x22}}}}));
            });
        c.shown = {
            ExpectCell(kList, 0, 1, "(T310)T810-1"),
            ExpectCell(kList, 0, 2, "T314"),
            ExpectCell(kList, 0, 3, "512GB/1TB"),
            ExpectCell(kList, 1, 1, "(T310)T810-1;T312-1"),
            ExpectCell(kList, 1, 2, "-"),
            ExpectCell(kList, 1, 3, "400GB/900GB"),
            ExpectEnabled(kList, true),
            ExpectEnabled(kRefresh, true),
            ExpectText(303, "T378"),
            ExpectText(kRefresh, "T410"),
        };
        c.progress = kShown;
        c.screenshot = "disk_info_page";
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("newer form: media, remote, faulty and sleeping disks, unknown units",
                              true, 100, [](HarnessDevice& d) {
                                  TestDisk usb{2, 64, 10, 0x11, {}};
                                  usb.medium = 1;
                                  usb.remote = 1;
                                  TestDisk sd{3, 32, 1, 0x47, {{1, 32, 1, 0x00}}};
                                  sd.medium = 3;
                                  sd.faulty = 1;
                                  TestDisk dvd{4, 4, 0, 0x22, {}};
                                  dvd.medium = 5;
                                  dvd.active = 0;
                                  TestDisk odd{5, 1, 1, 0x33, {}};
                                  odd.medium = 2;
                                  d.SeedRecord(80, -1, DiskInfoRecord({usb, sd, dvd, odd}));
                              });
        c.shown = {
            ExpectCell(kList, 0, 1, "(T311)T809-3"), ExpectCell(kList, 0, 3, "10MB/64MB"),
            ExpectCell(kList, 1, 1, "(T310)T808-4"), ExpectCell(kList, 1, 2, "T315"),
            ExpectCell(kList, 1, 3, "1/32"),         ExpectCell(kList, 2, 1, "(T310)T808-4;T312-2"),
            ExpectCell(kList, 2, 3, "1KB/32KB"),     ExpectCell(kList, 3, 1, "(T310)T806-5"),
            ExpectCell(kList, 3, 2, "T313"),         ExpectCell(kList, 4, 1, "(T310)T272-6"),
        };
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("newer form: a disk count above 16 is clamped", true, 100,
                              [](HarnessDevice& d) {
                                  std::vector<TestDisk> disks;
                                  for (uint8_t k = 0; k < 16; ++k) {
                                      disks.push_back(TestDisk{k, 2, 1, 0x22, {}});
                                  }
                                  d.SeedRecord(80, -1, DiskInfoRecord(disks, 200));
                              });
        c.shown = {ExpectCell(kList, 15, 1, "(T310)T810-16"), ExpectCell(kList, 16, 1, "")};
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo(
            "older form: two partitions of disk 0 with a total row", false, 100,
            [](HarnessDevice& d) {
                d.SeedState(4, DiskStateRecord({{1000, 100, 1, 0, 0}, {2000, 200, 0, 0, 1}}));
            });
        c.shown = {
            ExpectCell(kList, 0, 1, "T1020"),
            ExpectCell(kList, 0, 2, "-"),
            ExpectCell(kList, 0, 3, "300/3000MB"),
            ExpectCell(kList, 1, 1, "T310T272-1;T312-1"),
            ExpectCell(kList, 1, 2, "T314"),
            ExpectCell(kList, 1, 3, "100/1000MB"),
            ExpectCell(kList, 2, 1, "T310T272-1;T312-2"),
            ExpectCell(kList, 2, 2, "T313"),
            ExpectCell(kList, 2, 3, "200/2000MB"),
            ExpectEnabled(kRefresh, true),
        };
        c.progress = kShown;
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("older form without entries: only the empty top row", false, 100,
                              [](HarnessDevice& d) { d.SeedState(4, DiskStateRecord({})); });
        c.shown = {ExpectCell(kList, 0, 1, ""), ExpectCell(kList, 0, 3, ""),
                   ExpectEnabled(kRefresh, false), ExpectEnabled(kList, false)};
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("device kind 101: storage wording, no disk word", false, 101,
                              [](HarnessDevice& d) {
                                  d.SeedState(4, DiskStateRecord({{1000, 100, 2, 1, 0, 1}}));
                              });
        c.shown = {ExpectText(303, "T898"), ExpectCell(kList, 1, 1, "T311-2;T312-1"),
                   ExpectCell(kList, 1, 2, "T315"), ExpectCell(kList, 0, 3, "100/1000MB")};
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("older form: a state count above 32 is clamped", false, 100,
                              [](HarnessDevice& d) {
                                  std::vector<TestDiskState> many(32, TestDiskState{10, 1});
                                  std::vector<uint8_t> r = DiskStateRecord(many);
                                  r[0] = 200;
                                  d.SeedState(4, r);
                              });
        c.shown = {ExpectCell(kList, 0, 3, "32/320MB"), ExpectCell(kList, 32, 3, "1/10MB")};
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("newer form: a failed read leaves the list empty", true, 100,
                              [](HarnessDevice& d) { d.FailRead(80); });
        c.shown = {ExpectCell(kList, 0, 1, ""), ExpectEnabled(kList, false),
                   ExpectEnabled(kRefresh, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo("older form: a failed state read", false, 0,
                              [](HarnessDevice& d) { d.FailState(4); });
        c.shown = {ExpectText(303, "T378"), ExpectEnabled(kRefresh, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    return cases;
}

namespace {

constexpr int kRestorePage = 24;
constexpr int kAll = 597, kGeneral = 599, kRecording = 600, kNetwork = 601, kMotion = 602,
              kOutput = 603, kEncoding = 604, kSerial = 605, kAlarms = 606, kPtz = 477,
              kNames = 608, kException = 612, kRestoreButton = 598, kExportButton = 611,
              kImportButton = 613;

const std::string kRestoreSuccess = "strTishi|SaveSucess|64";
const std::string kRestoreFailure = "Error|SaveFail|16";
const std::string kAskArea = "|T825:T124?|0";
const std::string kAskNetwork = "|T353|0";
const std::string kFilePrompt = "||0";
const std::string kDone = "|T288|64";
const std::string kFailed = "|T290|64";
const std::vector<std::string> kEveryStep = {"1,0",  "2,10", "2,20", "2,40", "2,50",
                                             "2,60", "2,70", "2,80", "2,90", "2,95",
                                             "2,96", "2,98", "2,99", "2,100"};

std::vector<std::string> Steps(int result) {
    std::vector<std::string> s = kEveryStep;
    s.push_back("3," + std::to_string(result));
    return s;
}

// ability 41 byte 8 = 1 marks a decoder; ability 59 the device kind (0: the question fails).
PageCase Restore(const char* name, bool decoder, uint32_t kind,
                 std::function<void(HarnessDevice&)> more = {}) {
    PageCase c;
    c.name = name;
    c.pageId = kRestorePage;
    c.seed = [=](HarnessDevice& d) {
        d.ClearFaults();
        std::vector<uint8_t> a41(24, 0);
        a41[8] = decoder ? 1 : 0;
        d.SeedAbility(41, a41);
        if (kind != 0) {
            std::vector<uint8_t> k(4, 0);
            ORLEX::Bytes::storeLE32(k.data(), kind);
            d.SeedAbility(59, k);
        } else {
            d.FailAbility(59);
        }
        if (more) {
            more(d);
        }
    };
    return c;
}

std::function<void(HarnessDevice&)> Expects(std::vector<std::string> operations,
                                            std::vector<int> closed) {
    return [=](HarnessDevice& d) {
        EXPECT_EQ(d.NewOperations(), operations);
        EXPECT_EQ(d.CloseCodes(), closed);
    };
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A header of the device's configuration file for a file of size bytes.
std::string CoiHeader(uint32_t size) {
    std::string h("DCOI", 4);
    char w[4];
    ORLEX::Bytes::storeLE32(w, 1);
    h.append(w, 4);
    ORLEX::Bytes::storeLE32(w, size - 16);
    h.append(w, 4);
    ORLEX::Bytes::storeLE32(w, 0);
    h.append(w, 4);
    return h;
}

}  // namespace

std::vector<PageCase> RestoreCases(mfc::CScriptedPrompter& prompter, const std::string& folder) {
    std::vector<PageCase> cases;
    {
        PageCase c = Restore("a recorder's boxes", false, 100);
        c.shown = {ExpectVisible(kGeneral, true),
                   ExpectVisible(kEncoding, true),
                   ExpectVisible(kRecording, true),
                   ExpectVisible(kOutput, true),
                   ExpectVisible(kPtz, true),
                   ExpectVisible(kSerial, true),
                   ExpectVisible(kMotion, false),
                   ExpectVisible(kException, false),
                   ExpectVisible(615, false),
                   ExpectText(kAll, "T969"),
                   ExpectText(kRestoreButton, "T124"),
                   ExpectText(kExportButton, "T206"),
                   ExpectSelection(777, 0)};
        c.screenshot = "restore_page";
        cases.push_back(c);
    }
    {
        PageCase c = Restore("a decoder: no encoding, recording or PTZ box", true, 102);
        c.shown = {ExpectVisible(kEncoding, false), ExpectVisible(kRecording, false),
                   ExpectVisible(kPtz, false),      ExpectVisible(kOutput, false),
                   ExpectVisible(kNames, true),     ExpectVisible(kSerial, true),
                   ExpectVisible(kAlarms, true)};
        c.screenshot = "restore_page_decoder";
        cases.push_back(c);
    }
    {
        PageCase c = Restore("device kind 101: no output-mode box", false, 101);
        c.shown = {ExpectVisible(kOutput, false), ExpectVisible(kPtz, true)};
        cases.push_back(c);
    }
    {
        PageCase c = Restore("only encoding: one call, every step, the window stays", false, 100);
        c.edits = {SetCheck(kEncoding, true)};
        c.saveButton = kRestoreButton;
        c.progress = Steps(1);
        c.boxes = {kAskArea, kRestoreSuccess};
        c.check = Expects({"reset 0x00000002"}, {});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("all: question 353, one call, CloseIE 7", false, 100);
        c.edits = {ClickOn(kAll)};
        c.edited = {ExpectChecked(kGeneral, true), ExpectEnabled(kGeneral, false),
                    ExpectChecked(kException, true), ExpectEnabled(615, true)};
        c.saveButton = kRestoreButton;
        c.progress = {"1,0", "2,50", "2,100", "3,1"};
        c.boxes = {kAskNetwork, kRestoreSuccess};
        c.check = Expects({"reset 0x80000000"}, {7});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("all checked and cleared again", false, 100);
        c.edits = {ClickOn(kAll), ClickOn(kAll)};
        c.edited = {ExpectChecked(kGeneral, false), ExpectEnabled(kGeneral, true),
                    ExpectChecked(kMotion, false), ExpectEnabled(kNames, true)};
        cases.push_back(c);
    }
    {
        PageCase c =
            Restore("network and alarms: alarms first, then network, CloseIE 7", false, 100);
        c.edits = {SetCheck(kNetwork, true), SetCheck(kAlarms, true)};
        c.saveButton = kRestoreButton;
        c.progress = Steps(1);
        c.boxes = {kAskNetwork, kRestoreSuccess};
        c.check = Expects({"reset 0x00000020", "reset 0x00000010"}, {7});
        cases.push_back(c);
    }
    for (bool network : {true, false}) {
        PageCase c = Restore(network ? "network answered no: nothing is sent"
                                     : "an area answered no: nothing is sent",
                             false, 100, [&prompter](HarnessDevice&) { prompter.Answer(IDNO); });
        c.edits = {SetCheck(network ? kNetwork : kGeneral, true)};
        c.saveButton = kRestoreButton;
        c.boxes = {network ? kAskNetwork : kAskArea};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("a failed area fails the restore; the network one still closes", false,
                             100, [](HarnessDevice& d) { d.FailRestore(0x1); });
        c.edits = {SetCheck(kGeneral, true), SetCheck(kNetwork, true)};
        c.saveButton = kRestoreButton;
        c.progress = Steps(-1);
        c.boxes = {kAskNetwork, kRestoreFailure};
        c.check = Expects({"reset 0x00000001", "reset 0x00000010"}, {7});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("a failed network restore: failure, the window stays", false, 100,
                             [](HarnessDevice& d) { d.FailRestore(0x10); });
        c.edits = {SetCheck(kNetwork, true), SetCheck(kPtz, true)};
        c.saveButton = kRestoreButton;
        c.progress = Steps(-1);
        c.boxes = {kAskNetwork, kRestoreFailure};
        c.check = Expects({"reset 0x00000080", "reset 0x00000010"}, {});
        cases.push_back(c);
    }
    {
        PageCase c =
            Restore("a failed restore of everything: no CloseIE", false, 100,
                    [](HarnessDevice& d) { d.FailRestore(static_cast<int>(0x80000000u)); });
        c.edits = {ClickOn(kAll)};
        c.saveButton = kRestoreButton;
        c.progress = {"1,0", "2,50", "2,100", "3,-1"};
        c.boxes = {kAskNetwork, kRestoreFailure};
        c.check = Expects({"reset 0x80000000"}, {});
        cases.push_back(c);
    }
    const std::string file = folder + "/device.coi";
    {
        PageCase c = Restore("export into the folder, then import of the same file", false, 100,
                             [&prompter, file](HarnessDevice&) {
                                 std::remove(file.c_str());
                                 prompter.Answer(IDOK, file);  // save dialog
                                 prompter.Answer(IDOK);        // success box
                                 prompter.Answer(IDOK, file);  // open dialog
                             });
        c.edits = {ClickOn(kExportButton)};
        c.saveButton = kImportButton;
        c.boxes = {kFilePrompt, kDone, kFilePrompt, "|T349|0", kDone};
        c.check = Expects({"export 0", "import"}, {8});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("export outside the folder is refused", false, 100,
                             [&prompter, folder](HarnessDevice&) {
                                 prompter.Answer(IDOK, folder + "/../outside.coi");
                             });
        c.edits = {ClickOn(kExportButton)};
        c.boxes = {kFilePrompt, kFailed};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    {
        PageCase c = Restore("the save dialog cancelled: nothing", false, 100,
                             [&prompter](HarnessDevice&) { prompter.Answer(IDCANCEL); });
        c.edits = {ClickOn(kExportButton), ClickOn(kImportButton)};
        c.boxes = {kFilePrompt, kFilePrompt};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    struct BadFile {
        const char* name;
        std::string bytes;
        uint64_t size;  // the file's size (a sparse tail after the bytes)
    };
    const BadFile bad[] = {
        {"a wrong magic", "XCOI" + CoiHeader(16).substr(4), 16},
        {"a length that is not the file's", CoiHeader(40), 20},
        {"a file shorter than a header", "DCOI", 4},
        {"a file over 16 MiB", CoiHeader((16u << 20) + 17), (16u << 20) + 17},
    };
    for (const BadFile& b : bad) {
        const std::string path = folder + "/bad.coi";
        PageCase c = Restore(b.name, false, 100, [&prompter, path, b](HarnessDevice&) {
            ASSERT_TRUE(WriteBytes(path, b.bytes));
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(b.size)), 0);
            prompter.Answer(IDOK, path);
        });
        c.edits = {ClickOn(kImportButton)};
        c.boxes = {kFilePrompt, kFailed};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    {
        const std::string path = folder + "/good.coi";
        PageCase c = Restore("import answered no: nothing is sent", false, 100,
                             [&prompter, path](HarnessDevice&) {
                                 ASSERT_TRUE(WriteBytes(path, CoiHeader(16)));
                                 prompter.Answer(IDOK, path);
                                 prompter.Answer(IDNO);
                             });
        c.edits = {ClickOn(kImportButton)};
        c.boxes = {kFilePrompt, "|T349|0"};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    {
        const std::string path = folder + "/good.coi";
        PageCase c = Restore("an import the device refuses: failure, the window stays", false, 100,
                             [&prompter, path](HarnessDevice& d) {
                                 ASSERT_TRUE(WriteBytes(path, CoiHeader(16)));
                                 prompter.Answer(IDOK, path);
                                 d.RefuseImport();
                             });
        c.edits = {ClickOn(kImportButton)};
        c.boxes = {kFilePrompt, "|T349|0", kFailed};
        c.check = Expects({"import"}, {});
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
