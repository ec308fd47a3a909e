// Saved default logins: the store operations, the sealed file and its key,
// the old complemented format, damaged and tampered files, and a rewrite
// that fails on a full file system.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "browserctl/core/DefaultLogins.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"

namespace {

using kq410test::ControlFoldersTest;

tagDefaultLogin Entry(const std::string& address, const std::string& user,
                      const std::string& password, bool save = true) {
    tagDefaultLogin e;
    e.address = address;
    e.user = user;
    e.password = password;
    e.save = save;
    return e;
}

class DefaultLoginsTest : public ControlFoldersTest {
protected:
    std::string LoginPath() const { return DataDir() + "/" + kLoginFile; }
    std::string KeyPath() const { return DataDir() + "/" + kLoginKeyFile; }
    std::string FileBytes() const { return orlextest::readText(LoginPath()); }
    std::vector<tagDefaultLogin> Load() {
        std::vector<tagDefaultLogin> entries;
        EXPECT_EQ(LoadDefaultLogins(entries), 1);
        return entries;
    }
    // The old file's bytes for entries.
    static std::string OldFile(const std::vector<tagDefaultLogin>& entries) {
        return EncodeLoginRecords(entries, true);
    }
};

TEST_F(DefaultLoginsTest, StoreAndFetchRows) {
    struct Step {
        const char* name;
        tagDefaultLogin store;
        int stored;
        const char* fetch;
        bool found;
        const char* user;
        bool hasPassword;
    } steps[] = {
        {"new entry", Entry("10.0.0.5", "admin", "pw1"), 1, "10.0.0.5", true, "admin", true},
        {"empty password", Entry("cam.local", "guest", ""), 1, "cam.local", true, "guest", false},
        {"same address again: later user wins", Entry("10.0.0.5", "root", "pw2"), 1, "10.0.0.5",
         true, "root", true},
        {"addresses are case-sensitive", Entry("CAM.local", "x", "y"), 1, "cam.local", true,
         "guest", false},
        {"remove", Entry("cam.local", "", "", false), 1, "cam.local", false, "", false},
        {"remove a missing address", Entry("10.9.9.9", "", "", false), 1, "10.0.0.5", true, "root",
         true},
        {"user of 1024 bytes", Entry("10.0.0.6", std::string(1024, 'u'), "p"), -1, "10.0.0.6",
         false, "", false},
        {"empty user", Entry("10.0.0.6", "", "p"), -1, "10.0.0.6", false, "", false},
        {"password of 1024 bytes", Entry("10.0.0.6", "u", std::string(1024, 'p')), -1, "10.0.0.6",
         false, "", false},
        {"address of 1024 bytes", Entry(std::string(1024, 'a'), "u", "p"), -1, "10.0.0.6", false,
         "", false},
        {"empty address", Entry("", "u", "p"), -1, "10.0.0.5", true, "root", true},
        {"longest fields",
         Entry(std::string(1023, 'a'), std::string(1023, 'u'), std::string(1023, 'p')), 1,
         "10.0.0.5", true, "root", true},
    };
    for (const auto& s : steps) {
        const std::string before = FileBytes();
        EXPECT_EQ(StoreDefaultLogin(s.store), s.stored) << s.name;
        if (s.stored == -1) {
            EXPECT_EQ(FileBytes(), before) << s.name << ": a refused entry touches nothing";
        }
        tagDefaultLogin fetched;
        fetched.address = s.fetch;
        fetched.password = "stale";
        EXPECT_EQ(FindDefaultLogin(fetched), 1) << s.name;
        EXPECT_EQ(fetched.save, s.found) << s.name;
        EXPECT_EQ(fetched.user, s.user) << s.name;
        EXPECT_EQ(fetched.hasPassword, s.hasPassword) << s.name;
        EXPECT_TRUE(fetched.password.empty()) << s.name << ": no password for scripts";
    }
    const std::vector<tagDefaultLogin> entries = Load();
    ASSERT_EQ(entries.size(), 3u);  // 10.0.0.5, CAM.local and the longest fields
    EXPECT_EQ(entries[0].address, "10.0.0.5");
    EXPECT_EQ(entries[0].password, "pw2");
    std::string password;
    EXPECT_EQ(FindDefaultLoginPassword("10.0.0.5", password), 1);
    EXPECT_EQ(password, "pw2");
    EXPECT_EQ(FindDefaultLoginPassword("10.0.0.7", password), 0);
    EXPECT_EQ(FindDefaultLoginPassword("", password), -1);
    tagDefaultLogin empty;
    EXPECT_EQ(FindDefaultLogin(empty), -1);
}

TEST_F(DefaultLoginsTest, MissingFile) {
    std::vector<tagDefaultLogin> entries{Entry("a", "b", "c")};
    EXPECT_EQ(LoadDefaultLogins(entries), -1);
    EXPECT_TRUE(entries.empty());
    tagDefaultLogin fetched;
    fetched.address = "10.0.0.5";
    EXPECT_EQ(FindDefaultLogin(fetched), -1);
    EXPECT_FALSE(fetched.save);
    // Removing from a missing file writes an empty one and answers 1.
    EXPECT_EQ(StoreDefaultLogin(Entry("10.0.0.5", "", "", false)), 1);
    EXPECT_TRUE(Load().empty());
}

TEST_F(DefaultLoginsTest, FileAndKeyArePrivateAndHoldNoPlainText) {
    ASSERT_EQ(StoreDefaultLogin(Entry("192.168.1.108", "operator", "Secret-Pass")), 1);
    for (const std::string& path : {LoginPath(), KeyPath()}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
    EXPECT_EQ(orlextest::readText(KeyPath()).size(), kLoginKeyBytes);
    const std::string bytes = FileBytes();
    EXPECT_TRUE(IsSealedLoginFile(bytes));
    for (const char* text : {"192.168.1.108", "operator", "Secret-Pass"}) {
        EXPECT_EQ(bytes.find(text), std::string::npos) << text;
        std::string scrambled = text;
        ScrambleLoginField(scrambled);
        EXPECT_EQ(bytes.find(scrambled), std::string::npos) << text;
    }
    // A second write uses a new nonce: the same records seal differently.
    ASSERT_EQ(StoreDefaultLogin(Entry("192.168.1.108", "operator", "Secret-Pass")), 1);
    EXPECT_NE(FileBytes(), bytes);
}

TEST_F(DefaultLoginsTest, OldFormatIsReadOnceAndRewrittenSealed) {
    const std::vector<tagDefaultLogin> old{Entry("10.1.1.1", "admin", "old-secret"),
                                           Entry("dvr.example", "viewer", "")};
    ASSERT_EQ(::mkdir(DataDir().c_str(), 0700), 0);
    ASSERT_TRUE(orlextest::writeFile(LoginPath(), OldFile(old)));
    ::chmod(LoginPath().c_str(), 0644);

    const std::vector<tagDefaultLogin> entries = Load();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].address, "10.1.1.1");
    EXPECT_EQ(entries[0].user, "admin");
    EXPECT_EQ(entries[0].password, "old-secret");
    EXPECT_EQ(entries[1].address, "dvr.example");
    EXPECT_TRUE(entries[1].password.empty());

