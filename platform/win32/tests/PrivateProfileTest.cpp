#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bedrock/CodePage.h"
#include "platform/win32/PrivateProfile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& text) { orlextest::writeFile(path, text); }
    std::string ReadFile() { return orlextest::readText(path); }
    std::string Get(const char* sec, const char* key, const char* def = "dflt", DWORD size = 256,
                    DWORD* ret = nullptr) {
        std::vector<char> buf(size + 1, 'X');
        DWORD n = GetPrivateProfileString(sec, key, def, buf.data(), size, path.c_str());
        if (ret) {
            *ret = n;
        }
        return std::string(buf.data(), n);
    }
    orlextest::TempDir tmp{"win32ini"};
    std::string dir = tmp.path();
    std::string path = tmp.file("test.ini");
};

const char* kSample =
    "; comment line\r\n"
    "[Public]\r\n"
    "UserName = admin \r\n"
    "Password=\"  quoted \"\r\n"
    "TcpPort=9008\r\n"
    "Empty=\r\n"
    "username=second\r\n"
    "Neg=-5\r\n"
    "Mixed=12ab\r\n"
    "Text=ab\r\n"
    "\r\n"
    "[language]\r\n"
    "LangContext=CorvalaLang_en.ini\r\n"
    "[PUBLIC]\r\n"
    "UserName=dup-section\r\n"
    "Extra=1\r\n";

TEST_F(PrivateProfileTest, ReadRulesTable) {
    WriteFile(kSample);
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"plain", "public", "TcpPort", "x", "9008"},
        {"case-blind section and key", "PUBLIC", "username", "x", "admin"},
        {"value trimmed", "Public", "UserName", "x", "admin"},
        {"quotes stripped, inner blanks kept", "Public", "Password", "x", "  quoted "},
        {"empty value is not the default", "Public", "Empty", "x", ""},
        {"first duplicate key wins", "Public", "UserName", "x", "admin"},
        {"first duplicate section wins", "public", "Extra", "x", "x"},
        {"missing key gives default", "Public", "Nope", "def", "def"},
        {"missing section gives default", "Nope", "UserName", "def", "def"},
        {"default loses trailing blanks", "Nope", "k", "def  ", "def"},
        {"null default is empty", "Nope", "k", nullptr, ""},
        {"blank-padded names", " language ", " LangContext ", "x", "CorvalaLang_en.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(c.section, c.key, c.def), c.expected) << c.name;
    }
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(Get("public", "UserName", "admin"), "admin");
    EXPECT_EQ(GetPrivateProfileInt("public", "TcpPort", 9008, path.c_str()), 9008u);
}

TEST_F(PrivateProfileTest, IntegerTable) {
    WriteFile(kSample);
    struct Case {
        const char* key;
        int def;
        UINT expected;
    } cases[] = {
        {"TcpPort", 0, 9008}, {"Neg", 0, static_cast<UINT>(-5)},
        {"Mixed", 0, 12},     {"Text", 7, 0},
        {"Empty", 7, 0},      {"Missing", 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPrivateProfileInt("public", c.key, c.def, path.c_str()), c.expected) << c.key;
    }
}

TEST_F(PrivateProfileTest, BufferLimitsTable) {
    WriteFile("[s]\nk=abcdef\nz=\xE4\xB8\xAD\xE6\x96\x87\n[t]\n");
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        DWORD size;
        std::string expected;
        DWORD ret;
    } cases[] = {
        {"fits", "s", "k", 7, "abcdef", 6},
        {"cut to size-1", "s", "k", 4, "abc", 3},
        {"size 1 gives empty", "s", "k", 1, "", 0},
        {"size 0 copies nothing", "s", "k", 0, "", 0},
        {"cut never splits a character", "s", "z", 5, "\xE4\xB8\xAD", 3},
        {"section list", nullptr, nullptr, 64, std::string("s\0t\0", 4), 4},
        {"section list cut returns size-2", nullptr, nullptr, 3, std::string("s", 1), 1},
        {"key list", "s", nullptr, 64, std::string("k\0z\0", 4), 4},
        {"key list of empty section", "t", nullptr, 64, "", 0},
    };
    for (const auto& c : cases) {
        DWORD ret = 0;
        std::string got = Get(c.section, c.key, "", c.size, &ret);
        EXPECT_EQ(ret, c.ret) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(PrivateProfileTest, WritesKeepTheRestOfTheFile) {
    WriteFile(kSample);
    ASSERT_TRUE(WritePrivateProfileString("PUBLIC", "USERNAME", "operator", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("public", "NewKey", "v", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("autoCheck", "enable", "1", path.c_str()));
    std::string text = ReadFile();
    // The first entry is replaced in place with its own spelling; the new key
    // goes after the section's last entry, before the blank line.
    EXPECT_NE(text.find("[Public]\r\nUserName=operator\r\nPassword=\"  quoted \"\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Text=ab\r\nNewKey=v\r\n\r\n[language]"), std::string::npos) << text;
    EXPECT_NE(text.find("; comment line\r\n"), std::string::npos);
    EXPECT_NE(text.find("username=second"), std::string::npos);
    EXPECT_NE(text.find("[PUBLIC]\r\nUserName=dup-section"), std::string::npos);
    EXPECT_EQ(Get("autocheck", "ENABLE"), "1");
    EXPECT_EQ(Get("public", "UserName"), "operator");
}

TEST_F(PrivateProfileTest, DeletesAndCreates) {
    ASSERT_TRUE(WritePrivateProfileString("a", "k", "1", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("b", "k", "2", path.c_str()));
    EXPECT_EQ(ReadFile(), "[a]\nk=1\n[b]\nk=2\n");
    ASSERT_TRUE(WritePrivateProfileString("a", "k", nullptr, path.c_str()));
    EXPECT_EQ(Get("a", "k"), "dflt");
    ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, path.c_str()));
    EXPECT_EQ(ReadFile(), "[a]\n");
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", path.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("a", "k", "v", (dir + "/missing/dir.ini").c_str()));
}

TEST_F(PrivateProfileTest, AnsiFileReadAndRewrittenAsUtf8) {
    std::string ansi = ORLEX::toAnsi("[main]\ntxtTip=提示\n");
    ASSERT_NE(ansi, "[main]\ntxtTip=提示\n");
    WriteFile(ansi);
    EXPECT_EQ(Get("main", "txtTip"), "提示");
    ASSERT_TRUE(WritePrivateProfileString("main", "caption", "产测工具", path.c_str()));
    EXPECT_EQ(ReadFile(), "[main]\ntxtTip=提示\ncaption=产测工具\n");
}

TEST_F(PrivateProfileTest, SectionListing) {
    WriteFile(kSample);
    char buf[256];
    DWORD n = GetPrivateProfileSection("language", buf, sizeof(buf), path.c_str());
    EXPECT_EQ(std::string(buf, n), std::string("LangContext=CorvalaLang_en.ini\0", 31));
    n = GetPrivateProfileSectionNames(buf, sizeof(buf), path.c_str());
    EXPECT_EQ(std::string(buf, n), std::string("Public\0language\0", 16));
}

TEST_F(PrivateProfileTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                WritePrivateProfileString("s", key.c_str(), "v", path.c_str());
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 10; ++i) {
            std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(Get("s", key.c_str()), "v") << key;
        }
    }
}

}  // namespace
