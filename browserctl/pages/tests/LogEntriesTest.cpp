// The device log's entries as the log page lists them: which codes each log type
// shows, the row numbers and times, the composed texts, the placeholder filler
// with hostile templates, the text file of each language and the backup names.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/LogEntries.h"

namespace {

using namespace logpage;

struct Entry {
    uint16_t code;
    uint8_t number;
    const char* name;  // up to 8 bytes, copied without a terminator when 8 long
    PackedTime time;
};

std::vector<uint8_t> Answer(const std::vector<Entry>& entries) {
    std::vector<uint8_t> bytes(entries.size() * kEntrySize, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = &bytes[i * kEntrySize];
        ORLEX::Bytes::storeLE32(e, PackTime(entries[i].time));
        ORLEX::Bytes::storeLE16(e + 4, entries[i].code);
        e[7] = entries[i].number;
        std::memcpy(e + 8, entries[i].name, std::min<size_t>(std::strlen(entries[i].name), 8));
    }
    return bytes;
}

// Templates as a text file would hold them: the key with one placeholder per argument.
std::string Templates(const char* key) {
    const std::string k = key;
    if (k == "info_log.logBackup") {
        return "backup %d at %s";
    }
    if (k == "info_log.logNetAlarm") {
        return "net %d from %s";
    }
    if (k == "info_log.logReboot") {
        return "reboot %d";
    }
    if (k.rfind("info_log.logLo", 0) == 0 || k.find("User") != std::string::npos ||
        k.find("Password") != std::string::npos) {
        return k + " %s";
    }
    return k + " %d";
}

std::string Rows(const std::vector<LogRow>& rows) {
    std::string s;
    for (const LogRow& r : rows) {
        s += std::to_string(r.index) + "|" + r.time + "|" + r.text + ";";
    }
    return s;
}

const PackedTime kNoon{24, 5, 3, 12, 0, 0};

TEST(LogEntries, AnswersBecomeRowsNewestFirst) {
    uint8_t backupTime[4];
    ORLEX::Bytes::storeLE32(backupTime, PackTime(kNoon));
    std::vector<uint8_t> backup = Answer({{0x0703, 0, "", {25, 1, 2, 3, 4, 5}}});
    std::memcpy(&backup[8], backupTime, 4);
    backup[12] = 7;
    struct Case {
        const char* name;
        std::vector<uint8_t> answer;
        int type;
        std::string rows;
    } cases[] = {
        {"a skipped code keeps its number",
         Answer({{0x0300, 1, "", kNoon},
                 {0x0099, 0, "", kNoon},
                 {0x0302, 2, "", {24, 5, 3, 12, 0, 9}}}),
         0,
         "0|2024-05-03 12:00:09|info_log.logAlarmEnd 2;2|2024-05-03 12:00:00|info_log.logAlarm 1;"},
        {"type 6 hides the password change", Answer({{0x0508, 0, "oper", kNoon}}), 6, ""},
        {"type 0 shows it", Answer({{0x0508, 0, "oper", kNoon}}), 0,
         "0|2024-05-03 12:00:00|info_log.logModifyPassword oper;"},
        {"a type shows only its codes",
         Answer({{0x0305, 3, "", kNoon}, {0x0500, 0, "admin", kNoon}}), 4,
         "1|2024-05-03 12:00:00|info_log.logMotionIn 3;"},
        {"seven letters of an eight-letter name", Answer({{0x0500, 0, "abcdefgh", kNoon}}), 6,
         "0|2024-05-03 12:00:00|info_log.logLogin abcdefg;"},
        {"the backup's time text", backup, 8,
         "0|2025-01-02 03:04:05|backup 7 at 24-05-03 12:00:00;"},
        {"number and name", Answer({{0x0301, 9, "net3", kNoon}}), 4,
         "0|2024-05-03 12:00:00|net 9 from net3;"},
        {"the reboot as is in type 0", Answer({{0x0000, 4, "", kNoon}}), 0,
         "0|2024-05-03 12:00:00|reboot %d;"},
        {"the reboot with its number in type 1", Answer({{0x0000, 4, "", kNoon}}), 1,
         "0|2024-05-03 12:00:00|reboot 4;"},
        {"literals need no file", Answer({{0x030A, 0, "", kNoon}}), 4,
         "0|2024-05-03 12:00:00|LOG_CODER_BREAKDOWN;"},
        {"a torn entry at the end is dropped",
         [] {
             auto a = Answer({{0x0600, 0, "", kNoon}});
             a.resize(a.size() + 9, 0xEE);
             return a;
         }(),
         0, "0|2024-05-03 12:00:00|info_log.logClear %d;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows(RowsOfAnswer(c.answer.data(), c.answer.size(), c.type, Templates)), c.rows)
            << c.name;
    }
}

TEST(LogEntries, AnswersBeyondTheBufferAreCut) {
    std::vector<uint8_t> big =
        Answer(std::vector<Entry>(kAnswerBytes / kEntrySize + 5, Entry{0x0600, 0, "", kNoon}));
    EXPECT_EQ(RowsOfAnswer(big.data(), big.size(), 0, Templates).size(), kAnswerBytes / kEntrySize);
}

TEST(LogEntries, MissingTemplatesShowTwelve) {
    const auto a = Answer({{0x0500, 0, "admin", kNoon}});
    EXPECT_EQ(EntryText(a.data(), 0, [](const char*) { return std::string(kMissingText); }), "12");
}

TEST(LogEntries, TemplatesAreFilledWithoutPrintf) {
    const std::vector<TemplateArg> name = {{true, 0, "admin"}};
    const std::vector<TemplateArg> number = {{false, -3, {}}};
    struct Case {
        const char* templ;
        std::vector<TemplateArg> args;
        const char* out;
    } cases[] = {
        {"user %s in", name, "user admin in"},
        {"%s%s%n", name, "admin%s%n"},
        {"%999999999d", number, "%999999999d"},
        {"%x and %d", number, "%x and -3"},
        {"%u", number, "4294967293"},
        {"%s wants a text", number, "%s wants a text"},
        {"100%% of %d", number, "100% of -3"},
        {"ends in %", number, "ends in %"},
        {"%d %d", number, "-3 %d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillTemplate(c.templ, c.args), c.out) << c.templ;
    }
}

TEST(LogEntries, TypeItemsAndTextFiles) {
    EXPECT_EQ(TypeOfTextId(439), 0);
    EXPECT_EQ(TypeOfTextId(440), 1);
    EXPECT_EQ(TypeOfTextId(447), 8);
    EXPECT_EQ(TypeOfTextId(448), 0);
    EXPECT_EQ(TypeOfTextId(12), 0);
    const std::pair<int, const char*> files[] = {
        {0, "logCn.ini"},  {1, "logEn.ini"},  {2, "logCht.ini"}, {7, "logFr.ini"},
        {24, "logel.ini"}, {25, "logEn.ini"}, {30, "logEn.ini"}, {-1, "logEn.ini"}};
    for (const auto& f : files) {
        EXPECT_EQ(LogTextFileName(f.first), f.second) << f.first;
    }
}

TEST(LogEntries, BackupNamesEndInLog) {
    const std::pair<const char*, const char*> names[] = {
        {"/logs/day.LOG", "/logs/day.LOG"},
        {"/logs/day.txt", "/logs/day.txt.log"},
        {"a.b", "a.b.log"},
        {".log", ".log.log"},
        {"/x.log", "/x.log"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(BackupPath(n.first), n.second) << n.first;
    }
}

}  // namespace