    const std::string bytes = FileBytes();
    ASSERT_TRUE(IsSealedLoginFile(bytes));
    for (const char* text : {"10.1.1.1", "admin", "old-secret", "dvr.example", "viewer"}) {
        EXPECT_EQ(bytes.find(text), std::string::npos) << text;
        std::string scrambled = text;
        ScrambleLoginField(scrambled);
        EXPECT_EQ(bytes.find(scrambled), std::string::npos) << text;
    }
    struct stat st {};
    ASSERT_EQ(::stat(LoginPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Load().size(), 2u);  // and the sealed file reads back the same
}

// The old reader's rules on damaged files, as rows: the records before the
// first damaged one survive.
TEST(LoginRecordsTest, DamagedFilesKeepTheirEarlierRecords) {
    const std::vector<tagDefaultLogin> three{Entry("a1", "u1", "p1"), Entry("a2", "u2", "p2"),
                                             Entry("a3", "u3", "p3")};
    const std::string full = EncodeLoginRecords(three, true);
    // Offsets of the third record's fields: 2 x (3 x 4 + 6) = 36.
    const size_t third = 36;
    auto withLength = [&](size_t at, uint32_t length) {
        std::string b = full.substr(0, at);
        b += std::string(reinterpret_cast<const char*>(&length), 4);
        return b + full.substr(at + 4);
    };
    struct Case {
        const char* name;
        std::string bytes;
        size_t records;
    } cases[] = {
        {"whole file", full, 3},
        {"empty file", "", 0},
        {"third password length cut short", full.substr(0, third + 6 + 6 + 2), 2},
        {"third password bytes cut short", full.substr(0, full.size() - 1), 2},
        {"third address length 0", withLength(third, 0), 2},
        {"third address length 1024", withLength(third, 1024), 2},
        {"third user length 0", withLength(third + 6, 0), 2},
        {"third password length 1024", withLength(third + 12, 1024), 2},
        {"three stray bytes at the end", full + "abc", 3},
        {"first length huge", withLength(0, 0xFFFFFFFFu), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeLoginRecords(c.bytes, true).size(), c.records) << c.name;
    }
    // An empty password has a length of 0 and no bytes; a NUL ends a text.
    const std::vector<tagDefaultLogin> nul{Entry(std::string("ab\0cd", 5), "u", "")};
    const std::string plain = EncodeLoginRecords(nul, false);
    EXPECT_EQ(plain.size(), 4u + 5u + 4u + 1u + 4u);
    const auto decoded = DecodeLoginRecords(plain, false);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].address, "ab");
    EXPECT_TRUE(decoded[0].save);
    // Entries to remove or outside the limits are not written.
    EXPECT_TRUE(
        EncodeLoginRecords({Entry("a", "u", "p", false), Entry("a", "", "p")}, false).empty());
}

