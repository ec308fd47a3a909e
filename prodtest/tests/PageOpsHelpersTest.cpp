// The device operations', audio tests' and Wi-Fi test's helpers as tables:
// the storage record's text, the search-channel records, QelAudioCfg.ini,
// iperf's output lines, and the English texts these parts read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "prodtest/AudioTestConfig.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/IperfOutput.h"
#include "prodtest/TextConvert.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using namespace QCHELPER;

// A storage record with the entry count and (capacity, unit) entries.
std::vector<uint8_t> StorageRecord(uint32_t count,
                                   const std::vector<std::pair<uint32_t, int>>& disks) {
    std::vector<uint8_t> r(kStorageRecordSize, 0);
    ORLEX::Bytes::storeLE32(r.data(), static_cast<uint32_t>(r.size()));
    ORLEX::Bytes::storeLE32(r.data() + 4, count);
    for (std::size_t i = 0; i < disks.size() && i < kStorageEntries; ++i) {
        uint8_t* entry = r.data() + kStorageEntryOffset + i * kStorageEntrySize;
        ORLEX::Bytes::storeLE32(entry + 8, disks[i].first);
        entry[16] = static_cast<uint8_t>(disks[i].second << 4 | 0x05);  // low bits are no unit
    }
    return r;
}

TEST(StorageText, SumsTheEntriesTheRecordHolds) {
    std::vector<std::pair<uint32_t, int>> seventeen(16, {1, 1});
    struct Case {
        const char* name;
        uint32_t count;
        std::vector<std::pair<uint32_t, int>> disks;
        const char* text;
    };
    const Case cases[] = {
        {"one disk", 1, {{29, 2}}, "29GB"},
        {"two disks", 2, {{16, 2}, {32, 2}}, "48GBGB"},
        {"no disk", 0, {{16, 2}}, "0"},
        {"units", 5, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 9}}, "5KBMBGBTB"},
        // The Part's 32-bit sum printed this negative; 64 bits keep it.
        {"past 2^31", 2, {{0x80000000u, 1}, {0x80000000u, 1}}, "4294967296MBMB"},
        {"all four billion", 16, std::vector<std::pair<uint32_t, int>>(16, {0xFFFFFFFFu, 3}),
         "68719476720TBTBTBTBTBTBTBTBTBTBTBTBTBTBTBTB"},
        // A count beyond the sixteen entries reads the sixteen.
        {"17 entries", 17, seventeen, "16MBMBMBMBMBMBMBMBMBMBMBMBMBMBMBMB"},
        // (Empty entries have unit 0: "KB".)
        {"huge count", 0xFFFFFFFFu, {{7, 2}}, "7GBKBKBKBKBKBKBKBKBKBKBKBKBKBKBKB"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> r = StorageRecord(c.count, c.disks);
        EXPECT_EQ(StorageText(r.data(), r.size()), c.text) << c.name;
    }
    // A short record: only the entries it holds, never past its end.
    std::vector<uint8_t> r = StorageRecord(16, {{3, 2}, {4, 2}});
    EXPECT_EQ(StorageText(r.data(), kStorageEntryOffset + kStorageEntrySize + 10), "3GB");
    EXPECT_EQ(StorageText(r.data(), 6), "0");
}

