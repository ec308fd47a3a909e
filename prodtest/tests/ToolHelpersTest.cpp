// The tool dialogs' rules as tables: batch IP addresses, runs and change
// records, the firmware file check and upgrade target, texts with values,
// the device type, the live-dialog registry and the English texts.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/PrivateProfile.h"
#include "prodtest/BatchIpAddress.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgUpgrade.h"
#include "prodtest/CLiveDialogRegistry.h"
#include "prodtest/LangFormat.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/ToolDeviceList.h"
#include "prodtest/UpgradeFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

using namespace QCHELPER;

template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

TEST(BatchIpAddress, WhatTheButtonsAccept) {
    struct Case {
        Octets address;
        bool valid;
    };
    const Case cases[] = {
        {{192, 168, 1, 2}, true},    {{192, 168, 1, 252}, true},   {{10, 0, 0, 50}, true},
        {{1, 0, 0, 2}, true},        {{223, 255, 255, 252}, true}, {{192, 168, 1, 1}, false},
        {{192, 168, 1, 253}, false}, {{192, 168, 1, 255}, false},  {{192, 168, 1, 0}, false},
        {{0, 168, 1, 2}, false},     {{224, 0, 0, 2}, false},      {{255, 255, 255, 100}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidBatchAddress(c.address), c.valid) << DottedText(c.address);
    }
}

TEST(BatchIpAddress, PresetsAndGateway) {
    struct Case {
        const char* adapter;
        const char* start;
    };
    const Case cases[] = {
        {"10.20.30.40", "10.20.30.2"}, {"192.168.5.77", "192.168.5.2"},
        {"", "192.168.1.2"},           {"not an address", "192.168.1.2"},
        {"10.20.30", "192.168.1.2"},   {"300.20.30.40", "44.20.30.2"},  // modulo 256
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DottedText(StartAddressFromAdapter(c.adapter)), c.start) << c.adapter;
    }
    EXPECT_EQ(DottedText(DefaultAddress(0)), "192.168.1.108");
    EXPECT_EQ(DottedText(DefaultAddress(1)), "192.168.1.109");
    EXPECT_EQ(DottedText(GatewayOf({10, 20, 30, 40})), "10.20.30.1");
}

TEST(BatchIpAddress, RunsEndAtDot254) {
    struct Case {
        Octets start;
        size_t count;
        bool fits;
        const char* last;
    };
    const Case cases[] = {
        {{192, 168, 1, 2}, 3, true, "192.168.1.4"},
        {{192, 168, 1, 252}, 3, true, "192.168.1.254"},
        {{192, 168, 1, 252}, 4, false, "192.168.1.255"},
        {{192, 168, 1, 251}, 5, false, "192.168.1.255"},
        {{192, 168, 1, 2}, 253, true, "192.168.1.254"},
        {{192, 168, 1, 2}, 300, false, "192.168.1.301"},  // past 255: no wrap to .0, .1
        {{192, 168, 1, 9}, 0, true, "192.168.1.9"},
    };
    for (const Case& c : cases) {
        std::string last;
        EXPECT_EQ(RunStaysInNetwork(c.start, c.count, &last), c.fits) << c.count;
        EXPECT_EQ(last, c.last);
    }
}

TEST(BatchIpAddress, ChangeRecordReplacesOnlyAddressAndGateway) {
    QELSDK::QELDEVPAYLOAD payload;
    std::memset(&payload, 0xA5, sizeof payload);  // every other byte must go out as found
    SetField(payload.ip, "10.99.100.200");
    QELSDK::QELDEVPAYLOAD record = MakeChangeRecord(payload, {192, 168, 1, 2}, {192, 168, 1, 1});
    char ip[16] = "192.168.1.2";
    char gateway[16] = "192.168.1.1";
    EXPECT_EQ(std::memcmp(record.ip, ip, 16), 0);  // NUL-padded to 16 bytes
    EXPECT_EQ(std::memcmp(record.gateway, gateway, 16), 0);
    auto* a = reinterpret_cast<const uint8_t*>(&payload);
    auto* b = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = 0; i < sizeof payload; ++i) {
        if (i < 8 || i >= 40) {
            ASSERT_EQ(a[i], b[i]) << i;
        }
    }
}