TEST_F(DefaultLoginsTest, TamperedFileReadsAsEmpty) {
    ASSERT_EQ(StoreDefaultLogin(Entry("10.0.0.5", "admin", "pw")), 1);
    const std::string good = FileBytes();
    struct Case {
        const char* name;
        size_t at;
    } cases[] = {
        {"version byte", 4},
        {"nonce", 7},
        {"ciphertext", 20},
        {"tag", good.size() - 1},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        bad[c.at] = static_cast<char>(bad[c.at] ^ 0x01);
        ASSERT_TRUE(orlextest::writeFile(LoginPath(), bad));
        EXPECT_TRUE(Load().empty()) << c.name;
    }
    ASSERT_TRUE(orlextest::writeFile(LoginPath(), good.substr(0, 20)));
    EXPECT_TRUE(Load().empty()) << "cut short";
    // The next store starts afresh.
    ASSERT_EQ(StoreDefaultLogin(Entry("10.0.0.6", "u", "p")), 1);
    ASSERT_EQ(Load().size(), 1u);
    // Without its key the file reads as empty too.
    ASSERT_EQ(::unlink(KeyPath().c_str()), 0);
    EXPECT_TRUE(Load().empty());
}

TEST_F(DefaultLoginsTest, KeyFileOthersMayReadIsRefused) {
    ASSERT_EQ(StoreDefaultLogin(Entry("10.0.0.5", "admin", "pw")), 1);
    const std::string key = orlextest::readText(KeyPath());
    const std::string bytes = FileBytes();
    ASSERT_EQ(::chmod(KeyPath().c_str(), 0644), 0);
    std::vector<tagDefaultLogin> entries;
    EXPECT_EQ(LoadDefaultLogins(entries), -1);
    tagDefaultLogin fetched;
    fetched.address = "10.0.0.5";
    EXPECT_EQ(FindDefaultLogin(fetched), -1);
    EXPECT_EQ(StoreDefaultLogin(Entry("10.0.0.6", "u", "p")), -1);
    // Neither the key nor the file was replaced.
    EXPECT_EQ(orlextest::readText(KeyPath()), key);
    EXPECT_EQ(FileBytes(), bytes);
    ASSERT_EQ(::chmod(KeyPath().c_str(), 0600), 0);
    EXPECT_EQ(Load().size(), 1u);
    // A key of the wrong size is refused as well.
    ASSERT_TRUE(orlextest::writeFile(KeyPath(), key.substr(1)));
    ASSERT_EQ(::chmod(KeyPath().c_str(), 0600), 0);
    EXPECT_EQ(LoadDefaultLogins(entries), -1);
}

TEST_F(DefaultLoginsTest, SaveWritesOnlyKeptEntriesAndEmptiesTheVector) {
    std::vector<tagDefaultLogin> entries{Entry("a", "u1", "p1"), Entry("b", "u2", "p2", false),
                                         Entry("c", std::string(1024, 'x'), "p3"),
                                         Entry("d", "u4", "")};
    ASSERT_EQ(SaveDefaultLogins(entries), 1);
    EXPECT_TRUE(entries.empty());
    const auto back = Load();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].address, "a");
    EXPECT_EQ(back[1].address, "d");
}

TEST_F(DefaultLoginsTest, FailedRewriteOnAFullFileSystemKeepsTheOldFile) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    ASSERT_TRUE(kq410test::MountTmpfs(DataDir(), 256 * 1024));
    ASSERT_EQ(StoreDefaultLogin(Entry("10.0.0.5", "admin", "pw")), 1);
    const std::string before = FileBytes();
    kq410test::FillFileSystem(DataDir());
    // A store large enough that its file cannot fit in what is left.
    EXPECT_EQ(StoreDefaultLogin(Entry("10.0.0.6", std::string(1000, 'u'), std::string(1000, 'p'))),
              -1);
    EXPECT_EQ(FileBytes(), before);
    const auto entries = Load();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].address, "10.0.0.5");
    std::vector<tagDefaultLogin> more{Entry("10.0.0.7", std::string(1000, 'u'), "p")};
    EXPECT_EQ(SaveDefaultLogins(more), -1);
    EXPECT_EQ(more.size(), 1u);  // the entries stay when the write fails
    // No temporary file is left behind.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(DataDir())) {
        names.insert(e.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{kLoginFile, kLoginKeyFile, "filler"}));
    ::umount(DataDir().c_str());
}

}  // namespace