TEST(DeviceRecords, FieldsAreCutAtTheirWidthWithoutSplittingACharacter) {
    struct Case {
        const char* name;
        std::size_t width;
        std::string text;
        std::string bytes;  // the field, its zero padding included
    };
    const Case cases[] = {
        {"short", 6, "abc", std::string("abc\0\0\0", 6)},
        {"exact: no terminator", 3, "abc", "abc"},
        {"cut", 3, "abcdef", "abc"},
        // "设备" is four GBK bytes: the second character does not fit in three.
        {"wide character", 3, "设备", std::string("\xC9\xE8\0", 3)},
        {"wide exact", 4, "设备", "\xC9\xE8\xB1\xB8"},
        {"empty", 2, "", std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        std::string field(c.width, 'x');
        PutAnsiField(&field[0], c.width, c.text);
        EXPECT_EQ(field, c.bytes) << c.name;
    }
}

TEST(DeviceRecords, FactoryRebootAndKeyRecords) {
    QELSDK::QELDEVPAYLOAD device;
    std::memset(&device, 0x5A, sizeof device);
    FactoryFields f;
    f.mac = "02-00-00-00-00-0B";
    f.model = "M1";
    f.deviceNumber = "QEL-IPC-020000000000";
    f.deviceName = std::string(30, 'n');  // cut to 24 bytes, no terminator
    f.manufacturer = "maker";
    f.uuid = "UUID-B";
    f.cmei = "CMEI0000000B";
    QELSDK::QELDEVPAYLOAD r = FactoryInfoRecord(f, device);
    const auto* b = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(FieldBytes(r.mac, sizeof r.mac), f.mac);
    EXPECT_EQ(std::string(r.devName, sizeof r.devName), std::string(24, 'n'));
    EXPECT_EQ(FieldBytes(r.model, sizeof r.model), "M1");
    EXPECT_EQ(r.model[2], 0);
    EXPECT_EQ(FieldBytes(r.cmei, sizeof r.cmei), f.cmei);
    // Bytes 196..221 are the device's own; everything else outside the fields is zero.
    for (std::size_t i = 196; i < 222; ++i) {
        EXPECT_EQ(b[i], 0x5A) << i;
    }
    EXPECT_EQ(r.port, 0u);
    EXPECT_EQ(b[278], 0);
    EXPECT_EQ(r.ip[0], 0);

    QELSDK::QELDEVPAYLOAD reboot = RebootRecord(device);
    const auto* rb = reinterpret_cast<const uint8_t*>(&reboot);
    for (std::size_t i = 0; i < sizeof reboot; ++i) {
        EXPECT_EQ(rb[i], i >= 8 && i < 112 ? 0x5A : 0) << i;
    }

    // A key that fills 76 bytes goes without terminator and reads back whole.
    std::string key(80, 'K');
    DeviceKeyBuffer k = MakeDeviceKeyBuffer(key);
    EXPECT_EQ(std::string(k.bytes, sizeof k.bytes), std::string(76, 'K'));
    EXPECT_EQ(DeviceKeyText(k), std::string(76, 'K'));
    EXPECT_EQ(DeviceKeyText(MakeDeviceKeyBuffer("KEY-000001")), "KEY-000001");
}

class AudioConfigTest : public ::testing::Test {
protected:
    // Loads a QelAudioCfg.ini of text (none for nullptr) from a program folder.
    AudioTestConfig* Load(const char* text, bool broadcastFile = false) {
        m_dir = std::make_unique<orlextest::TempDir>("audiocfg");
        if (text) {
            orlextest::writeFile(m_dir->file("QelAudioCfg.ini"), std::string(text));
        }
        if (broadcastFile) {
            std::string bytes(1000, '\0');
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                bytes[i] = static_cast<char>(i % 251);
            }
            orlextest::writeFile(m_dir->file("Broadcast.ulaw"), bytes);
        }
        AudioTestConfig* config = AudioTestConfig::Instance();
        config->Load(m_dir->path() + "/");
        return config;
    }
    void TearDown() override { AudioTestConfig::Instance()->Load("/nonexistent/"); }

    std::unique_ptr<orlextest::TempDir> m_dir;
};

