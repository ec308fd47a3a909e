#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace orlextest;

TEST(Files, WriteAndReadBackBinaryData) {
    TempDir dir("testsupport");
    const Bytes data = {0, 1, 0x0D, 0x0A, 0xFF, 0};
    ASSERT_TRUE(writeFile(dir.file("a.bin"), data));
    EXPECT_EQ(data, readFile(dir.file("a.bin")));
    ASSERT_TRUE(writeFile(dir.file("a.bin"), std::string("x\0y", 3)));  // replaces
    EXPECT_EQ(std::string("x\0y", 3), readText(dir.file("a.bin")));
    EXPECT_EQ(dir.file("b.bin"), dir.write("b.bin", data));
    EXPECT_EQ(data, readFile(dir.file("b.bin")));
    EXPECT_TRUE(readFile(dir.file("missing")).empty());
    EXPECT_FALSE(writeFile(dir.file("no/such/folder/f"), data));
}

TEST(TempDir, IsPrivateAndRemovedWithItsContents) {
    std::string path;
    {
        TempDir dir("testsupport");
        path = dir.path();
        ASSERT_TRUE(dir.ok());
        struct stat st {};
        ASSERT_EQ(0, stat(path.c_str(), &st));
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(0700u, st.st_mode & 0777u);
        EXPECT_NE(std::string::npos, path.find("/testsupport-"));
        ASSERT_EQ(0, mkdir(dir.file("sub").c_str(), 0700));
        ASSERT_TRUE(writeFile(dir.file("sub/f"), std::string("data")));
        TempDir other("testsupport");
        EXPECT_NE(path, other.path());
    }
    struct stat st {};
    EXPECT_NE(0, stat(path.c_str(), &st));
}
