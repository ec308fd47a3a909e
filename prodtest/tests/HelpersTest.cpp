// Corvala's helpers as tables: paths, ini limits and defaults, Base64,
// language texts, the language-key table, adapters, list formats, version
// descriptions, qel_mac.dat lines, the result table and the secrets store.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/PrivateProfile.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CLangStringTable.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CallResult.h"
#include "prodtest/DeviceListFormat.h"
#include "prodtest/DeviceWebPage.h"
#include "prodtest/LangText.h"
#include "prodtest/LocalAddresses.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/TextConvert.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using namespace QCHELPER;

TEST(ProgramPaths, IniPathAndProgramDirectory) {
    struct Case {
        const char* program;
        const char* ini;
        const char* dir;
    };
    const Case cases[] = {
        {"/opt/line/corvala", "/opt/line/corvala.ini", "/opt/line/"},
        {"/opt/line/corvala.exe", "/opt/line/corvala.ini", "/opt/line/"},
        // Only the file name's extension counts, never a '.' of a directory.
        {"/opt/v1.2/corvala", "/opt/v1.2/corvala.ini", "/opt/v1.2/"},
        {"/opt/v1.2/corvala.bin.exe", "/opt/v1.2/corvala.bin.ini", "/opt/v1.2/"},
        {"/home/op/.local/bin/corvala", "/home/op/.local/bin/corvala.ini", "/home/op/.local/bin/"},
        {"corvala", "corvala.ini", "corvala"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(IniPathOf(c.program), c.ini);
        EXPECT_EQ(DirectoryOf(c.program), c.dir);
    }
    SetModuleFileNameForTest("/srv/station/corvala");
    EXPECT_EQ(GetConfigIniPath(), "/srv/station/corvala.ini");
    EXPECT_EQ(GetModuleDirectory(), "/srv/station/");
    SetModuleFileNameForTest({});
}

TEST(ProgramPaths, DataFolderIsPrivate) {
    orlextest::TempDir tmp("corvala-data");
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    EXPECT_EQ(ProgramDataFolder(), tmp.path() + "/corvala/");
    struct stat st {};
    ASSERT_EQ(stat((tmp.path() + "/corvala").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", tmp.path().c_str(), 1);
    EXPECT_EQ(ProgramDataFolder(), tmp.path() + "/.local/share/corvala/");
}

TEST(ConfigIni, LimitsAndDefaults) {
    orlextest::TempDir tmp("corvala-ini");
    std::string ini = tmp.file("corvala.ini");
    std::string longValue(2000, 'x');
    std::string chinese;
    for (int i = 0; i < 300; ++i) {
        chinese += "测";
    }
    orlextest::writeFile(ini, "[public]\nUserName=" + longValue +
                                  "\nTcpPort=9010\n[main]\ncaption=" + chinese + "\n");
    CConfigIni config;
    config.UsePath(ini);
    EXPECT_EQ(config.ReadString("public", "UserName", "admin"), std::string(1023, 'x'));
    EXPECT_EQ(config.ReadString("PUBLIC", "username", "admin").size(), 1023u);  // case-blind
    EXPECT_EQ(config.ReadString("public", "Missing", "admin"), "admin");
    EXPECT_EQ(config.ReadInt("public", "TcpPort", 9008), 9010);
    EXPECT_EQ(config.ReadInt("public", "Missing", 9008), 9008);
    EXPECT_EQ(ReadIniText("public", "UserName", ini), std::string(259, 'x'));
    // Limits count characters, not bytes.
    EXPECT_EQ(ReadIniText("main", "caption", ini), CutToChars(chinese, 259));
    EXPECT_EQ(ReadIniText("main", "caption", ini).size(), 259u * 3);
    EXPECT_EQ(ReadIniText("public", "Missing", ini), "");
    EXPECT_EQ(ReadIniText("public", "UserName", tmp.file("none.ini")), "");

    // Writes keep the rest of the file; an empty path reads defaults and never writes.
    EXPECT_NE(config.WriteInt("public", "TcpPort", 9020), 0);
    EXPECT_EQ(config.ReadInt("public", "TcpPort", 0), 9020);
    EXPECT_EQ(config.ReadString("public", "UserName", "").size(), 1023u);
    CConfigIni unset;
    EXPECT_EQ(unset.ReadString("public", "UserName", "admin"), "admin");
    EXPECT_EQ(unset.WriteString("public", "UserName", "x"), 0);
    EXPECT_EQ(WriteIniText("language", "LangContext", "x", ""), 0);
}

TEST(TextConvert, Base64) {
    struct Case {
        std::string bytes;
        const char* base64;
    };
    const Case cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"02-00-00-00-00-0A", "MDItMDAtMDAtMDAtMDAtMEE="},
        {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes.data(), c.bytes.size()), c.base64) << c.base64;
    }
}