TEST_F(AudioConfigTest, DeviceTypesAndFormats) {
    const char* file =
        "[default]\naudio=G711A:16000:16:2\n"
        "[configuration]\nTYPE= CAM1|CAM2;DOOR;IPC;THREE;AAC-CAM;BAD ;LATE;ODD\n"
        "[CAM1|CAM2]\ndevice=G711A:8000:16:1\n"
        "[DOOR]\nregex=DOOR.*\n"
        "[IPC]\ndevice=G711U:8000:16:1\n"
        "[THREE]\ndevice=G711U:8000:16\n"
        "[AAC-CAM]\nregex=HW[0-9]+\\.AAC\ndevice=AAC:44100:16:2\n"
        "[BAD ]\nregex=([unclosed\ndevice=PCM:8000:16:1\n"
        "[LATE]\nregex=CAM1\ndevice=PCM:8000:8:1\n"
        "[ODD]\ndevice=OPUS:48000:16:1\n";
    AudioTestConfig* config = Load(file);
    ASSERT_TRUE(config->DefaultFormat());
    EXPECT_EQ(config->DefaultFormat()->name, "G711A");
    EXPECT_EQ(config->DefaultFormat()->sampleRate, 16000u);
    EXPECT_EQ(config->DefaultFormat()->channels, 2);
    struct Case {
        const char* type;
        const char* format;  // nullptr: none
        uint32_t rate;
    };
    const Case cases[] = {
        // CAM1 and CAM2 share one configuration; DOOR has no device value.
        {"CAM1-X", "G711A", 8000},
        {"CAM2-Y", "G711A", 8000},
        {"DOOR-1", nullptr, 0},
        // No regex matches: the part before the first "-".
        {"IPC-X100", "G711U", 8000},
        {"IPC", nullptr, 0},
        // Three pieces register nothing.
        {"THREE-1", nullptr, 0},
        // A whole-text regex match wins; code "AAC" travels as 3.
        {"HW2.AAC", "AAC", 44100},
        {"xHW2.AAC", nullptr, 0},
        // A broken regex skips its section (no crash, nothing registered).
        {"BAD -1", nullptr, 0},
        // A regex match comes before the name rule: "CAM1" is LATE's.
        {"CAM1", "PCM", 8000},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        auto found = config->FindDeviceType(c.type);
        if (!c.format) {
            EXPECT_FALSE(found) << c.type;
            continue;
        }
        ASSERT_TRUE(found) << c.type;
        EXPECT_EQ(found->format.name, c.format) << c.type;
        EXPECT_EQ(found->format.sampleRate, c.rate) << c.type;
    }
    EXPECT_EQ(config->FindDeviceType("CAM1-X"), config->FindDeviceType("CAM2-Y"));

    // The talk record: 0, format code, channels, bits, rate.
    struct Talk {
        const char* type;
        int selection;  // of the format box
        std::vector<uint32_t> record;
    };
    const Talk talks[] = {
        {"HW2.AAC", 1, {0, 3, 2, 16, 44100}},      // "AAC" is code 3 (the box has three entries)
        {"IPC-X100", 1, {0, 2, 1, 16, 8000}},      // the type's G711U
        {"ODD-7", 1, {0, 1, 1, 16, 48000}},        // another name: the box's code
        {"unknown", 2, {0, 2, 2, 16, 16000}},      // the default format
    };
    for (const Talk& t : talks) {
        TalkRecord record = MakeTalkRecord(*config, t.type, t.selection);
        EXPECT_EQ(std::vector<uint32_t>(record.fields, record.fields + 5), t.record) << t.type;
    }
}

TEST_F(AudioConfigTest, NoFileGivesTheDefaults) {
    AudioTestConfig* config = Load(nullptr);
    auto format = config->DefaultFormat();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->name, "");
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_EQ(format->sampleRate, 8000u);
    ASSERT_TRUE(config->Broadcast());
    EXPECT_EQ(config->Broadcast()->path, m_dir->path() + "/Broadcast.ulaw");
    EXPECT_FALSE(config->OpenBroadcastFile());  // no such file: the broadcast does nothing
    EXPECT_FALSE(config->FindDeviceType("IPC-1"));
}

TEST_F(AudioConfigTest, BroadcastFileIsReadInBlocksAndStartsAgain) {
    AudioTestConfig* config = Load("[broadcast]\nformat=G711U:8000:8:1\n", true);
    EXPECT_EQ(config->Broadcast()->format.name, "G711U");
    EXPECT_FALSE(config->IsBroadcastOpen());
    char block[480];
    EXPECT_EQ(config->ReadBroadcastChunk(block, sizeof block), 0);  // not open
    ASSERT_TRUE(config->OpenBroadcastFile());
    EXPECT_TRUE(config->IsBroadcastOpen());
    // 1000 bytes: blocks at 0 and 480, the 40-byte tail dropped, then from the start.
    const int expected[] = {1, 1, 0, 1};
    const int firstByte[] = {0, 480 % 251, -1, 0};
    for (int i = 0; i < 4; ++i) {
        std::memset(block, 0x7F, sizeof block);
        EXPECT_EQ(config->ReadBroadcastChunk(block, sizeof block), expected[i]) << i;
        if (firstByte[i] >= 0) {
            EXPECT_EQ(static_cast<unsigned char>(block[0]), firstByte[i]) << i;
        }
    }
    EXPECT_EQ(config->ReadBroadcastChunk(nullptr, 480), 0);
    EXPECT_EQ(config->ReadBroadcastChunk(block, 0), 0);
    // Opening again rewinds the open file.
    ASSERT_TRUE(config->OpenBroadcastFile());
    ASSERT_EQ(config->ReadBroadcastChunk(block, sizeof block), 1);
    EXPECT_EQ(block[0], 0);
    config->CloseBroadcastFile();
    EXPECT_FALSE(config->IsBroadcastOpen());
}

