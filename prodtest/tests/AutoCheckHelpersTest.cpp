// The automatic check's rules and stores as tables: identifiers, the Wi-Fi
// rate, the settings' load, the settings password's stored forms and the
// prompt's check with the one-time replacement of the old form, and the
// generator tool.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/AutoCheckSettings.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CheckIdentifiers.h"
#include "prodtest/CheckerPassword.h"
#include "prodtest/SignalRate.h"
#include "testing/Files.h"
#include "testing/NetnsLab.h"
#include "testing/Process.h"

namespace {

TEST(AutoCheckRules, IdentifiersByVerificationKind) {
    struct Case {
        const char* text;
        bool filled;
        bool mobile;   // kind 0
        bool neutral;  // kind 1
    };
    const Case cases[] = {
        {"", false, false, true},           {"0", false, false, true},
        {"0000000000", false, false, true}, {"CMEI0000000B", true, true, false},
        {"00a0", true, true, false},        {" ", true, true, false},
        {"中性", true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFilledIdentifier(c.text), c.filled) << c.text;
        EXPECT_EQ(CheckIdentifierForVariant(0, c.text), c.mobile) << c.text;
        EXPECT_EQ(CheckIdentifierForVariant(1, c.text), c.neutral) << c.text;
        // No selection or another kind: nothing passes.
        EXPECT_FALSE(CheckIdentifierForVariant(-1, c.text)) << c.text;
        EXPECT_FALSE(CheckIdentifierForVariant(2, c.text)) << c.text;
    }
}

TEST(AutoCheckRules, WifiRateAgainstTheLimit) {
    struct Case {
        const char* signal;
        unsigned limit;
        bool passes;
    };
    const Case cases[] = {
        {"12.5 Mbits/sec", 10, true},
        {"9.9 Mbits/sec", 10, false},
        {"10.0 Mbits/sec", 10, true},
        {"0", 10, false},
        {"15", 10, false},
        {"", 10, false},
        {" 15 Mbits/sec", 10, false},
        {"abc Mbits/sec", 0, true},
        {"20.0 Mbits/sec", 0, true},
        // A negative setting read as unsigned is never reached.
        {"1000.0 Mbits/sec", static_cast<unsigned>(-1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QCHELPER::SignalRateReaches(c.signal, c.limit), c.passes)
            << c.signal << " / " << c.limit;
    }
}

class AutoCheckStores : public corvalatest::ProgramFolderTest {
protected:
    void SetUp() override {
        corvalatest::ProgramFolderTest::SetUp();
        corvalatest::PrepareProgramAlone();
    }
    std::string Secret() {
        return QCHELPER::CSecretsStore::Instance()->Get("autoCheck", "checkerPwd", "");
    }
    std::string IniValue() {
        return QCHELPER::CConfigIni::Instance()->ReadString("autoCheck", "checkerPwd", "");
    }
};

TEST_F(AutoCheckStores, SettingsLoadWithTheirDefaultsAndClearTheResult) {
    g_AutoCheckResult.Set(kCheckStarted, 1);
    g_AutoCheckResult.Set(kCheckWifi, PASS);
    AutoCloseCountdown() = 4;
    LoadAutoCheckSettings();
    AutoCheckSettings s = CurrentAutoCheckSettings();
    EXPECT_EQ(s.autoRunEnable, 0);
    EXPECT_EQ(s.autoCloseTime, 5u);
    EXPECT_EQ(s.ptz.enable, 0);
    EXPECT_EQ(s.ptz.leftTurnTime, 0);
    EXPECT_EQ(s.audio.sample, 8000);
    EXPECT_EQ(s.wifi.retryCount, 2);
    EXPECT_EQ(s.version.softWare, "");
    EXPECT_EQ(AutoCloseCountdown(), 0u);
    for (int i = 0; i < kCheckItemCount; ++i) {
        EXPECT_EQ(g_AutoCheckResult.Get(static_cast<AutoCheckItem>(i)), 0) << i;
    }

    WriteIni("autoCheck", "autoRunEnable", "1");
    WriteIni("autoCheck", "ptzUpTurnTime", "7");
    WriteIni("autoCheck", "audioSample", "11025");
    WriteIni("autoCheck", "versionHardWare", "HW2.1");
    WriteIni("autoCheck", "autoCloseTime", "3");
    WriteIni("autoCheck", "wifiRetryCount", "9");
    LoadAutoCheckSettings();
    s = CurrentAutoCheckSettings();
    EXPECT_EQ(s.autoRunEnable, 1);
    EXPECT_EQ(s.ptz.upTurnTime, 7);
    EXPECT_EQ(s.audio.sample, 11025);
    EXPECT_EQ(s.version.hardWare, "HW2.1");
    EXPECT_EQ(s.autoCloseTime, 3u);
    EXPECT_EQ(s.wifi.retryCount, 9);
}

TEST_F(AutoCheckStores, StoredFormsOfThePassword) {
    // The old form: MD5 in lower-case hex, then the fixed order (stations'
    // existing values depend on both).
    EXPECT_EQ(CheckerPasswordDigest("1234"), "81dc9bdb52d04dc20036dbd8313ed055");
    EXPECT_EQ(ScrambleDigest(CheckerPasswordDigest("1234")), "b3541d68d3bd1ce5bd2d2dc00d890503");
    EXPECT_EQ(ScrambleDigest(CheckerPasswordDigest("站点")), "f71a41b6b2495c22b789e5231980df12");
    EXPECT_EQ(CheckerPasswordDigest(""), "");
    EXPECT_EQ(ScrambleDigest(""), "");
    std::string digest = CheckerPasswordDigest("x");
    std::string scrambled = ScrambleDigest(digest);
    std::sort(digest.begin(), digest.end());
    std::sort(scrambled.begin(), scrambled.end());
    EXPECT_EQ(scrambled, digest);

    // The new form: fresh salt each time, read back, and only the password matches.
    std::string a = MakeCheckerPasswordForm("1234");
    std::string b = MakeCheckerPasswordForm("1234");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("pbkdf2-sha256$200000$", 0), 0u) << a;
    CheckerPasswordForm form;
    ASSERT_TRUE(ParseCheckerPasswordForm(a, form));
    EXPECT_EQ(form.iterations, kCheckerPwdIterations);
    EXPECT_EQ(form.salt.size(), 16u);
    EXPECT_EQ(form.hash.size(), 32u);
    EXPECT_EQ(FormatCheckerPasswordForm(form), a);
    EXPECT_TRUE(MatchesCheckerPasswordForm(form, "1234"));
    EXPECT_FALSE(MatchesCheckerPasswordForm(form, "1235"));
    EXPECT_FALSE(MatchesCheckerPasswordForm(form, ""));
    EXPECT_FALSE(IsOldCheckerPasswordForm(a));
    EXPECT_TRUE(IsOldCheckerPasswordForm("b3541d68d3bd1ce5bd2d2dc00d890503"));
    EXPECT_FALSE(IsOldCheckerPasswordForm("B3541D68D3BD1CE5BD2D2DC00D890503"));

    // Texts that are no stored form.
    std::string salt = a.substr(21, 24);
    std::string hash = a.substr(46);
    const std::string bad[] = {
        "",
        "pbkdf2-sha256",
        "pbkdf2-sha1$200000$" + salt + "$" + hash,
        "pbkdf2-sha256$0$" + salt + "$" + hash,
        "pbkdf2-sha256$010$" + salt + "$" + hash,
        "pbkdf2-sha256$99999999$" + salt + "$" + hash,
        "pbkdf2-sha256$-5$" + salt + "$" + hash,
        "pbkdf2-sha256$200000$$" + hash,
        "pbkdf2-sha256$200000$" + salt + "$" + hash.substr(4),
        "pbkdf2-sha256$200000$" + salt + "$" + hash + "$",
        "pbkdf2-sha256$200000$" + salt + "\n$" + hash,
        "pbkdf2-sha256$200000$" + salt + "$" + hash.substr(0, 43) + "*",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(ParseCheckerPasswordForm(text, form)) << text;
    }
}

TEST_F(AutoCheckStores, ThePromptsCheckAndTheOldFormReplacedOnce) {
    // Nothing stored: no password passes.
    EXPECT_FALSE(VerifyCheckerPassword("admin", "1234"));
    QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
    secrets->Set("autoCheck", "checkerPwd", MakeCheckerPasswordForm("1234"));
    struct Case {
        const char* account;
        const char* password;
        bool passes;
    };
    const Case cases[] = {
        {"admin", "1234", true},   {"operator", "1234", true},  // the account is not compared
        {"admin", "12345", false}, {"admin", "", false},       {"", "1234", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerifyCheckerPassword(c.account, c.password), c.passes)
            << c.account << " / " << c.password;
    }
    // A text that is no stored form passes nothing.
    secrets->Set("autoCheck", "checkerPwd", "1234");
    EXPECT_FALSE(VerifyCheckerPassword("admin", "1234"));

    // The old form in the ini (the secrets hold none): a wrong password
    // changes nothing; the right one passes and the form is replaced.
    secrets->Set("autoCheck", "checkerPwd", "");
    ASSERT_TRUE(secrets->Save());
    WriteIni("autoCheck", "checkerPwd", ScrambleDigest(CheckerPasswordDigest("1234")));
    EXPECT_FALSE(VerifyCheckerPassword("admin", "4321"));
    EXPECT_NE(IniValue(), "");
    EXPECT_TRUE(VerifyCheckerPassword("admin", "1234"));
    EXPECT_EQ(IniValue(), "");
    EXPECT_EQ(orlextest::readText(IniPath()).find("checkerPwd"), std::string::npos);
    std::string onDisk = orlextest::readText(DataDir() + "secrets.ini");
    EXPECT_NE(onDisk.find("checkerPwd=pbkdf2-sha256$"), std::string::npos) << onDisk;
    CheckerPasswordForm replaced;
    EXPECT_TRUE(ParseCheckerPasswordForm(Secret(), replaced));
    EXPECT_TRUE(VerifyCheckerPassword("admin", "1234"));
    EXPECT_FALSE(VerifyCheckerPassword("admin", "4321"));
    // The old form is taken once: written again into the ini, the secrets' form wins.
    WriteIni("autoCheck", "checkerPwd", ScrambleDigest(CheckerPasswordDigest("4321")));
    EXPECT_FALSE(VerifyCheckerPassword("admin", "4321"));

    // The old form moved into the secrets file by the start-up's migration.
    secrets->Set("autoCheck", "checkerPwd", ScrambleDigest(CheckerPasswordDigest("abcd")));
    EXPECT_TRUE(VerifyCheckerPassword("admin", "abcd"));
    EXPECT_FALSE(IsOldCheckerPasswordForm(Secret()));
    EXPECT_TRUE(VerifyCheckerPassword("admin", "abcd"));
}

TEST_F(AutoCheckStores, TheStartUpMovesTheKeyOutOfTheIni) {
    WriteIni("autoCheck", "checkerPwd", ScrambleDigest(CheckerPasswordDigest("1234")));
    WriteIni("autoCheck", "ptzEnable", "1");
    EXPECT_EQ(QCHELPER::CSecretsStore::Instance()->MigrateFrom(IniPath()), 1);
    EXPECT_EQ(IniValue(), "");
    EXPECT_EQ(Secret(), "b3541d68d3bd1ce5bd2d2dc00d890503");
    EXPECT_EQ(QCHELPER::CConfigIni::Instance()->ReadInt("autoCheck", "ptzEnable", 0), 1);
}

TEST_F(AutoCheckStores, TheToolMakesTheFormThePromptAccepts) {
    std::string tool = orlextest::NetnsLab::buildProgram("corvala-checkerpwd");
    std::string file = DataDir() + "secrets.ini";
    orlextest::RunOptions quiet;
    quiet.mergeStderr = false;
    // Printed: the value checkerPwd must hold.
    orlextest::RunResult printed = orlextest::runShell("printf 'tool-pw\\n' | " + tool, quiet);
    ASSERT_TRUE(printed.ok()) << printed.errors;
    CheckerPasswordForm form;
    std::string text = printed.output.substr(0, printed.output.find('\n'));
    ASSERT_TRUE(ParseCheckerPasswordForm(text, form)) << printed.output;
    EXPECT_TRUE(MatchesCheckerPasswordForm(form, "tool-pw"));
    EXPECT_EQ(printed.output.find("tool-pw"), std::string::npos);

    // Stored into the secrets file (the other secrets stay).
    QCHELPER::CSecretsStore::Instance()->Set("public", "Password", "dev-secret");
    ASSERT_TRUE(QCHELPER::CSecretsStore::Instance()->Save());
    orlextest::RunResult stored =
        orlextest::runShell("printf 'tool-pw\\n' | " + tool + " --store " + file, quiet);
    ASSERT_TRUE(stored.ok()) << stored.errors;
    QCHELPER::CSecretsStore::Instance()->Load(file);
    EXPECT_EQ(QCHELPER::CSecretsStore::Instance()->Get("public", "Password", ""), "dev-secret");
    EXPECT_TRUE(VerifyCheckerPassword("admin", "tool-pw"));
    EXPECT_FALSE(VerifyCheckerPassword("admin", "tool-pw2"));

    // No password, or a stray argument: refused, nothing printed.
    EXPECT_EQ(orlextest::runShell("printf '\\n' | " + tool, quiet).status, 1);
    EXPECT_EQ(orlextest::runShell("printf 'x\\n' | " + tool + " --print", quiet).status, 1);
}

}  // namespace
