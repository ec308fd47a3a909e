// Channel names, texts for script keys, the language list and hooks, and
// the colour types, through the control's dispatch interface on the real
// adapter against the device simulator on loopback.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <string>

#include "ClientDevsimFixture.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/EngineUtils.h"
#include "bedrock/ByteOrder.h"
#include "testing/OwnNamespace.h"

namespace {

const std::string kMark(1, '\x10');

// Devices: 0 four named channels, 1 eight analog and four digital, 2 names
// that cannot be read, 3 ability 41 that fails, 4 colour types.
constexpr const char* kDevices =
    "name=cam0 channels=4\n"
    "name=cam1 channels=8\n"
    "name=cam2 channels=2\n"
    "name=cam3 channels=4\n"
    "name=cam4 channels=4\n";

class NamesDevsimTest : public kq410test::ClientDevsimTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        Start(kDevices, 5, {"fail-read=103@2", "fail-ability=41@3", "fail-write=2147484071@0"});
        const char* seeds[] = {
            "ability 41 u16@0=0 u8@8=0\n"
            "config 103 u32@0=1156 text@8=Gate text@44=Hall text@80=Yard text@116=Back\n",
            "ability 41 u16@0=4 u8@8=0\n"
            "config 103 u32@0=1156 text@8+36x32=\"Name {i}\"\n",
            "ability 41 u16@0=0 u8@8=0\n",
            "",
            "ability 41 u16@0=0 u8@8=0\n"
            "ability 703 u16@0=20 u8@2=4\n"
            "config 424 hex@30=0102030405 hex@54=060708090a\n"
            "config 0x8000019F ch=all size=116 u32@0={ch} u32@32=50 u32@36=60 u32@40=70 "
            "u32@44=80 u32@48=0x9E u32@52=7\n"
            "config 0x800001A7 ch=all u32@0={ch} u32@4=77 u32@8=3\n",
        };
        std::string error;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(m_sim->seedRecords(i, seeds[i], &error)) << i << ": " << error;
        }
    }
    static std::string Key(const char* key) { return CLangIni::Instance()->GetString(key); }
};

TEST_F(NamesDevsimTest, ChannelNamesOfTheDeviceOrNumberedTexts) {
    LoginTo(0);
    EXPECT_EQ(Text("GetChannelName"),
              "0" + kMark + "Gate\t1" + kMark + "Hall\t2" + kMark + "Yard\t3" + kMark + "Back");
    EXPECT_EQ(Text("GetChannelNameDigiChan"), "");  // no digital channels

    LoginTo(1);
    EXPECT_EQ(Text("GetChannelNameDigiChan"), "8" + kMark + "Name 8\t9" + kMark + "Name 9\t10" +
                                                  kMark + "Name 10\t11" + kMark + "Name 11");

    LoginTo(2);
    const std::string channel = m_control->GetLangTextById(128).str();
    EXPECT_EQ(Text("GetChannelName"), "0" + kMark + channel + "1\t1" + kMark + channel + "2");

    LoginTo(3);
    EXPECT_EQ(Text("GetChannelName"), "");
    EXPECT_EQ(Text("GetChannelNameDigiChan"), "");
    // No login at all.
    m_control->m_iID = 0;
    EXPECT_EQ(Text("GetChannelName"), "");
}