TEST(AudioConfigText, SplitAndFormats) {
    struct Split {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Split splits[] = {
        {"CAM1|CAM2", "|", {"CAM1", "CAM2"}},
        {";;a;;b;", ";", {"a", "b"}},
        {" a ; b", ";", {" a ", " b"}},
        {"", ";", {}},
        {"abc", ";", {"abc"}},
    };
    for (const Split& s : splits) {
        std::vector<std::string> out;
        EXPECT_EQ(SplitText(s.text, s.separator, out), !s.pieces.empty()) << s.text;
        EXPECT_EQ(out, s.pieces) << s.text;
    }
    struct Format {
        const char* text;
        bool ok;
        uint32_t rate;
        uint16_t bits;
        uint16_t channels;
    };
    const Format formats[] = {
        {"G711A:8000:16:1", true, 8000, 16, 1},
        {"AAC:44100:16:2", true, 44100, 16, 2},
        {"G711U:8000:16", false, 0, 0, 0},
        {"G711U:8000:16:1:9", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Format& f : formats) {
        tagAudioWaveFormat format;
        EXPECT_EQ(ParseAudioFormat(f.text, format), f.ok) << f.text;
        if (f.ok) {
            EXPECT_EQ(format.sampleRate, f.rate) << f.text;
            EXPECT_EQ(format.bitsPerSample, f.bits) << f.text;
            EXPECT_EQ(format.channels, f.channels) << f.text;
        }
    }
}

TEST(IperfOutput, LinesAreCountedOnceHoweverTheReadsFall) {
    const std::string report = "[  1] 0.0000-1.0000 sec  1.25 MBytes  10.5 Mbits/sec\n";
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::size_t lines;
    };
    const Case cases[] = {
        {"two reports in one read", {report + report}, 2},
        {"one report over two reads", {report.substr(0, 20), report.substr(20)}, 1},
        {"byte by byte", {}, 1},
        {"crlf", {"a\r\nb\r\n"}, 2},
        {"no end yet", {"[  1] 0.0000-1."}, 0},
    };
    for (const Case& c : cases) {
        CLineSplitter splitter;
        std::vector<std::string> lines;
        std::vector<std::string> reads = c.reads;
        if (reads.empty()) {
            for (char ch : report) {
                reads.push_back(std::string(1, ch));
            }
        }
        for (const std::string& r : reads) {
            splitter.Add(r.data(), r.size(), lines);
        }
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        for (const std::string& l : lines) {
            EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << c.name;
        }
    }
    // A line that never ends comes out in bounded pieces; the rest at the end.
    CLineSplitter splitter;
    std::vector<std::string> lines;
    std::string endless(CLineSplitter::kMaxLine * 2 + 5, 'x');
    splitter.Add(endless.data(), endless.size(), lines);
    EXPECT_EQ(lines.size(), 2u);
    std::string rest;
    EXPECT_TRUE(splitter.Flush(rest));
    EXPECT_EQ(rest.size(), 5u);
    EXPECT_FALSE(splitter.Flush(rest));
}

TEST(IperfOutput, OnlyTheDevicesConnectionMeasuresIt) {
    CIperfConnections connections("10.99.0.10");
    struct Case {
        const char* line;
        IperfLine kind;
    };
    const Case cases[] = {
        {"Server listening on TCP port 5001", IperfLine::Other},
        {"[  1] local 10.99.0.1 port 5001 connected with 10.99.0.10 port 34650 "
         "(icwnd/mss/irtt=14/1448/50)",
         IperfLine::Connection},
        {"[  2] local 10.99.0.1 port 5001 connected with 10.99.1.1 port 40000",
         IperfLine::Connection},
        {"[ ID] Interval       Transfer     Bandwidth", IperfLine::Other},
        {"[  1] 0.0000-1.0000 sec  1.25 MBytes  10.5 Mbits/sec", IperfLine::DeviceReport},
        {"[  2] 0.0000-1.0000 sec  2.50 MBytes  21.0 Mbits/sec", IperfLine::ForeignReport},
        {"[  3] 0.0000-1.0000 sec  2.50 MBytes  21.0 Mbits/sec", IperfLine::ForeignReport},
        {"[SUM] 0.0000-1.0000 sec  3.75 MBytes  31.5 Mbits/sec", IperfLine::Other},
        // An id announced again belongs to its new peer.
        {"[  2] local 10.99.0.1 port 5001 connected with ::ffff:10.99.0.10 port 40002",
         IperfLine::Connection},
        {"[  2] 1.0000-2.0000 sec  1.25 MBytes  10.5 Mbits/sec", IperfLine::DeviceReport},
        {"[  1] local 10.99.0.1 port 5001 connected with 10.99.0.100 port 1",
         IperfLine::Connection},
        {"[  1] 2.0000-3.0000 sec  1.25 MBytes  10.5 Mbits/sec", IperfLine::ForeignReport},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(connections.Classify(c.line), c.kind) << c.line;
    }
    // Without a device address nothing is the device's.
    CIperfConnections none("");
    none.Classify("[  1] local 10.99.0.1 port 5001 connected with 10.99.0.10 port 1");
    EXPECT_EQ(none.Classify("[  1] 0.0-1.0 sec  1 MBytes  8 Mbits/sec"), IperfLine::ForeignReport);
}

TEST(IperfOutput, FifteenSecondSummary) {
    struct Case {
        const char* line;
        bool summary;
    };
    const Case cases[] = {
        {"[  1] 0.0000-15.0094 sec  18.8 MBytes  10.5 Mbits/sec", true},
        {"[  1] 0.0000-16.0021 sec  20.0 MBytes  10.5 Mbits/sec", true},
        {"[  3]  0.0-15.0 sec  18.8 MBytes  10.5 Mbits/sec", true},
        {"[  1] 0.0000-14.9990 sec  18.8 MBytes  10.5 Mbits/sec", false},
        {"[  1] 14.0000-15.0000 sec  1.25 MBytes  10.5 Mbits/sec", false},
        {"[  1] 15.0000-16.0000 sec  1.25 MBytes  10.5 Mbits/sec", false},
        {"[  1] 0.0000-3.0008 sec  3.88 MBytes  10.8 Mbits/sec", false},
        {"0.0-15. somewhere else", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFifteenSecondSummary(c.line), c.summary) << c.line;
    }
}

TEST(PageOpsTexts, EnglishFileHasEveryTextThesePartsRead) {
    std::string file = std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini";
    for (const char* k : {"szAuto", "szOpen", "szClose"}) {
        EXPECT_NE(ReadIniText("string", k, file), "") << k;
    }
    for (const char* k : {"boxTalk",
                          "boxBroadcast",
                          "boxMonitor",
                          "btnStop",
                          "btnAudioTalk",
                          "msgGetCameraInfoFailed",
                          "msgSetCameraInfoFailed",
                          "msgSetCameraInfoResult",
                          "msgCameraInfoTip",
                          "msgSetLightModeResult",
                          "msgLightModeTip",
                          "msgGetRtmpUrlFailed",
                          "msgSetRtmpUrlFailed",
                          "msgGetLedStatusFailed",
                          "msgSetLedStatusFailed",
                          "msgGetDevKeySuccess",
                          "msgGetDevKeyFailed",
                          "msgSetDevKeySuccess",
                          "msgSetDevKeyFailed",
                          "msgRebootsuccess",
                          "msgRebootTimeout",
                          "msgResetsuccess",
                          "msgResetfailed",
                          "msgUnsupportedFormat",
                          "msgAudioTalk",
                          "msgTalkFailed",
                          "msgBroadcastFailed",
                          "msgAudioPlayFailed",
                          "msgUnsupported"}) {
        EXPECT_NE(ReadIniText("configuration", k, file), "") << k;
    }
    for (const char* k : {"caption", "btnStart", "txtNoStartRequest", "txtIgnored"}) {
        EXPECT_NE(ReadIniText("bandwidth", k, file), "") << k;
    }
}

}  // namespace
