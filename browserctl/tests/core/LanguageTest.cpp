// The language list, the built-in records, the language files beside the
// library, loading with fallback and cuts, and key lookups through CLangIni.

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "bedrock/CodePage.h"
#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/CLangTable.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/LangList.h"
#include "platform/mfc/CString.h"
#include "platform/win32/CIniFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

TEST(LangListTest, CodesNamesAndFiles) {
    struct Case {
        const char* text;
        int id;
    } cases[] = {
        {"Chs", 0},   {"简体中文", 0}, {"En", 1},      {"English", 1}, {"Cht", 2},
        {"Por", 9},   {"Portugal", 9}, {"Hbr", 23},    {"el", 24},     {"Greek", 24},
        {"greek", 1}, {"EL", 1},       {"Deutsch", 1}, {"", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageByCodeOrName(c.text), c.id) << c.text;
    }
    ASSERT_NE(FindLanguage(24), nullptr);
    EXPECT_STREQ(FindLanguage(24)->file, "el.ini");
    EXPECT_STREQ(FindLanguage(0)->file, "chs.ini");
    EXPECT_STREQ(FindLanguage(1)->file, "eng.ini");
    EXPECT_EQ(FindLanguage(-1), nullptr);
    EXPECT_EQ(FindLanguage(25), nullptr);
    for (int id = 0; id < kLanguageCount; ++id) {
        EXPECT_EQ(FindLanguage(id)->id, id);
        EXPECT_EQ(LanguageByCodeOrName(FindLanguage(id)->code), id);
        EXPECT_EQ(LanguageByCodeOrName(FindLanguage(id)->name), id);
    }
}

TEST(BuiltinLangTableTest, IdsKeysAndDefaults) {
    const tagBuiltinLangRecord* records = BuiltinLangRecords();
    std::set<tagLangStringID> ids;
    std::set<std::string> keys;
    for (int i = 0; i < kBuiltinLangRecordCount; ++i) {
        ids.insert(records[i].id);
        EXPECT_TRUE(keys.insert(records[i].key).second) << records[i].key;
        EXPECT_NE(std::string(records[i].text), "") << records[i].key;
        EXPECT_TRUE(ORLEX::isValidUtf8(records[i].text)) << records[i].key;
        EXPECT_LE(CString(records[i].text).GetLength(), kLangTableChars) << records[i].key;
    }
    EXPECT_EQ(keys.size(), 1201u);
    for (tagLangStringID id = 100; id <= 1177; ++id) {
        EXPECT_EQ(ids.count(id), id == 463 ? 0u : 1u) << id;
    }
    // The device error ids: 116 codes, eight of them twice.
    EXPECT_EQ(ids.size(), 1077u + 116u);
    EXPECT_STREQ(records[0].key, "sdkErrNoErr");
}

TEST(BuiltinLangTableTest, LaterRecordsOfAnIdWin) {
    CLangTable table;
    table.EnterBuiltins();
    struct Case {
        uint32_t code;
        const char* key;
    } cases[] = {
        {0x8000003C, "sdkErrSetWatMak"},
        {0x8000003D, "sdkErrSetWifi"},
        {0x8000003E, "sdkErrSetWifiDev"},
        {0x8000003F, "sdkErrSetReg"},
        {0x80000040, "sdkErrSetCame"},
        {0x80000041, "sdkErrSetIr"},
        {0x80000042, "sdkErrSetAudAla"},
        {0x80000043, "sdkErrSetSto"},
        {0x80000045, "sdkErrSetVidShel"},
        {0x80000064, "sdkErrPwdFail"},
        {0, "sdkErrNoErr"},
        {0xFFFFFFFF, "sdkErrUnkown"},
        {0xFFFFFFFE, "LoadsdkErrUnkown"},
        {100, "strQueding"},
        {1177, "str_PopIRTmp_Tolerance"},
    };
    for (const auto& c : cases) {
        tagLangString s;
        ASSERT_TRUE(table.Lookup(LangIdOfCode(c.code), &s)) << c.key;
        EXPECT_EQ(s.key, c.key);
    }
    tagLangString s{"old key", "old text"};
    EXPECT_FALSE(table.Lookup(463, &s));
    EXPECT_TRUE(s.key.empty() && s.text.empty());  // an absent id leaves nothing behind
    EXPECT_EQ(table.Size(), 1193u);
}

// The files installed beside the library hold every built-in key; the
// Chinese file repeats the built-in defaults.
TEST(LanguageFilesTest, EveryBuiltinKeyInBothFiles) {
    std::string folder;
    ASSERT_EQ(GetModuleFolder(folder), 1);
    win32::CIniFile chs;
    win32::CIniFile eng;
    ASSERT_TRUE(chs.Load(folder + "chs.ini"));
    ASSERT_TRUE(eng.Load(folder + "eng.ini"));
    const tagBuiltinLangRecord* records = BuiltinLangRecords();
    for (int i = 0; i < kBuiltinLangRecordCount; ++i) {
        auto c = chs.Get(kLangSection, records[i].key);
        auto e = eng.Get(kLangSection, records[i].key);
        ASSERT_TRUE(c.has_value()) << records[i].key;
        ASSERT_TRUE(e.has_value()) << records[i].key;
        EXPECT_EQ(*c, records[i].text) << records[i].key;
        EXPECT_FALSE(e->empty()) << records[i].key;
    }
}

