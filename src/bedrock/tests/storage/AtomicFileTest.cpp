// Whole-file replacement: the modes each access gives, and a failed write
// that leaves the old file and no temporary file behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "bedrock/AtomicFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using ORLEX::FileAccess;
using ORLEX::writeFileAtomically;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

size_t entriesIn(const std::string& folder) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(AtomicFile, ModesByAccess) {
    orlextest::TempDir dir;
    const mode_t old = ::umask(022);
    struct Case {
        const char* name;
        FileAccess access;
        mode_t before;  // 0: no file yet
        mode_t after;
    } cases[] = {
        {"new shared file", FileAccess::Shared, 0, 0644},
        {"shared file keeps its mode", FileAccess::Shared, 0640, 0640},
        {"new private file", FileAccess::Private, 0, 0600},
        {"private file made private", FileAccess::Private, 0644, 0600},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        if (c.before != 0) {
            ASSERT_TRUE(orlextest::writeFile(path, std::string_view("old")));
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, "new contents", c.access, &error)) << error;
        EXPECT_EQ(modeOf(path), c.after) << c.name;
        EXPECT_EQ(orlextest::readText(path), "new contents") << c.name;
    }
    ::umask(old);
    EXPECT_EQ(entriesIn(dir.path()), 4u);  // no temporary file left beside them
}

TEST(AtomicFile, FailuresKeepTheOldFileAndReportWhy) {
    orlextest::TempDir dir;
    const std::string folder = dir.file("sub");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::string error;
    EXPECT_FALSE(writeFileAtomically(folder, "x", FileAccess::Shared, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/file"), "x", FileAccess::Private));
    if (::geteuid() != 0) {  // root writes into a read-only folder anyway
        const std::string path = folder + "/kept";
        ASSERT_TRUE(orlextest::writeFile(path, std::string_view("old")));
        ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
        error.clear();
        EXPECT_FALSE(writeFileAtomically(path, "new", FileAccess::Shared, &error));
        EXPECT_FALSE(error.empty());
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(orlextest::readText(path), "old");
        EXPECT_EQ(entriesIn(folder), 1u);
    }
}

}  // namespace