TEST(UpgradeFile, WhatMaySendAndWhy) {
    orlextest::TempDir dir("corvala-upgrade");
    auto put = [&](const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(orlextest::writeFile(dir.file(name), bytes));
        return dir.file(name);
    };
    const std::string image = "QELF" + std::string(60, 'x');
    put("fw.bin", image);
    put("FW.BIN", image);
    put("fw.img", image);
    put("fw.bin.txt", image);
    put("empty.bin", "");
    put("short.bin", "QE");
    put("other.bin", "ELF\x7F" + std::string(60, 'x'));
    ::mkdir(dir.file("folder.bin").c_str(), 0700);
    ::symlink(dir.file("fw.bin").c_str(), dir.file("link.bin").c_str());

    const UpgradeFileRules plain{64, ""};
    const UpgradeFileRules magic{64, "51454c46"};
    struct Case {
        const char* name;
        UpgradeFileRules rules;
        UpgradeFileCheck check;
    };
    const Case cases[] = {
        {"fw.bin", plain, UpgradeFileCheck::Ok},
        {"FW.BIN", magic, UpgradeFileCheck::Ok},
        {"link.bin", magic, UpgradeFileCheck::Ok},  // a link to a regular file
        {"fw.img", plain, UpgradeFileCheck::WrongExtension},
        {"fw.bin.txt", plain, UpgradeFileCheck::WrongExtension},
        {"missing.bin", plain, UpgradeFileCheck::NotRegular},
        {"folder.bin", plain, UpgradeFileCheck::NotRegular},
        {"empty.bin", plain, UpgradeFileCheck::Empty},
        {"fw.bin", {63, ""}, UpgradeFileCheck::TooLarge},
        {"other.bin", magic, UpgradeFileCheck::MagicMismatch},
        {"short.bin", magic, UpgradeFileCheck::MagicMismatch},
        {"fw.bin", {64, "51 45 4C 4"}, UpgradeFileCheck::BadMagicSetting},
        {"fw.bin", {64, "QELF"}, UpgradeFileCheck::BadMagicSetting},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckUpgradeFile(dir.file(c.name), c.rules), c.check)
            << c.name << " " << c.rules.magicHex;
    }
    std::string bytes;
    EXPECT_TRUE(ParseHexBytes(" 0aFF\t10", &bytes));
    EXPECT_EQ(bytes, std::string("\x0a\xff\x10", 3));
}

TEST(UpgradeFile, RulesFromTheIni) {
    orlextest::TempDir dir("corvala-upgrade-ini");
    CConfigIni* ini = CConfigIni::Instance();
    ini->UsePath(dir.file("corvala.ini"));
    EXPECT_EQ(ReadUpgradeFileRules().maxBytes, 512ull << 20);
    EXPECT_EQ(ReadUpgradeFileRules().magicHex, "");
    ini->WriteInt("upgrade", "MaxFileMB", 8);
    ini->WriteString("upgrade", "FileMagic", "AABB");
    EXPECT_EQ(ReadUpgradeFileRules().maxBytes, 8ull << 20);
    EXPECT_EQ(ReadUpgradeFileRules().magicHex, "AABB");
    ini->WriteInt("upgrade", "MaxFileMB", 0);
    EXPECT_EQ(ReadUpgradeFileRules().maxBytes, 512ull << 20);
    ini->UsePath({});
}

TEST(UpgradeFile, TargetFromThePayloadAndTheBoxes) {
    QELSDK::QELDEVPAYLOAD payload;
    std::memset(&payload, 0, sizeof payload);
    payload.port = 0x00012328;  // the whole word goes over, the library takes its low half
    std::memset(payload.ip, 'F', sizeof payload.ip);
    SetField(payload.ip, "10.99.0.10");
    struct Case {
        std::string user;
        std::string password;
        std::string userField;  // the 16 bytes
    };
    const Case cases[] = {
        {"admin", "morvu462", std::string("admin") + std::string(11, '\0')},
        {"sixteen-letters!", "p", "sixteen-letters!"},   // fills the field: no NUL
        {"seventeen-letters", "p", "seventeen-letter"},  // cut to 16 bytes
    };
    for (const Case& c : cases) {
        QELSDK::qel_IPCAMIFNO t = MakeUpgradeTarget(payload, c.user, c.password);
        uint32_t word;
        std::memcpy(&word, &t, 4);
        EXPECT_EQ(word, 0x00012328u);
        EXPECT_EQ(std::memcmp(t.ip, payload.ip, 16), 0);
        EXPECT_EQ(std::string(t.user, 16), c.userField);
        EXPECT_EQ(std::string(t.password, c.password.size()), c.password);
    }
}

TEST(LangFormat, ValuesAreTextNotFormats) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* out;
    };
    const Case cases[] = {
        {"Upgrade %d devices with %s?", {"3", "fw.bin"}, "Upgrade 3 devices with fw.bin?"},
        {"%s%s", {"%s", "x"}, "%sx"},  // a value is never read as a mark
        {"100%% of %s %n", {"a"}, "100% of a %n"},
        {"%d and %d", {"1"}, "1 and %d"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillLangText(c.text, c.values), c.out) << c.text;
    }
}