class LangLoadTest : public ::testing::Test {
protected:
    void SetUp() override { m_table.EnterBuiltins(); }
    void TearDown() override { CLangIni::Instance()->SetFile(""); }

    void Write(const std::string& file, const std::string& body) {
        ASSERT_TRUE(orlextest::writeFile(m_dir.file(file), "[LANG]\n" + body));
    }
    std::string Folder() const { return m_dir.path() + "/"; }
    std::string Text(tagLangStringID id) const {
        tagLangString s;
        EXPECT_TRUE(m_table.Lookup(id, &s)) << id;
        return s.text;
    }

    orlextest::TempDir m_dir{"kq410-lang"};
    CLangTable m_table;
};

TEST_F(LangLoadTest, OwnFileOrEnglishFallback) {
    Write("el.ini", "strQueding=Εντάξει\n");
    Write("eng.ini", "strQueding=OK\nstrQuxiao=Cancel\n");
    struct Case {
        int language;
        const char* file;
        const char* ok;
    } cases[] = {
        {24, "el.ini", "Εντάξει"},
        {5, "eng.ini", "OK"},  // no Jp.ini
        {1, "eng.ini", "OK"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_table.Load(Folder(), c.language)) << c.language;
        EXPECT_EQ(CLangIni::Instance()->GetFile(), Folder() + c.file) << c.language;
        EXPECT_EQ(Text(100), c.ok) << c.language;
    }
    CLangIni::Instance()->SetFile("before");
    EXPECT_FALSE(m_table.Load(Folder(), 25));
    EXPECT_FALSE(m_table.Load(Folder(), -1));
    EXPECT_EQ(CLangIni::Instance()->GetFile(), "before");
}

TEST_F(LangLoadTest, MissingKeysKeepThePreviousLanguage) {
    Write("eng.ini", "strQueding=OK\nstrQuxiao=Cancel\n");
    Write("Jp.ini", "strQueding=はい\n");
    Write("chs.ini", "strQuxiao=取消了\n");
    ASSERT_TRUE(m_table.Load(Folder(), 1));
    ASSERT_TRUE(m_table.Load(Folder(), 5));
    EXPECT_EQ(Text(100), "はい");
    EXPECT_EQ(Text(101), "Cancel");
    // Language 0 restores the built-in defaults first.
    ASSERT_TRUE(m_table.Load(Folder(), 0));
    EXPECT_EQ(Text(100), "确定");
    EXPECT_EQ(Text(101), "取消了");
}

TEST_F(LangLoadTest, LongTextsAreCutInTheTableNotInKeyLookups) {
    std::string chinese;
    for (int i = 0; i < 200; ++i) {
        chinese += "字";
    }
    const std::string latin(300, 'a');
    Write("eng.ini", "strQueding=" + chinese + "\nstrQuxiao=" + latin + "\nstrShuaxin=\n");
    ASSERT_TRUE(m_table.Load(Folder(), 1));
    EXPECT_EQ(CString(Text(100)).GetLength(), 127);
    EXPECT_EQ(Text(100), CString(chinese).Left(127).str());
    EXPECT_EQ(Text(101), latin.substr(0, 127));
    EXPECT_EQ(Text(102), "刷新");  // an empty file text keeps the text
    CLangIni* ini = CLangIni::Instance();
    EXPECT_EQ(ini->GetString("strQueding"), chinese);
    EXPECT_EQ(ini->GetString("strQuxiao"), latin.substr(0, 255));
    EXPECT_EQ(ini->GetString("strShuaxin"), "");
    EXPECT_EQ(ini->GetString("noSuchKey"), "noSuchKey");
    EXPECT_EQ(ini->GetString("STRQUEDING"), chinese);  // keys are case-blind
}

TEST_F(LangLoadTest, NoFileAtAllGivesKeys) {
    ASSERT_TRUE(m_table.Load(Folder(), 3));
    EXPECT_EQ(CLangIni::Instance()->GetFile(), Folder() + "eng.ini");
    EXPECT_EQ(Text(100), "确定");
    EXPECT_EQ(CLangIni::Instance()->GetString("strQueding"), "strQueding");
}

TEST_F(LangLoadTest, KeyLookupsSeeAChangedFile) {
    Write("eng.ini", "strQueding=OK\n");
    ASSERT_TRUE(m_table.Load(Folder(), 1));
    EXPECT_EQ(CLangIni::Instance()->GetString("strQueding"), "OK");
    // Another size (and a fresh file), so the change is seen even within one
    // time-stamp tick.
    ASSERT_EQ(::unlink(m_dir.file("eng.ini").c_str()), 0);
    Write("eng.ini", "strQueding=Okay\n");
    EXPECT_EQ(CLangIni::Instance()->GetString("strQueding"), "Okay");
    ASSERT_EQ(::unlink(m_dir.file("eng.ini").c_str()), 0);
    EXPECT_EQ(CLangIni::Instance()->GetString("strQueding"), "strQueding");
}

}  // namespace
