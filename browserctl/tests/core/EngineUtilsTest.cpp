// Engine utilities: the module folder, folder creation, free space, the
// debug log and the paths scripts and settings give.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "ControlTestSupport.h"
#include "bedrock/Config.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/DebugLog.h"
#include "browserctl/core/EngineUtils.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"

namespace {

using kq410test::ControlFoldersTest;
using kq410test::SetSetting;

std::string ProgramFolder() {
    char exe[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

TEST(ModuleFolderTest, IsTheLibraryFolderWithItsLanguageFiles) {
    std::string folder = "unchanged";
    ASSERT_EQ(GetModuleFolder(folder), 1);
    // The library and the test programs are built into one folder.
    EXPECT_EQ(folder, ProgramFolder());
    EXPECT_EQ(folder.back(), '/');
    struct stat st {};
    EXPECT_EQ(::stat((folder + "chs.ini").c_str(), &st), 0);
    EXPECT_EQ(::stat((folder + "eng.ini").c_str(), &st), 0);
}

TEST(NumberTextTest, DecimalForms) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(LongToString(1234567890123L), "1234567890123");
}

class FolderTest : public ControlFoldersTest {};

TEST_F(FolderTest, CreateDirectoryTreeMakesEveryMissingParent) {
    const std::string base = Dir().path();
    EXPECT_TRUE(CreateDirectoryTree(base + "/a/b/"));
    EXPECT_TRUE(IsDirectory(base + "/a"));
    EXPECT_TRUE(IsDirectory(base + "/a/b"));

    // An existing folder: true, nothing made.
    struct stat before {};
    ASSERT_EQ(::stat((base + "/a").c_str(), &before), 0);
    EXPECT_TRUE(CreateDirectoryTree(base + "/a"));
    struct stat after {};
    ASSERT_EQ(::stat((base + "/a").c_str(), &after), 0);
    EXPECT_EQ(before.st_nlink, after.st_nlink);

    struct Case {
        const char* name;
        std::string path;
        bool result;
    } cases[] = {
        {"too short", "/", false},
        {"empty", "", false},
        {"a file in the way", base + "/file/sub", false},
        {"the file itself", base + "/file", false},
        {"deep", base + "/x/y/z/w", true},
    };
    ASSERT_TRUE(orlextest::writeFile(base + "/file", std::string("x")));
    for (const auto& c : cases) {
        EXPECT_EQ(CreateDirectoryTree(c.path), c.result) << c.name;
    }
    EXPECT_TRUE(DirectoryExists((base + "/x/y/z/w").c_str()));
    EXPECT_FALSE(DirectoryExists(nullptr));
    EXPECT_FALSE(DirectoryExists((base + "/file").c_str()));
}

TEST(FreeSpaceTest, SmallTmpfs) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    orlextest::TempDir dir("kq410-space");
    const std::string mount = dir.file("small");
    ASSERT_TRUE(kq410test::MountTmpfs(mount, 1024 * 1024));
    EXPECT_TRUE(HasFreeSpace(mount.c_str(), 0));
    EXPECT_TRUE(HasFreeSpace(mount.c_str(), 512 * 1024));
    EXPECT_FALSE(HasFreeSpace(mount.c_str(), 2 * 1024 * 1024));
    kq410test::FillFileSystem(mount);
    // A full volume has nothing left, not even 0 bytes more.
    EXPECT_FALSE(HasFreeSpace(mount.c_str(), 0));
    EXPECT_FALSE(HasFreeSpace((mount + "/missing").c_str(), 0));
    EXPECT_FALSE(HasFreeSpace(nullptr, 0));
    ::umount(mount.c_str());
}

// 09:05:03.007 on 2 March 2024.
SYSTEMTIME MarchSecond() {
    SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 2;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 3;
    t.wMilliseconds = 7;
    return t;
}

class DebugLogTest : public ControlFoldersTest {
protected:
    void TearDown() override {
        SetDebugLogClock({});
        SetSetting(kDebugLogSetting, "");
        ControlFoldersTest::TearDown();
    }
    std::string LogPath() const { return DataDir() + "/" + kDebugLogFile; }
};

TEST_F(DebugLogTest, LineFormatWithPlainNumbers) {
    SYSTEMTIME t = MarchSecond();
    EXPECT_EQ(FormatDebugLogLine(t, "DealAlarmData ...."),
              "2024-3-2 9:5:3:7 : DealAlarmData ....\n");
    t.wMonth = 12;
    t.wHour = 23;
    t.wMilliseconds = 999;
    EXPECT_EQ(FormatDebugLogLine(t, ""), "2024-12-2 23:5:3:999 : \n");
}

TEST_F(DebugLogTest, OffUnlessChosen) {
    WriteDebugLog("nothing");
    EXPECT_TRUE(orlextest::readText(LogPath()).empty());

    SetSetting(kDebugLogSetting, "true");
    SetDebugLogClock(&MarchSecond);
    WriteDebugLog("DealAlarmData ....");
    WriteDebugLog("DealAlarmData ....cmd : 8449");
    EXPECT_EQ(orlextest::readText(LogPath()),
              "2024-3-2 9:5:3:7 : DealAlarmData ....\n"
              "2024-3-2 9:5:3:7 : DealAlarmData ....cmd : 8449\n");
    struct stat st {};
    ASSERT_EQ(::stat(LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugLogTest, RotatesAtOneMebibyte) {
    SetSetting(kDebugLogSetting, "1");
    WriteDebugLog("first");  // makes the folder
    ASSERT_TRUE(orlextest::writeFile(LogPath(), std::string(kDebugLogRotateBytes, 'x')));
    WriteDebugLog("after rotation");
    const std::string current = orlextest::readText(LogPath());
    EXPECT_NE(current.find(" : after rotation\n"), std::string::npos);
    EXPECT_LT(current.size(), 100u);
    EXPECT_EQ(orlextest::readText(LogPath() + ".1").size(),
              static_cast<size_t>(kDebugLogRotateBytes));
}

TEST_F(DebugLogTest, UnopenableFileGoesToStandardOutput) {
    SetSetting(kDebugLogSetting, "true");
    // The data folder is a file: nothing can be opened there.
    ASSERT_TRUE(orlextest::writeFile(DataDir(), std::string("not a folder")));
    ::testing::internal::CaptureStdout();
    WriteDebugLog("lost");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "open File Failed.\n");
}

class DataFolderTest : public ControlFoldersTest {};

TEST_F(DataFolderTest, CreatedPrivateWithItsParents) {
    SetSetting(kDataDirSetting, Dir().path() + "/deep/er/data/");
    std::string folder;
    ASSERT_EQ(GetDataFolder(folder), 1);
    EXPECT_EQ(folder, Dir().path() + "/deep/er/data/");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((Dir().path() + "/deep").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(DataFilePath("ld.dat"), folder + "ld.dat");

    // Without the setting: the XDG data home.
    SetSetting(kDataDirSetting, "");
    ASSERT_EQ(GetDataFolder(folder), 1);
    EXPECT_EQ(folder, std::string(std::getenv("XDG_DATA_HOME")) + "/orlex/browserctl/");
    SetSetting(kMediaRootSetting, "");
    EXPECT_EQ(GetMediaRoot(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/orlex/browserctl/media");

    // A relative folder is no folder.
    SetSetting(kDataDirSetting, "relative/data");
    EXPECT_EQ(GetDataFolder(folder), -1);
}

class MediaPathTest : public ControlFoldersTest {};

TEST_F(MediaPathTest, DriveFormsAndRootsOnly) {
    const std::string root = MediaRoot();
    const std::string extra = Dir().path() + "/usb";
    ASSERT_TRUE(CreateDirectoryTree(root + "/RC"));
    ASSERT_TRUE(CreateDirectoryTree(extra));
    ASSERT_TRUE(CreateDirectoryTree(Dir().path() + "/outside"));
    // A link inside the root that leads out of it.
    ASSERT_EQ(::symlink((Dir().path() + "/outside").c_str(), (root + "/escape").c_str()), 0);
    SetSetting(kMediaRootsSetting, extra + ";relative;");

    struct Case {
        const char* name;
        std::string given;
        bool accepted;
        std::string local;
    } cases[] = {
        {"drive folder", "C:\\RC\\", true, root + "/RC"},
        {"other drive, lower case, slashes", "d:/RC/a/b.jpg", true, root + "/RC/a/b.jpg"},
        {"drive alone", "E:", true, root},
        {"drive root", "C:\\", true, root},
        {"dot steps inside", "C:\\RC\\x\\..\\y", true, root + "/RC/y"},
        {"dot steps out of the drive", "C:\\..\\outside", false, ""},
        {"drive into an extra root", "C:\\..\\usb", false, ""},
        {"absolute in the root", root + "/RC/file.dav", true, root + "/RC/file.dav"},
        {"absolute in an extra root", extra + "/x", true, extra + "/x"},
        {"absolute outside", "/etc/passwd", false, ""},
        {"absolute escaping by dots", root + "/../outside/x", false, ""},
        {"absolute through a link out", root + "/escape/x", false, ""},
        {"drive through a link out", "C:\\escape\\x", false, ""},
        {"network path", "\\\\host\\share\\x", false, ""},
        {"network path with slashes", "//host/share/x", false, ""},
        {"relative", "RC\\x", false, ""},
        {"empty", "", false, ""},
        {"drive without separator", "C:RC", false, ""},
        {"embedded NUL", std::string("C:\\RC\0/x", 8), false, ""},
    };
    for (const auto& c : cases) {
        std::string local = "unchanged";
        EXPECT_EQ(MapMediaPath(c.given, local), c.accepted) << c.name;
        EXPECT_EQ(local, c.accepted ? c.local : "unchanged") << c.name;
    }
}

TEST(StoredFolderFormTest, SlashesAndOneTrailingSlash) {
    struct Case {
        const char* given;
        const char* stored;
    } cases[] = {
        {"/a/b", "/a/b/"},     {"/a/b/", "/a/b/"}, {"/a/b//", "/a/b/"},
        {"\\a\\b\\", "/a/b/"}, {"/", "/"},         {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredFolderForm(c.given), c.stored) << c.given;
    }
}

}  // namespace