TEST(TextConvert, AnsiFieldsAndConversions) {
    // "中文" in GBK, in a field that the device filled completely.
    const char field[4] = {'\xd6', '\xd0', '\xce', '\xc4'};
    EXPECT_EQ(FieldText(field, sizeof field), "中文");
    EXPECT_EQ(FieldBytes(field, 2), std::string("\xd6\xd0"));
    EXPECT_EQ(WideToAnsi("中文"), std::string(field, 4));
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("产测工具")), "产测工具");
    EXPECT_EQ(WideCharsToAnsi(nullptr), "");
}

class LangTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ModuleDir = m_tmp.path() + "/";
        g_IniPath = m_tmp.file("corvala.ini");
    }
    void TearDown() override {
        g_ModuleDir.clear();
        g_IniPath.clear();
    }
    void Language(const std::string& file) {
        ASSERT_TRUE(WriteIniText("language", "LangContext", file, g_IniPath));
    }
    orlextest::TempDir m_tmp{"corvala-lang"};
};

TEST_F(LangTextTest, WithAndWithoutALanguageFile) {
    // No setting: the string resource, nothing for id 0.
    EXPECT_EQ(GetLangText("string", "szSuccessfully", 113), "成功");
    EXPECT_EQ(GetLangText("string", "szSuccessfully", 0), "");
    EXPECT_EQ(GetLangText("configuration", "msgLoginFailed", 2024), "登录设备失败");
    EXPECT_EQ(GetLangTextOr("main", "txtTip", "提示"), "提示");

    // The English file: its texts; a missing key is empty, the resource unused.
    Language(kEnglishLangFile);
    EXPECT_EQ(GetLangText("string", "szSuccessfully", 113), "");  // file not there yet
    orlextest::writeFile(
        m_tmp.file(kEnglishLangFile),
        orlextest::readText(std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini"));
    EXPECT_EQ(GetLangText("string", "szSuccessfully", 113), "Succeeded");
    EXPECT_EQ(GetLangText("main", "Column2"), "IP address");
    EXPECT_EQ(GetLangText("main", "noSuchKey", 113), "");
    EXPECT_EQ(GetLangTextOr("main", "noSuchKey", "提示"), "提示");

    // Before the main dialog set the ini path the setting reads as empty.
    g_IniPath.clear();
    EXPECT_EQ(GetLangText("string", "szSuccessfully", 113), "成功");
}

TEST_F(LangTextTest, EnglishFileHasEveryKeyTheMainDialogReads) {
    std::string file = std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini";
    std::vector<std::string> mainKeys = {
        "caption",    "btnSearch",  "btnUpgrade",      "btnAll",         "btnBatchIP",
        "btnSetTime", "btnDefault", "btnLogin",        "txtNic",         "txtLanguage",
        "txtAccount", "txtPwd",     "txtSyncPC",       "txtStartSearch", "txtSearching",
        "txtClose",   "txtTip",     "msgRestartFailed"};
    for (int c = 0; c < 10; ++c) {
        mainKeys.push_back("Column" + std::to_string(c));
    }
    for (const auto& k : mainKeys) {
        EXPECT_NE(ReadIniText("main", k, file), "") << k;
    }
    for (const char* k : {"msgLoginFailed", "msgConnectTimeout", "msgErrAccountOrPwd",
                          "msgAccountLocked", "msgBlackList", "msgSetCameraInfoFailed",
                          "msgResetfailed", "msgResetsuccess", "msgUnsupported"}) {
        EXPECT_NE(ReadIniText("configuration", k, file), "") << k;
    }
    EXPECT_NE(ReadIniText("string", "szSuccessfully", file), "");
}

TEST(LangStringTable, Lookup) {
    const CLangStringTable* table = CLangStringTable::Instance();
    EXPECT_EQ(table->Lookup(382), "编码设置");
    EXPECT_EQ(table->Lookup(488), "I帧间隔(100ms)");
    EXPECT_EQ(table->Lookup(1057), "子码流音量");
    EXPECT_EQ(table->Lookup(4), "");
    EXPECT_EQ(table->ReadLangFileText("ExOsdSet"), "ExOsdSet");
}

TEST(LocalAddresses, OnlyAdaptersWithAGateway) {
    std::vector<win32::AdapterInfo> adapters = {
        {"eth0", "192.168.1.10", "255.255.255.0", "0.0.0.0"},
        {"eth1", "10.1.0.5", "255.255.0.0", "10.1.0.1"},
        {"eth1", "10.1.0.6", "255.255.0.0", "10.1.0.1"},
        {"eth2", "172.16.0.9", "255.255.0.0", ""},
    };
    std::vector<std::string> addresses = {"kept"};
    AppendGatewayAdapterAddresses(adapters, addresses);
    EXPECT_EQ(addresses, (std::vector<std::string>{"kept", "10.1.0.5", "10.1.0.6"}));
}

TEST(DeviceListFormat, OnlineTimeAndMemory) {
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 min"},
        {1, "0h,0m,1s"},
        {300, "0h,5m,0s"},
        {93784, "1 day, 2h,3m,4s"},
        {86400 * 3, "3 day, 0h,0m,0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatOnlineTime(c.seconds), c.text);
        EXPECT_EQ(ParseOnlineTime(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(ParseOnlineTime(""), 0u);
    EXPECT_EQ(ParseOnlineTime("garbage"), 0u);
    EXPECT_LT(ParseOnlineTime("0 min"), ParseOnlineTime("0h,0m,1s"));
    EXPECT_EQ(FormatFreeMemory(33554432), "32768 Kbyte");
    EXPECT_EQ(FormatFreeMemory(1023), "0 Kbyte");
    EXPECT_EQ(LeadingNumber("32768 Kbyte"), 32768);
}

TEST(DeviceListFormat, AddressKeys) {
    EXPECT_LT(AddressSortKey("10.0.0.5"), AddressSortKey("192.168.1.5"));
    EXPECT_LT(AddressSortKey("10.99.0.10"), AddressSortKey("10.99.1.1"));
    EXPECT_EQ(AddressSortKey("1.2"), AddressSortKey("1.2.0.0"));
    EXPECT_EQ(AddressSortKey("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(AddressSortKey(""), 0u);
}

TEST(DeviceListFormat, VersionDescriptions) {
    CVersionDescriptions v;
    v.Parse("V1=first\r\nV1.2=second=with equals\nno equals here\nV1=duplicate\n=anything\n");
    EXPECT_EQ(v.Entries().size(), 3u);
    EXPECT_EQ(v.Describe("V1.2.3"), "second=with equals");  // the later key in key order
    EXPECT_EQ(v.Describe("V1.0.7"), "first");
    // The empty key matches every version; later keys win over it.
    EXPECT_EQ(v.Describe("V2.0.1"), "anything");
    CVersionDescriptions none;
    none.Load("/nonexistent/version.txt");
    EXPECT_EQ(none.Describe("V1"), "");
}

TEST(DeviceListFormat, MacDatLineOfAFullUuidField) {
    QELSDK::QELDEVSEARCHINFOREQ r;
    std::memset(&r, 0, sizeof r);
    std::memset(r.payload.uuid, 'U', sizeof r.payload.uuid);  // 32 bytes, no NUL
    r.payload.onlineTime = 0x41414141;                        // the bytes after the field
    std::strcpy(r.payload.mac, "02-00-00-00-00-0A");
    std::strcpy(r.payload.swVersion, "V1");
    std::string uuid(32, 'U');
    EXPECT_EQ(MacDatLine(r), Base64Encode(uuid.data(), 32) + ",MDItMDAtMDAtMDAtMDAtMEE=,VjE=,\r\n");
}

TEST(CallResult, Table) {
    using C = QelCall;
    using O = CallOutcome;
    struct Case {
        QelCall call;
        int result;
        CallOutcome outcome;
    };
    const Case cases[] = {
        {C::Login, 7, O::Done},
        {C::Login, 0, O::Failed},
        {C::SetDTime, 1, O::Done},
        {C::SetDTime, 0, O::Failed},
        {C::SetDTime, -1, O::NotSupported},
        {C::DeviceCtrl, 1, O::Done},
        {C::DeviceCtrl, 0, O::Failed},
        {C::DeviceCtrl, -1, O::NotSupported},
        {C::GetDeviceConfig, 1, O::Done},
        {C::GetDeviceConfig, -1, O::NotSupported},
        {C::SetDeviceConfig, 0, O::Failed},
        {C::PTZControl, -1, O::NotSupported},
        {C::AudioStartBroadcast, -1, O::NotSupported},
        {C::AudioStartBroadcast, 0, O::Failed},
        {C::AudioStartBroadcast, 5, O::Done},
        {C::GetOtherConfig, 0, O::Done},
        {C::GetOtherConfig, -1, O::NotSupported},
        {C::GetOtherConfig, 1, O::Failed},
        {C::SetOtherConfig, -7, O::Failed},
        {C::AdvDeviceConfig, 0, O::Done},
        {C::AdvDeviceConfig, -101, O::Failed},
        {C::AdvDeviceConfig, -1, O::Failed},
        {C::AdvDeviceConfig, -1002, O::NotSupported},
        {C::AdvDeviceConfig, -1003, O::Failed},
        {C::FirewareUpgrade, 0, O::Done},
        {C::FirewareUpgrade, -3, O::Failed},
        {C::CheckBandwidth, 0, O::Done},
        {C::VideoRealPlay, 0, O::Failed},
        {C::AudioStartTalk, 3, O::Done},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadCallResult(c.call, c.result), c.outcome)
            << static_cast<int>(c.call) << " " << c.result;
    }
    EXPECT_EQ(UnsupportedText(), "设备库不支持此操作");
    EXPECT_EQ(GetConfigCall(260), C::GetDeviceConfig);
    EXPECT_EQ(GetConfigCall(258), C::GetOtherConfig);
    EXPECT_EQ(SetConfigCall(260), C::SetDeviceConfig);
    EXPECT_EQ(SetConfigCall(262), C::SetOtherConfig);
}

TEST(CallResult, LoginTexts) {
    struct Case {
        bool loggedIn;
        int lastError;
        const char* text;
    };
    const Case cases[] = {
        {true, 0, "成功"},
        {false, -101, "登录设备失败,连接设备超时!"},
        {false, -32010, "登录设备失败,错误的用户名或密码!"},
        {false, -32011, "登录设备失败,错误的用户名或密码!"},
        {false, -32012, "登录设备失败,账号已锁定!"},
        {false, -32013, "登录设备失败,账号黑名单!"},
        {false, -1, "登录设备失败"},
        {false, 0, "登录设备失败"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginResultText(c.loggedIn, c.lastError), c.text) << c.lastError;
    }
    // The pages' login box separates the reason with ", ".
    EXPECT_EQ(LoginFailureText(-32012, ", "), "登录设备失败, 账号已锁定!");
    EXPECT_EQ(LoginFailureText(-32013, ", "), "登录设备失败, 账号黑名单!");
    EXPECT_EQ(LoginFailureText(-7, ", "), "登录设备失败");
}

TEST(SecretsStore, PrivateAtomicFileAndMigration) {
    orlextest::TempDir tmp("corvala-secrets");
    std::string ini = tmp.file("corvala.ini");
    std::string secretsFile = tmp.file("secrets.ini");
    orlextest::writeFile(ini, "[public]\nUserName=op\nPassword=s3cret\nTcpPort=9008\n");

    CSecretsStore store;
    store.Load(secretsFile);
    EXPECT_EQ(store.Get("public", "Password", "morvu462"), "morvu462");  // nothing stored yet
    EXPECT_EQ(store.MigrateFrom(ini), 1);
    EXPECT_EQ(store.Get("public", "Password", "morvu462"), "s3cret");
    // The ini keeps everything but the secret.
    std::string left = orlextest::readText(ini);
    EXPECT_EQ(left.find("s3cret"), std::string::npos) << left;
    EXPECT_NE(left.find("UserName=op"), std::string::npos);
    EXPECT_NE(left.find("TcpPort=9008"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(secretsFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(store.MigrateFrom(ini), 0);  // nothing left to move

    // Changes reach the file only on Save; a new store reads them back.
    store.Set("public", "Password", "changed");
    CSecretsStore before;
    before.Load(secretsFile);
    EXPECT_EQ(before.Get("public", "Password", ""), "s3cret");
    ASSERT_TRUE(store.Save());
    CSecretsStore after;
    after.Load(secretsFile);
    EXPECT_EQ(after.Get("public", "Password", ""), "changed");

    // A store that cannot save keeps the ini's secret where it was.
    orlextest::writeFile(ini, "[public]\nPassword=kept\n");
    CSecretsStore broken;
    broken.Load(tmp.file("missing-folder/secrets.ini"));
    EXPECT_EQ(broken.MigrateFrom(ini), -1);
    EXPECT_NE(orlextest::readText(ini).find("Password=kept"), std::string::npos);
}

TEST(DeviceWebPage, OnlyDottedIPv4Addresses) {
    for (const char* good : {"10.99.0.10", "192.168.1.5"}) {
        EXPECT_TRUE(IsDottedIPv4(good)) << good;
    }
    for (const char* bad :
         {"1.2.3.4;rm", "", "1.2.3", "host.example", "1.2.3.4 -x", "$(id)", "::1", "1.2.3.256"}) {
        EXPECT_FALSE(IsDottedIPv4(bad)) << bad;
        EXPECT_FALSE(OpenDeviceWebPage(bad)) << bad;
    }
}

}  // namespace