TEST_F(NamesDevsimTest, ColourTypesAndPictureSettings) {
    const int login = LoginTo(4);
    EXPECT_EQ(Text("GetColorTypeTable", {COleVariant(long(login)), COleVariant(0L)}),
              "4;" + Key("CStandard") + ":1,2,3,4,5;" + Key("Normal") + ":6,7,8,9,10;");
    EXPECT_EQ(Text("GetColorTypeCfg", {COleVariant(long(login)), COleVariant(1L)}),
              "50,60,70,80,1,30,7,77," + Key("CSoft"));
    for (long channel : {-1L, 32L}) {
        EXPECT_EQ(Text("GetColorTypeTable", {COleVariant(long(login)), COleVariant(channel)}), "");
        EXPECT_EQ(Text("GetColorTypeCfg", {COleVariant(long(login)), COleVariant(channel)}), "");
    }
    EXPECT_EQ(Text("GetColorTypeTable", {COleVariant(0L), COleVariant(0L)}), "");

    auto set = [&](long channel, const std::string& type) {
        return Number("SetColortypeCfg",
                      {COleVariant(long(login)), COleVariant(channel), COleVariant(type.c_str()),
                       COleVariant(10L), COleVariant(20L), COleVariant(30L), COleVariant(40L),
                       COleVariant(1L), COleVariant(30L), COleVariant(5L), COleVariant(99L)});
    };
    EXPECT_EQ(set(2, Key("Normal")), 1);
    uint8_t picture[116] = {0};
    int returned = 0;
    ORLEX::Bytes::storeLE32(picture, 2);
    ASSERT_EQ(m_control->Engine().GetDevConfig(login, static_cast<int>(0x8000019F), 2, picture,
                                               sizeof picture, &returned, nullptr, 0, 5000),
              1);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(picture + 20), 24U);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(picture + 32), 10U);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(picture + 48), 158U);  // 30 with the enable bit
    EXPECT_EQ(ORLEX::Bytes::loadLE32(picture + 52), 5U);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(picture + 56), 1U);
    EXPECT_EQ(Text("GetColorTypeCfg", {COleVariant(long(login)), COleVariant(2L)}),
              "10,20,30,40,1,30,5,99," + Key("Normal"));
    // A text of no type writes index 0.
    EXPECT_EQ(set(3, "Vivid"), 1);
    EXPECT_EQ(Text("GetColorTypeCfg", {COleVariant(long(login)), COleVariant(3L)}),
              "10,20,30,40,1,30,5,99," + Key("Sharp"));
    EXPECT_EQ(set(32, "Vivid"), 0);

    // Device 0 refuses the type write: the picture write alone does not make success.
    const int other = LoginTo(0);
    (void)other;
    m_sim->seedRecords(0, "ability 703 u16@0=1 u8@2=0\n", nullptr);
    m_control->m_iID = login;
    const long refused = Number(
        "SetColortypeCfg", {COleVariant(long(other)), COleVariant(1L), COleVariant("x"),
                            COleVariant(1L), COleVariant(1L), COleVariant(1L), COleVariant(1L),
                            COleVariant(0L), COleVariant(3L), COleVariant(1L), COleVariant(1L)});
    EXPECT_EQ(refused, -1);
}

TEST_F(NamesDevsimTest, TranslateKeysAndLanguageHooks) {
    EXPECT_EQ(Text("Translate", {COleVariant("ptz_up")}), m_control->GetLangTextById(923).str());
    EXPECT_EQ(Text("Translate", {COleVariant("LOGIN")}), m_control->GetLangTextById(609).str());
    EXPECT_EQ(Text("Translate", {COleVariant("Cancel")}), Key("Cancel"));
    EXPECT_EQ(Text("Translate", {COleVariant("no-such-key-here")}), "no-such-key-here");

    struct Case {
        const char* property;
        COleVariant value;
        int language;
    } cases[] = {
        {"iLanguage", COleVariant(1L), 0},         {"iLanguage", COleVariant(0L), 1},
        {"sLanguage", COleVariant("ru"), 6},       {"sLanguage", COleVariant("el"), 1},
        {"sLanguage", COleVariant("CHS"), 0},      {"sLanguage2", COleVariant("greek"), 24},
        {"sLanguage2", COleVariant("Klingon"), 1}, {"sLanguage2", COleVariant("English"), 1},
    };
    for (const Case& c : cases) {
        CCtlTestAccess::SetLanguageNumber(m_control->Engine(), -1);
        Put(c.property, c.value);
        EXPECT_EQ(m_control->Engine().GetLanguage(), c.language) << c.property;
        EXPECT_TRUE(m_control->IsModified());
    }
    EXPECT_EQ(Text("Translate", {COleVariant("PTZ_Up")}), "Up");
}

TEST_F(NamesDevsimTest, LanguageListPutsTheChosenLanguageFirst) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    // The module folder seen with the files of rows 0, 1 and 6 only.
    std::string module;
    ASSERT_EQ(GetModuleFolder(module), 1);
    const std::string folder = Dir().path() + "/module";
    ::mkdir(folder.c_str(), 0700);
    for (const char* file : {"chs.ini", "eng.ini", "Ru.ini"}) {
        ASSERT_TRUE(orlextest::writeFile(folder + "/" + file, std::string("[LANG]\n")));
    }
    ASSERT_EQ(::mount(folder.c_str(), module.c_str(), nullptr, MS_BIND, nullptr), 0);
    EXPECT_EQ(Text("GetSurportLangList"), "简体中文;English;Russian;");
    Put("sLanguage", COleVariant("ru"));
    EXPECT_EQ(Text("GetSurportLangList"), "Russian;English;简体中文;");
    Put("sLanguage", COleVariant("En"));
    EXPECT_EQ(Text("GetSurportLangList"), "English;简体中文;Russian;");
    ::umount(module.c_str());
}

}  // namespace
