// The device's record store and its seeds: reads and writes by the size table's rules, seed
// lines (patterns, placeholders, profiles) and their errors, seeds from a device file, and
// the control-file lines of the SDK side.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tools/devsim/ConfigFile.h"
#include "tools/devsim/DiskControl.h"
#include "tools/devsim/RecordSeed.h"
#include "tools/devsim/RecordStore.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using devsim::RecordSeed;
using devsim::RecordStore;
using devsim::SeedBook;
using devsim::SeedContext;
using devsim::Space;

TEST(RecordStore, ReadsAndWritesByTheSizeTable) {
    RecordStore store(4);
    std::string out;
    struct Read {
        const char* name;
        Space space;
        uint32_t number;
        int32_t channel;
        RecordStore::Result result;
        size_t size;
    } reads[] = {
        {"table record, never written: zeros", Space::kConfig, 2, -1, RecordStore::kOk, 1852},
        {"record outside the table", Space::kConfig, 0x9001, 0, RecordStore::kNoRecord, 0},
        {"per channel, all channels", Space::kConfig, 3, -1, RecordStore::kOk, 4 * 372},
        {"per channel, one", Space::kConfig, 5, 2, RecordStore::kOk, 1184},
        {"per channel, beyond the device", Space::kConfig, 3, 4, RecordStore::kBadChannel, 0},
        {"a byte per channel", Space::kRecordState, 0, 0, RecordStore::kOk, 4},
        {"ability", Space::kAbility, 47, 0, RecordStore::kOk, 8328},
        {"state", Space::kState, 15, 0, RecordStore::kOk, 1004},
        {"log, empty until written", Space::kLog, 3, 0, RecordStore::kOk, 0},
        {"user table", Space::kUsers, 0, 0, RecordStore::kOk, 298480},
    };
    for (const auto& r : reads) {
        out = "untouched";
        EXPECT_EQ(store.read(r.space, r.number, r.channel, &out), r.result) << r.name;
        if (r.result == RecordStore::kOk) {
            EXPECT_EQ(out, std::string(r.size, '\0')) << r.name;
        }
    }
    struct Write {
        const char* name;
        uint32_t command;
        int32_t channel;
        size_t size;
        RecordStore::Result result;
    } writes[] = {
        {"exact size", 2, 0, 1852, RecordStore::kOk},
        {"one byte more", 2, 0, 1853, RecordStore::kWrongSize},
        {"one byte less", 2, 0, 1851, RecordStore::kWrongSize},
        {"at least: more is fine", 104, 0, 200, RecordStore::kOk},
        {"at least: less is not", 104, 0, 147, RecordStore::kWrongSize},
        {"camera record in the client's size", 231, 1, 28, RecordStore::kOk},
        {"disk operation, channel 0", 80, 0, 52, RecordStore::kOk},
        {"disk operation, channel 1 with 52", 80, 1, 52, RecordStore::kWrongSize},
        {"disk operation, channel 2", 80, 2, 36, RecordStore::kBadChannel},
        {"per channel, two records", 5, -1, 2 * 1184, RecordStore::kOk},
        {"per channel, five of four", 5, -1, 5 * 1184, RecordStore::kWrongSize},
        {"per channel, not whole", 5, -1, 1185, RecordStore::kWrongSize},
        {"outside the table", 0x9001, 3, 7, RecordStore::kOk},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(store.write(Space::kConfig, w.command, w.channel, std::string(w.size, 'w')),
                  w.result)
            << w.name;
    }
    EXPECT_EQ(store.read(Space::kConfig, 104, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(148, 'w'));  // the record's size kept
    EXPECT_EQ(store.read(Space::kConfig, 231, 1, &out), RecordStore::kOk);
    EXPECT_EQ(out.size(), 28u);
    EXPECT_EQ(store.read(Space::kConfig, 231, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(36, '\0'));
    EXPECT_EQ(store.read(Space::kConfig, 5, 1, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(1184, 'w'));
    EXPECT_EQ(store.read(Space::kConfig, 5, 2, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(1184, '\0'));
    // The general record is one record of the device, whatever the channel.
    EXPECT_EQ(store.write(Space::kConfig, 1, -1, std::string(212, 'g')), RecordStore::kOk);
    EXPECT_EQ(store.read(Space::kConfig, 1, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(212, 'g'));
    // A peer cannot grow the records outside the table without end.
    for (uint32_t i = 0; i < RecordStore::kMaxFreeRecords; ++i) {
        store.write(Space::kConfig, 0x100000 + i, 0, "x");
    }
    EXPECT_EQ(store.write(Space::kConfig, 0x200000, 0, "x"), RecordStore::kFull);
    EXPECT_EQ(store.write(Space::kConfig, 0x9001, 3, "again"), RecordStore::kOk);
    store.clear();
    EXPECT_EQ(store.write(Space::kConfig, 0x200000, 0, "x"), RecordStore::kOk);
}

// The compact alarm record: every command reads it whole, each write takes only its part.
TEST(RecordStore, CompactAlarmCommandsShareOneRecord) {
    RecordStore store(4);
    const size_t size = 134640;
    std::string out;
    ASSERT_EQ(store.read(Space::kConfig, 57, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(size, '\0'));
    struct Write {
        uint32_t command;
        size_t first, last;  // the part the device takes
    } writes[] = {
        {56, 81920, 106368}, {58 + 2, 130816 + 2 * 764, 130816 + 3 * 764}, {54, 0, 24448}};
    std::string held(size, '\0');
    for (const Write& w : writes) {
        std::string all(size, static_cast<char>(w.command));
        ASSERT_EQ(store.write(Space::kConfig, w.command, 3, all), RecordStore::kOk);
        held.replace(w.first, w.last - w.first, all, w.first, w.last - w.first);
        ASSERT_EQ(store.read(Space::kConfig, 62, -1, &out), RecordStore::kOk);
        EXPECT_EQ(out, held) << w.command;
    }
    EXPECT_EQ(store.write(Space::kConfig, 55, -1, std::string(size - 1, '\0')),
              RecordStore::kWrongSize);
    // The network inputs: their own array in place of the local one.
    ASSERT_EQ(store.write(Space::kConfig, 0x8036, -1, std::string(size, 'n')), RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kConfig, 0x8036, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out.substr(0, 24448), std::string(24448, 'n'));
    EXPECT_EQ(out.substr(24448), held.substr(24448));
    ASSERT_EQ(store.read(Space::kConfig, 54, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, held);
}

TEST(RecordSeed, LinesBuildRecords) {
    SeedContext ctx;
    ctx.device = 3;
    ctx.channels = 2;
    ctx.name = "cam 3";
    struct Case {
        const char* line;
        Space space;
        uint32_t number;
        int32_t channel;
        std::string bytes;  // expected record (empty with an error)
        const char* error;  // part of the error text
    } cases[] = {
        {"config 0x80000261 hex@0=0102 u32@4=7", Space::kConfig, 0x80000261, -1,
         std::string("\x01\x02\0\0\x07\0\0\0", 8), nullptr},
        {"config 3 ch=all u8@240={ch1}", Space::kConfig, 3, 1,
         std::string(240, '\0') + "\x02" + std::string(131, '\0'), nullptr},
        {"config 9 u32@0+4x3={i1} fill=0xFF size=16", Space::kConfig, 9, -1,
         std::string("\1\0\0\0\2\0\0\0\3\0\0\0\xFF\xFF\xFF\xFF", 16), nullptr},
        {"config 9 size=4 text@0=abcdef", Space::kConfig, 9, -1, "abcd", nullptr},
        {"encode-info 0 size=8x{channels} text@0+8x{channels}=\"C {i1}\"", Space::kEncodeInfo, 0,
         -1, std::string("C 1\0\0\0\0\0C 2\0\0\0\0\0", 16), nullptr},
        {"log 2 ch=0 text@0=\"{name} d{dev}\"", Space::kLog, 2, 0, std::string("cam 3 d3\0", 9),
         nullptr},
        {"ability 41 i32@0=-2", Space::kAbility, 41, 0,
         std::string("\xFE\xFF\xFF\xFF", 4) + std::string(20, '\0'), nullptr},
        {"config 1 size=100", Space::kConfig, 1, -1, "", "has 212 bytes"},
        {"config 1 u8@181=300", Space::kConfig, 1, -1, "", "bad u8 value"},
        {"config 1 u32@210=1", Space::kConfig, 1, -1, "", "beyond the record"},
        {"config 1 q8@1=1", Space::kConfig, 1, -1, "", "unknown field type"},
        {"config 9 hex@0=0g", Space::kConfig, 9, -1, "", "bad hex"},
        {"config 9 ch=40", Space::kConfig, 9, -1, "", "bad channel"},
        {"config 9 u32@0+4=1", Space::kConfig, 9, -1, "", "STRIDExCOUNT"},
        {"nosuch 1", Space::kConfig, 0, -1, "", "expected SPACE"},
        {"user-lock 0", Space::kConfig, 0, -1, "", "expected SPACE"},
        {"config", Space::kConfig, 0, -1, "", "expected SPACE"},
    };
    for (const auto& c : cases) {
        RecordSeed seed;
        std::string error;
        const bool ok = RecordSeed::parse(c.line, &seed, &error);
        if (c.error) {
            EXPECT_FALSE(ok) << c.line;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
            continue;
        }
        ASSERT_TRUE(ok) << c.line << ": " << error;
        RecordStore store(ctx.channels);
        ASSERT_TRUE(seed.apply(ctx, store, &error)) << c.line << ": " << error;
        std::string out;
        ASSERT_EQ(store.read(c.space, c.number, c.channel, &out), RecordStore::kOk) << c.line;
        EXPECT_EQ(out, c.bytes) << c.line;
    }
}

TEST(RecordSeed, ProfilesOfADeviceFile) {
    SeedBook book;
    std::string error;
    for (const char* line :
         {"record config 9 text@0=common", "profile nvr", "record config 9 text@0=nvr",
          "record config 10 u8@0=5", "profile cam", "record config 11 u8@0=6"}) {
        ASSERT_TRUE(book.addLine(line, &error)) << line << ": " << error;
    }
    EXPECT_FALSE(book.addLine("profile a,b", &error));
    EXPECT_FALSE(book.addLine("record bogus 1", &error));
    EXPECT_TRUE(SeedBook::isSeedLine("  profile x"));
    EXPECT_FALSE(SeedBook::isSeedLine("id0=1 profile=x"));
    EXPECT_EQ(book.seedsFor({}).size(), 1u);
    const auto seeds = book.seedsFor({"nvr"});
    ASSERT_EQ(seeds.size(), 3u);
    RecordStore store;
    for (const auto& s : seeds) {
        ASSERT_TRUE(s.apply(SeedContext(), store, &error));
    }
    std::string out;
    store.read(Space::kConfig, 9, -1, &out);
    EXPECT_EQ(out, std::string("nvr\0", 4));  // the profile's line comes after the common one
}

TEST(RecordSeed, DeviceFileSeedsAndResets) {
    orlextest::TempDir tmp("devsim-seeds");
    devsim::SimOptions o = devsim_test::loopbackOptions(1);
    o.upgradeDir = tmp.file("up");
    o.devicesFile = tmp.file("devices");
    o.recordsFile = tmp.file("records");
    ASSERT_TRUE(orlextest::writeFile(o.recordsFile, "record ability 702 u8@0=1\n"));
    ASSERT_TRUE(orlextest::writeFile(o.devicesFile,
                                     "channels=2 profile=nvr locked=ann,bob\n"
                                     "profile nvr\n"
                                     "record config 112 ch=all u8@136={ch1}  # second view\n"
                                     "channels=1\n"));
    {
        devsim::Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        auto& dev = sim.device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        std::string out;
        ASSERT_EQ(dev.store.read(Space::kConfig, 112, 1, &out), RecordStore::kOk);
        EXPECT_EQ(out[136], 2);
        ASSERT_EQ(dev.store.read(Space::kAbility, 702, 0, &out), RecordStore::kOk);
        EXPECT_EQ(out[0], 1);
        ASSERT_EQ(dev.store.read(Space::kConfig, 1, 0, &out), RecordStore::kOk);
        EXPECT_EQ(out[181], 2);  // the channel count of the general record
        EXPECT_EQ(dev.lockedOut.count("bob"), 1u);
        // A full reset puts the device file's records back.
        dev.store.write(Space::kConfig, 112, 1, std::string(224, 'x'));
        dev.lockedOut.clear();
        dev.seedRecords();
        dev.store.read(Space::kConfig, 112, 1, &out);
        EXPECT_EQ(out[136], 2);
        EXPECT_EQ(dev.lockedOut.size(), 2u);
        auto& other = sim.device(1);
        EXPECT_FALSE(other.store.has(Space::kConfig, 112, 0));
    }
    ASSERT_TRUE(orlextest::writeFile(o.devicesFile, "profile=nosuch\n"));
    devsim::Simulator sim(o);
    std::string error;
    EXPECT_FALSE(sim.start(&error));
    EXPECT_NE(error.find("no profile nosuch"), std::string::npos) << error;
}

TEST(ControlFile, SdkLinesAreChecked) {
    devsim::Simulator sim(devsim_test::loopbackOptions(1));
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"alarm 0 0x2101 0xFFFF", true},
        {"alarm 0 0x211D 1", true},
        {"alarm 0 0x2100 1", false},
        {"alarm 0 0x211E 1", false},
        {"alarm 0 0x2102", false},
        {"alarm x 0x2102 1", false},
        {"malformed 0 0x2102 0", true},
        {"malformed 0 0x2102 70000", false},
        {"offline 0 100", true},
        {"offline 0", false},
        {"offline 0 -5", false},
        {"analysis 0 1 2 3 4", true},
        {"analysis 0 1 2 3", false},
        {"record 0 config 1 u8@181=2", true},
        {"record 0 config 1 size=5", false},
        {"disconnect 0", true},
        {"bogus 1", false},
        {"fault dup", true},
    };
    for (const auto& c : cases) {
        size_t executed = 0;
        std::string error;
        EXPECT_EQ(sim.applyControl(c.line, &executed, &error), c.ok) << c.line << ": " << error;
    }
}

// The configuration file: an export imports into another store as it was; damaged files
// change nothing.
TEST(ConfigFile, ExportThenImportRestoresTheRecords) {
    RecordStore from(2);
    ASSERT_EQ(from.write(Space::kConfig, 10, -1, std::string(20, '\x07')), RecordStore::kOk);
    ASSERT_EQ(from.put(Space::kConfig, 0x9001, 0, "free"), RecordStore::kOk);
    ASSERT_EQ(from.put(Space::kEncodeInfo, 0, -1, std::string(64, 'n')), RecordStore::kOk);
    const std::string file = devsim::exportConfigFile(from);
    ASSERT_EQ(file.compare(0, 4, "DCOI"), 0);

    RecordStore to(2);
    std::string error;
    ASSERT_TRUE(devsim::importConfigFile(file, to, &error)) << error;
    std::string out;
    ASSERT_EQ(to.read(Space::kConfig, 10, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(20, '\x07'));
    ASSERT_EQ(to.read(Space::kConfig, 0x9001, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, "free");

    struct Bad {
        const char* name;
        std::string file;
    };
    std::string wrongSize = file;
    wrongSize[16 + 12] = 19;  // the first record (command 10) claims 19 bytes
    const Bad bad[] = {
        {"empty", ""},
        {"wrong magic", "XCOI" + file.substr(4)},
        {"cut", file.substr(0, file.size() - 1)},
        {"one byte more", file + "x"},
        {"a record of the wrong size", wrongSize},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        RecordStore untouched(2);
        EXPECT_FALSE(devsim::importConfigFile(b.file, untouched, &error));
        EXPECT_EQ(untouched.size(), 0u);
    }
}

TEST(ConfigFile, AreasRestoreTheirSeededRecords) {
    orlextest::TempDir dir;
    const std::string list = dir.path() + "/devices.txt";
    ASSERT_TRUE(orlextest::writeFile(
        list, "record config 10 u8@4=1\nrecord config 2 u8@0=5\nchannels=2\n"));
    devsim::SimOptions o = devsim_test::loopbackOptions(1);
    o.devicesFile = list;
    devsim::Simulator sim(o);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    devsim::SimDevice& dev = sim.device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    ASSERT_EQ(dev.store.write(Space::kConfig, 10, -1, std::string(20, '\x09')), RecordStore::kOk);
    ASSERT_EQ(dev.store.write(Space::kConfig, 2, -1, std::string(1852, '\x09')), RecordStore::kOk);
    dev.restoreAreas(0x1);  // general: the maintenance plan comes back, the network stays
    std::string out;
    ASSERT_EQ(dev.store.read(Space::kConfig, 10, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[5], 0);
    ASSERT_EQ(dev.store.read(Space::kConfig, 2, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out[0], 9);
    dev.restoreAreas(0x10);
    ASSERT_EQ(dev.store.read(Space::kConfig, 2, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 0);
}

// The disk control record acts on the stored disk information.
TEST(DiskControl, OperationsChangeTheDiskInformation) {
    RecordStore store(1);
    std::string info(2376, '\0');
    info[4] = 1;
    info[8 + 0] = 0;     // disk 0
    info[8 + 4] = 1;     // faulty
    info[8 + 5] = 0x1F;  // repartition in every unit
    info[8 + 6] = 4;
    info[8 + 8] = 100;  // total 100 GB
    info[8 + 12] = 40;  // free 40 GB
    info[8 + 16] = 0x22;
    ASSERT_EQ(store.put(Space::kConfig, 80, -1, info), RecordStore::kOk);
    auto control = [](uint8_t disk, uint8_t action, std::string more = {}) {
        std::string r(52, '\0');
        r[0] = 52;
        r[4] = static_cast<char>(disk);
        r[5] = static_cast<char>(action);
        for (size_t i = 0; i < more.size(); ++i) {
            r[8 + i] = more[i];
        }
        return r;
    };
    using devsim::DiskControlResult;
    EXPECT_EQ(devsim::applyDiskControl(control(0, 1), store), DiskControlResult::kDone);
    EXPECT_EQ(devsim::applyDiskControl(control(0, 3), store), DiskControlResult::kDone);
    EXPECT_EQ(devsim::applyDiskControl(control(0, 4), store), DiskControlResult::kDone);
    EXPECT_EQ(devsim::applyDiskControl(control(5, 1), store), DiskControlResult::kDone);
    std::string out;
    ASSERT_EQ(store.read(Space::kConfig, 80, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out[8 + 17], 1);    // read-only
    EXPECT_EQ(out[8 + 12], 100);  // cleared: all free
    EXPECT_EQ(out[8 + 4], 0);     // recovered
    // Two partitions of 70 and 30 percent.
    std::string parts = {0, 0, 2, 0, 0, 0, 0, 0, 70, 0, 0, 0, 30, 0, 0, 0};
    EXPECT_EQ(devsim::applyDiskControl(control(0, 5, parts), store), DiskControlResult::kRestart);
    ASSERT_EQ(store.read(Space::kConfig, 80, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out[8 + 20], 1);
    EXPECT_EQ(out[8 + 20 + 4], 70);
    EXPECT_EQ(out[8 + 36 + 4], 30);
    EXPECT_EQ(out[8 + 52], 0);  // no third partition
    parts[8] = 80;              // 80 + 30 percent
    EXPECT_EQ(devsim::applyDiskControl(control(0, 5, parts), store), DiskControlResult::kRefused);
}

// The older devices' record sets the work mode of one disk-state entry.
TEST(DiskControl, StateRecordsSetTheWorkModes) {
    RecordStore store(1);
    auto control = [](uint32_t size, uint32_t entry, uint32_t action) {
        std::string r(12, '\0');
        ORLEX::Bytes::storeLE32(&r[0], size);
        ORLEX::Bytes::storeLE32(&r[4], entry);
        ORLEX::Bytes::storeLE32(&r[8], action);
        return r;
    };
    struct Row {
        uint32_t size, entry, action;
        bool taken;
        uint32_t mode;  // of the entry afterwards
    };
    const Row rows[] = {
        {12, 3, 2, true, 1},    // read-only
        {12, 3, 3, true, 2},    // redundant
        {12, 3, 0, true, 2},    // clear data: the mode stays
        {12, 3, 4, true, 2},    // recover errors: the mode stays
        {12, 3, 1, true, 0},    // read-write
        {12, 31, 2, true, 1},   // the last entry
        {12, 32, 2, false, 0},  // beyond the modes
        {12, 3, 5, false, 0},   // unknown action
        {16, 3, 2, false, 0},   // another size
    };
    for (const Row& row : rows) {
        EXPECT_EQ(devsim::applyDiskStateControl(control(row.size, row.entry, row.action), store),
                  row.taken)
            << row.entry << " " << row.action;
        std::string modes;
        ASSERT_EQ(store.read(Space::kDiskState, 0, 0, &modes), RecordStore::kOk);
        if (row.taken) {
            EXPECT_EQ(ORLEX::Bytes::loadLE32(&modes[4 * row.entry]), row.mode) << row.entry;
        }
    }
    EXPECT_FALSE(devsim::applyDiskStateControl(std::string(8, '\0'), store));
}

}  // namespace

TEST(RecordStore, SerialPortEntriesAreWrittenOneAtATime) {
    RecordStore store(4);
    auto entry = [](uint32_t port, char fill) {
        std::string e(40, fill);
        e[0] = static_cast<char>(port);
        e[1] = e[2] = e[3] = 0;
        return e;
    };
    const uint32_t list = RecordStore::kSerialPortList;
    ASSERT_EQ(store.write(Space::kConfig, list, -1, entry(1, 'a') + entry(2, 'b')),
              RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, list, -1, entry(2, 'z')),
              RecordStore::kOk);  // replaces port 2
    ASSERT_EQ(store.write(Space::kConfig, list, -1, entry(3, 'c')),
              RecordStore::kOk);  // a new port
    std::string out;
    ASSERT_EQ(store.read(Space::kConfig, list, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, entry(1, 'a') + entry(2, 'z') + entry(3, 'c'));
    ASSERT_EQ(store.write(Space::kConfig, list, -1, std::string(80, 'q')), RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kConfig, list, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(80, 'q'));  // a whole list replaces the list
}

// The privacy masks: one 32-byte entry per write, placed by its number (byte 1,
// from 1) when its action (byte 0) is 2, cleared when it is 3; anything else is refused
// and leaves the table as it was.
TEST(RecordStore, MaskEntriesAreAddedAndDeletedOneAtATime) {
    RecordStore store(4);
    constexpr uint32_t masks = 0x8000025c;
    auto entry = [](uint8_t action, uint8_t number, char fill) {
        std::string e(32, fill);
        e[0] = static_cast<char>(action);
        e[1] = static_cast<char>(number);
        return e;
    };
    std::string out;
    ASSERT_EQ(store.read(Space::kConfig, masks, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string(768, '\0'));
    ASSERT_EQ(store.write(Space::kConfig, masks, 0, entry(2, 5, 'e')), RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, masks, 0, entry(2, 24, 'x')), RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, masks, 0, entry(2, 1, 'a')), RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, masks, 0, entry(3, 1, 'q')), RecordStore::kOk);
    const std::string expected = std::string(4 * 32, '\0') + entry(2, 5, 'e') +
                                 std::string(18 * 32, '\0') + entry(2, 24, 'x');
    ASSERT_EQ(store.read(Space::kConfig, masks, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, expected);
    struct Refused {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"number 0", entry(2, 0, 'r')},
        {"number 25", entry(2, 25, 'r')},
        {"action 1", entry(1, 3, 'r')},
        {"action 0", entry(0, 3, 'r')},
        {"31 bytes", entry(2, 3, 'r').substr(0, 31)},
        {"the whole table", std::string(768, 'r')},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(store.write(Space::kConfig, masks, 0, r.bytes), RecordStore::kWrongSize)
            << r.name;
    }
    ASSERT_EQ(store.read(Space::kConfig, masks, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, expected) << "channel 0 and -1 are one table, untouched by the refusals";
}

namespace {

std::string Le32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

// A 264-byte sensor set with its id and one more marked byte.
std::string SensorSet(int32_t id, char mark) {
    std::string s = Le32(id) + std::string(260, '\0');
    s[20] = mark;
    return s;
}

}  // namespace

TEST(RecordStore, SensorSetsAreAddedReplacedAndDeletedById) {
    RecordStore store(4);
    std::string out;
    ASSERT_EQ(store.put(Space::kConfig, 0x30661, -1, SensorSet(0, 'a') + SensorSet(3, 'b')),
              RecordStore::kOk);
    EXPECT_EQ(store.write(Space::kConfig, 0x40661, -1, SensorSet(2, 'c')), RecordStore::kOk);
    EXPECT_NE(store.write(Space::kConfig, 0x40661, -1, SensorSet(3, 'x')), RecordStore::kOk);
    EXPECT_NE(store.write(Space::kConfig, 0x40661, -1, SensorSet(32, 'x')), RecordStore::kOk);
    EXPECT_EQ(store.write(Space::kConfig, 0x30661, -1, SensorSet(3, 'B')), RecordStore::kOk);
    EXPECT_NE(store.write(Space::kConfig, 0x30661, -1, SensorSet(7, 'x')), RecordStore::kOk);
    EXPECT_NE(store.write(Space::kConfig, 0x30661, -1, "short"), RecordStore::kOk);
    EXPECT_EQ(store.write(Space::kConfig, 0x50661, -1, SensorSet(0, '\0')), RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kConfig, 0x30661, -1, &out), RecordStore::kOk);
    EXPECT_EQ(out, SensorSet(3, 'B') + SensorSet(2, 'c'));

    // The readings move between reads, the rest of each entry stays.
    ASSERT_EQ(store.put(Space::kConfig, 0x70661, -1, Le32(8000) + std::string(32, 'r')),
              RecordStore::kOk);
    std::string first;
    std::string second;
    ASSERT_EQ(store.read(Space::kConfig, 0x70661, -1, &first), RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kConfig, 0x70661, -1, &second), RecordStore::kOk);
    EXPECT_EQ(first.substr(0, 4), Le32(8000));
    EXPECT_EQ(second.substr(0, 4), Le32(8010));
    EXPECT_EQ(second.substr(4), std::string(32, 'r'));
}

TEST(RecordStore, AlarmOutputStatesFollowTheModes) {
    RecordStore store(4);
    std::string out;
    EXPECT_EQ(store.read(Space::kAlarmIO, 2, 0, &out), RecordStore::kNoRecord);
    std::string modes(3 * 32, '\x11');
    modes[0] = 1;  // output 1 always on
    modes[1] = 0;
    modes[32] = 2;
    modes[33] = 0;
    modes[64] = 0;
    modes[65] = 0;
    ASSERT_EQ(store.write(Space::kAlarmIO, 7, 0, modes), RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kAlarmIO, 2, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string("\0\0\1\0\0\0\0\0\0\0\0\0", 12));
    // A seeded state forces output 3 and sets the answer's length (here short).
    ASSERT_EQ(store.put(Space::kAlarmIO, 2, -1, std::string("\0\0\0\0\0\0\0\0", 8)),
              RecordStore::kOk);
    ASSERT_EQ(store.read(Space::kAlarmIO, 2, 0, &out), RecordStore::kOk);
    EXPECT_EQ(out, std::string("\0\0\1\0\0\0\0\0", 8));
}
