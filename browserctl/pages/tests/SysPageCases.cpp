#include "browserctl/pages/tests/SysPageCases.h"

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
        PageCase c = DiskInfo("newer form: one SATA disk with one partition", true, 100,
                              [](HarnessDevice& d) {
                                  d.SeedRecord(80, -1,
                                               DiskInfoRecord({{0, 1, 512, 0x32, {{0, 900, 400, 0x22}}}}));
                              });
        c.shown = {
            ExpectCell(kList, 0, 1, "(T310)T810-1"),       ExpectCell(kList, 0, 2, "T314"),
            ExpectCell(kList, 0, 3, "512GB/1TB"),          ExpectCell(kList, 1, 1, "(T310)T810-1;T312-1"),
            ExpectCell(kList, 1, 2, "-"),                  ExpectCell(kList, 1, 3, "400GB/900GB"),
            ExpectEnabled(kList, true),                    ExpectEnabled(kRefresh, true),
            ExpectText(303, "T378"),                       ExpectText(kRefresh, "T410"),
        };
        c.progress = kShown;
        c.screenshot = "disk_info_page";
        cases.push_back(c);
    }
    {
        PageCase c = DiskInfo(
            "newer form: media, remote, faulty and sleeping disks, unknown units", true, 100,
            [](HarnessDevice& d) {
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
        PageCase c = DiskInfo("older form: two partitions of disk 0 with a total row", false, 100,
                              [](HarnessDevice& d) {
                                  d.SeedState(4, DiskStateRecord({{1000, 100, 1, 0, 0},
                                                                  {2000, 200, 0, 0, 1}}));
                              });
        c.shown = {
            ExpectCell(kList, 0, 1, "T1020"),           ExpectCell(kList, 0, 2, "-"),
            ExpectCell(kList, 0, 3, "300/3000MB"),      ExpectCell(kList, 1, 1, "T310T272-1;T312-1"),
            ExpectCell(kList, 1, 2, "T314"),            ExpectCell(kList, 1, 3, "100/1000MB"),
            ExpectCell(kList, 2, 1, "T310T272-1;T312-2"), ExpectCell(kList, 2, 2, "T313"),
            ExpectCell(kList, 2, 3, "200/2000MB"),      ExpectEnabled(kRefresh, true),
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

}  // namespace pagestest
