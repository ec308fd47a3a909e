#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/SeedWriter.h"
#include "testing/TempDir.h"

using namespace orlextest;

TEST(SeedWriter, NumberedAndNamedSeedsKeepTheirBytes) {
    TempDir dir("testsupport");
    std::string arg0 = "seeds";
    std::string arg1 = dir.path();
    char* argv[] = {&arg0[0], &arg1[0], nullptr};
    const int rc = seedMain(2, argv, [](SeedWriter& w) {
        w.add("first");
        w.add(Bytes{0, 1, 2});
        w.write("named", std::string("a\0b", 3));
        const uint32_t record = 0x04030201;
        w.write("record", &record, sizeof record);
    });
    EXPECT_EQ(0, rc);
    EXPECT_EQ("first", readText(dir.file("seed0")));
    EXPECT_EQ((Bytes{0, 1, 2}), readFile(dir.file("seed1")));
    EXPECT_EQ(std::string("a\0b", 3), readText(dir.file("named")));
    EXPECT_EQ((Bytes{1, 2, 3, 4}), readFile(dir.file("record")));
}

TEST(SeedWriter, FailuresShowInTheExitStatus) {
    std::string arg0 = "seeds";
    std::string missing = "/nonexistent/corpus";
    char* argv[] = {&arg0[0], &missing[0], nullptr};
    EXPECT_EQ(1, seedMain(2, argv, [](SeedWriter& w) { EXPECT_FALSE(w.add("x")); }));
    EXPECT_EQ(2,
              seedMain(1, argv, [](SeedWriter&) { ADD_FAILURE() << "called without a folder"; }));
}