TEST(ToolDeviceList, DeviceTypeFromHardwareVersionOrModel) {
    struct Case {
        const char* hardware;
        const char* model;
        const char* type;
    };
    const Case cases[] = {
        {"IPC3-H1.0", "QC-100", "IPC3"},
        {"HW2.1", "QC-100", "QC-100"},
        {"-H1", "QC-100", ""},
        {"", "QC-100", "QC-100"},
    };
    for (const Case& c : cases) {
        QELSDK::QELDEVSEARCHINFOREQ r;
        std::memset(&r, 0, sizeof r);
        SetField(r.payload.hwVersion, c.hardware);
        SetField(r.payload.model, c.model);
        EXPECT_EQ(DeviceType(r), c.type) << c.hardware;
    }
}

TEST(LiveDialogRegistry, IdsAreNeverReused) {
    CLiveDialogRegistry* registry = CLiveDialogRegistry::Instance();
    auto* w1 = reinterpret_cast<HWND>(0x1000);
    uint32_t a = registry->Add(w1);
    uint32_t b = registry->Add(w1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(registry->Find(a), w1);
    registry->Remove(a);
    EXPECT_EQ(registry->Find(a), nullptr);
    EXPECT_EQ(registry->Find(b), w1);
    registry->Remove(b);
    // A report for an id that is gone (or was never given) posts nothing.
    EXPECT_EQ(CDlgUpgrade::UpgradeProgressCallback(
                  0, 1017, 100, reinterpret_cast<void*>(static_cast<uintptr_t>(b))),
              0);
    EXPECT_EQ(CDlgUpgrade::UpgradeProgressCallback(0, 1017, 100, nullptr), 0);
}

TEST(ToolTexts, EnglishFileHasEveryKeyTheToolDialogsRead) {
    std::string file = std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini";
    std::vector<std::string> batch = {"caption",          "txtBatchTip", "txtStartIPAddress",
                                      "txtDefaultIPAddr", "btnBatchIP",  "btnDefaultIP",
                                      "txtNotModified",   "Column8",     "msgRunPastRange"};
    for (const auto& k : batch) {
        EXPECT_NE(ReadIniText("batchip", k, file), "") << k;
    }
    std::vector<std::string> upgrade = {
        "caption",          "txtAccount",      "txtPassword",         "txtFirmware",
        "btnBrowse",        "btnUpgrade",      "msgUpgradeFileEmpty", "msgErrTip",
        "msgExitUpgrade",   "msgExitTip",      "msgFileNotBin",       "msgFileNotRegular",
        "msgFileEmpty",     "msgFileTooLarge", "msgFileMagic",        "msgFileMagicSetting",
        "msgConfirmUpgrade"};
    for (int c = 0; c < 10; ++c) {
        upgrade.push_back("Column" + std::to_string(c));
    }
    for (int code = 1001; code <= 1018; ++code) {
        upgrade.push_back("Upgrade" + std::to_string(code));
    }
    for (const auto& k : upgrade) {
        EXPECT_NE(ReadIniText("upgrade", k, file), "") << k;
    }
    for (const char* k : {"szFailed", "szTip"}) {
        EXPECT_NE(ReadIniText("string", k, file), "") << k;
    }
}

TEST(ToolTexts, StateTextsFallBackToTheResources) {
    // Without a language file: the resource of the code's number.
    EXPECT_EQ(CDlgUpgrade::StateText(1016), "升级中...");
    EXPECT_EQ(CDlgUpgrade::StateText(1018), "创建升级链接失败");
    EXPECT_EQ(CDlgUpgrade::StateText(1019), "");
    // camclient's answers when it started nothing.
    EXPECT_EQ(CDlgUpgrade::StartResultText(0), "");
    EXPECT_EQ(CDlgUpgrade::StartResultText(-1), "创建升级链接失败");
    EXPECT_EQ(CDlgUpgrade::StartResultText(-2).rfind("请确保已选择正确的升级文件包", 0), 0u);
    EXPECT_EQ(CDlgUpgrade::StartResultText(-3), "打开升级文件失败");
    // A language file with Upgrade1016 shows it; one without Upgrade1017 falls back.
    orlextest::TempDir dir("corvala-lang");
    std::string oldIni = g_IniPath;
    std::string oldDir = g_ModuleDir;
    g_ModuleDir = dir.path() + "/";
    g_IniPath = dir.file("corvala.ini");
    ASSERT_TRUE(
        WritePrivateProfileString("language", "LangContext", "lang.ini", g_IniPath.c_str()));
    ASSERT_TRUE(
        WritePrivateProfileString("upgrade", "Upgrade1016", "busy", dir.file("lang.ini").c_str()));
    EXPECT_EQ(CDlgUpgrade::StateText(1016), "busy");
    EXPECT_EQ(CDlgUpgrade::StateText(1017), "升级完成");
    g_IniPath = oldIni;
    g_ModuleDir = oldDir;
}

}  // namespace
