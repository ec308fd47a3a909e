// The upgrade windows' decisions without a device: the file kinds and their
// first-byte and size tests, on files on disk, and the mapping of the library's
// progress callback to the posted (phase, value) of the dialog and the page.

#include <gtest/gtest.h>

#include <string>

#include "browserctl/pages/system/UpgradeFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using namespace upgradefile;

TEST(UpgradeFile, KindsSizesAndFirstBytes) {
    orlextest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        size_t size;  // the file's size (the bytes padded with zeros)
        FileCheck check;
    } cases[] = {
        {"fw.UFG", "\x55\x01\x02\x03", 64, FileCheck::Acceptable},
        {"fw.ufg", "\xAE\xB2\xB1\xF5", 64, FileCheck::Acceptable},
        {"fw.ufg", std::string("\xAE\xB2\xB1\x00", 4), 64, FileCheck::Refused},
        {"fw.ufg", "\xAE\x00", 64, FileCheck::Refused},
        {"fw.ufg", "DH\x01\x02", 64, FileCheck::Acceptable},
        {"fw.ufg", "PK\x03\x04", 64, FileCheck::Acceptable},
        {"fw.ufg", "KQ\x03\x04", 64, FileCheck::Acceptable},
        {"fw.ufg", "\xC0\x80\x01\x02", 64, FileCheck::Acceptable},
        {"fw.ufg", "\xC0\x81\x01\x02", 64, FileCheck::Refused},
        {"fw.ufg", "\x55\x01\x02", 3, FileCheck::Refused},  // shorter than 4 bytes
        {"fw.bmz", std::string("\x18\x08\x00\xEA", 4), 16777216, FileCheck::Acceptable},
        {"fw.bmz", std::string("\x18\x08\x00\xEA", 4), 16777215, FileCheck::Refused},
        {"fw.bmz", std::string("\x12\x00\x00\xEA", 4), 8388608, FileCheck::Acceptable},
        {"fw.BMZ", std::string("\x16\x00\x00\xEA", 4), 33554432, FileCheck::Acceptable},
        {"fw.bmz", std::string("\x13\x00\x00\xEA", 4), 8388608, FileCheck::Refused},
        {"fw.bmz", std::string("\x18\x00\x00\xEA", 4), 8388608, FileCheck::Refused},
        {"fw.bmz", std::string("\x12\x00\x00\xEB", 4), 8388608, FileCheck::Refused},
        {"fw.bin", "\x55\x01\x02\x03", 64, FileCheck::Ignored},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.path() + "/" + std::to_string(n++) + c.name;
        std::string data = c.bytes.substr(0, std::min(c.bytes.size(), c.size));
        data.resize(c.size, '\0');
        ASSERT_TRUE(orlextest::writeFile(path, data));
        EXPECT_EQ(CheckFile(path), c.check) << path;
    }
    EXPECT_EQ(CheckFile(dir.path() + "/missing.ufg"), FileCheck::Ignored);
    EXPECT_EQ(CheckFile(dir.path()), FileCheck::Ignored);  // a folder named like nothing
}

TEST(UpgradeFile, CallbackToPostedReports) {
    struct Case {
        int32_t total, count;
        int dialogPhase, dialogValue, pagePhase, pageValue;
    } cases[] = {
        {1000, 250, 0, 25, 0, 12},    // sending
        {1000, 1000, 0, 100, 0, 50},  //
        {3, 1, 0, 33, 0, 16},         // truncated toward zero
        {-1, 60, 1, 60, 1, 80},       // writing
        {-1, 100, 1, 100, 1, 100},    //
        {-1, 150, 1, 100, 1, 100},    // limited
        {-1, -7, 1, -7, 1, 47},       // division toward zero, the window limits it
        {0, -1, -1, 0, -1, 0},        // done
        {0, -2, -2, 0, -2, 0},        // failed
        {2000000000, 2000000000, 0, 100, 0, 50},
    };
    for (const Case& c : cases) {
        const Report d = DialogReport(c.total, c.count);
        const Report p = PageReport(c.total, c.count);
        EXPECT_EQ(d.phase, c.dialogPhase) << c.total << "/" << c.count;
        EXPECT_EQ(d.value, c.dialogValue) << c.total << "/" << c.count;
        EXPECT_EQ(p.phase, c.pagePhase) << c.total << "/" << c.count;
        EXPECT_EQ(p.value, c.pageValue) << c.total << "/" << c.count;
    }
}

}  // namespace
