// The control's login on a scripted adapter: host-name resolution rows on
// a lookup double, the resolution loop with its retry box,
// texts that do not fit the login record, the logout record, and the
// stream-transport dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "browserctl/dialogs/CDlgDomainFail.h"
#include "browserctl/dialogs/CDlgNetMode.h"

namespace {

using kq410test::ControlTest;

constexpr DISPID kOnLogout2 = 8;
constexpr DISPID kOnLoginResult2 = 11;
constexpr DISPID kCloseIE = 19;
constexpr DISPID kOnReturnDevType = 22;

std::string Shot(const std::string& name) {
    return std::string(KQ410_SCREENSHOT_DIR) + "/" + name + ".png";
}

class LoginTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_control->SetHostLookup([this](const std::string& host, std::string* dotted) {
            m_lookups.push_back(host);
            const auto it = m_known.find(host);
            if (it == m_known.end()) {
                return false;
            }
            *dotted = it->second;
            return true;
        });
        m_control->SetLoginPause([this](int ms) { m_pauses.push_back(ms); });
    }
    void TearDown() override {
        EXPECT_TRUE(m_driver.Failures().empty());
        ControlTest::TearDown();
    }
    long LoginAs(const char* ip, const std::string& user = "admin",
                 const std::string& password = "pw") {
        m_control->m_strIP = ip;
        m_control->m_iPort = 37777;
        m_control->m_strName = user.c_str();
        m_control->m_strPassword = password.c_str();
        return Call("Login");
    }

    std::map<std::string, std::string> m_known = {{"cam-gate.example", "10.1.2.3"},
                                                  {"1234567890123456", "10.9.9.9"},
                                                  {"192.168.1.10", "192.168.1.10"}};
    std::vector<std::string> m_lookups;
    std::vector<int> m_pauses;
    mfc::CUiDriver m_driver;
};

TEST_F(LoginTest, ResolveHostRows) {
    struct Row {
        const char* text;
        bool ok;
        uint8_t named;
        const char* address;
        size_t lookups;
    };
    const std::vector<Row> rows = {
        {"192.168.1.10", true, 0, "192.168.1.10", 1},        // a dotted address is no name
        {"cam-gate.example", true, 1, "10.1.2.3", 1},        // a letter-led name
        {"1234567890123456", true, 1, "10.9.9.9", 1},        // 16 digits: a name
        {"123456789012345", true, 0, "123456789012345", 1},  // 15 digits, nothing found: kept
        {"no-such-cam", false, 0, "", 1},                    // a name that is not found
        {"", false, 0, "", 0},                               // never this computer
    };
    for (const Row& r : rows) {
        m_lookups.clear();
        uint8_t named = 7;
        std::string address;
        EXPECT_EQ(m_control->ResolveHost(r.text, &named, &address), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(named, r.named) << r.text;
            EXPECT_EQ(address, r.address) << r.text;
        }
        EXPECT_EQ(m_lookups.size(), r.lookups) << r.text;
    }
}

TEST_F(LoginTest, TheRecordOfANamedLoginAndOfADottedOne) {
    ASSERT_EQ(LoginAs("cam-gate.example"), 1);
    ASSERT_EQ(LoginAs("192.168.1.10"), 1);
    const auto logins = m_fake->CallsOf("Login");
    ASSERT_EQ(logins.size(), 2U);
    m_control->DrainLoginQueue();
    const auto results = EventsOf(kOnLoginResult2);
    ASSERT_EQ(results.size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i].args[0].lVal, 1);
        EXPECT_EQ(std::string(results[i].args[1].bstrVal), i == 0 ? "10.1.2.3" : "192.168.1.10");
        EXPECT_EQ(results[i].args[2].lVal, 37777);
        EXPECT_EQ(std::string(results[i].args[3].bstrVal), "admin");
        // The password never goes back to the page.
        EXPECT_EQ(std::string(results[i].args[4].bstrVal), "");
    }
    // The engine's table knows the named device by its address.
    EXPECT_GE(m_control->Engine().FindDeviceByLogin(results[0].args[5].lVal), 0);
}

TEST_F(LoginTest, AnUnresolvableNameAsksRetryOnceThenCloses) {
    const char* name = "no-such-cam.example";
    std::vector<std::string> texts;
    auto readBox = [&](CDialog& d, int answer) {
        EXPECT_EQ(d.m_nIDTemplate, CDlgDomainFail::IDD);
        EXPECT_EQ(m_lookups.size() % 11, 0U);
        CString caption;
        d.GetWindowText(caption);
        texts = {caption.str(), mfc::CUiDriver::Text(d, CDlgDomainFail::kMessageId).str(),
                 mfc::CUiDriver::Text(d, IDOK).str(), mfc::CUiDriver::Text(d, IDCANCEL).str()};
        EXPECT_TRUE(m_driver.Click(d, answer));
    };
    m_driver.ExpectModal(CDlgDomainFail::IDD, [&](CDialog& d) { readBox(d, IDOK); });
    m_driver.ExpectModal(CDlgDomainFail::IDD, [&](CDialog& d) { readBox(d, IDCANCEL); });
    EXPECT_EQ(LoginAs(name), 0);
    // 11 lookups 30 ms apart, the box, 1000 ms; retry after 500 ms; the
    // same again, then CloseIE(1).
    EXPECT_EQ(m_lookups, std::vector<std::string>(22, name));
    std::vector<int> round(10, 30);
    std::vector<int> expected = round;
    expected.insert(expected.end(), {1000, 500});
    expected.insert(expected.end(), round.begin(), round.end());
    expected.push_back(1000);
    EXPECT_EQ(m_pauses, expected);
    ASSERT_EQ(EventsOf(kCloseIE).size(), 1U);
    EXPECT_EQ(EventsOf(kCloseIE)[0].args[0].lVal, 1);
    EXPECT_TRUE(m_fake->CallsOf("Login").empty());
    m_control->DrainLoginQueue();
    EXPECT_TRUE(EventsOf(kOnLoginResult2).empty());
    ASSERT_EQ(texts.size(), 4U);
    EXPECT_EQ(texts[0], "解析域名失败");
    EXPECT_EQ(texts[1],
              std::string("解析域名失败(") + name + "),\r\n请检查域名是否正确,\r\n请稍后重试!");
    EXPECT_EQ(texts[2], "重试");
    EXPECT_EQ(texts[3], "关闭");
}

TEST_F(LoginTest, TheBoxesInChineseAndEnglish) {
    for (int language : {0, 1}) {
        m_control->Engine().LoadLanguage(language);
        const std::string suffix = language == 0 ? "chs" : "eng";
        CDlgDomainFail box(m_control);
        box.m_control = m_control;
        box.m_host = "nvr.example";
        m_driver.RunModal(box, [&](CDialog& d) {
            EXPECT_TRUE(mfc::CUiDriver::Screenshot(d, Shot("login_domain_fail_" + suffix)));
            if (language == 1) {
                EXPECT_EQ(mfc::CUiDriver::Text(d, IDOK).str(), "Retry");
            }
            m_driver.Click(d, IDCANCEL);
        });
        CDlgNetMode mode(m_control);
        mode.m_control = m_control;
        m_driver.RunModal(mode, [&](CDialog& d) {
            EXPECT_TRUE(mfc::CUiDriver::Screenshot(d, Shot("login_net_mode_" + suffix)));
            m_driver.Click(d, IDCANCEL);
        });
    }
    m_control->Engine().LoadLanguage(0);
}

TEST_F(LoginTest, TextsThatDoNotFitTheRecordFailWithoutADeviceCall) {
    const std::string long95(95, 'u');
    const std::string long96(96, 'u');
    std::string cjk;  // 32 Chinese characters are 96 UTF-8 bytes
    for (int i = 0; i < 32; ++i) {
        cjk += "\xE7\x94\xA8";
    }
    struct Row {
        std::string user;
        std::string password;
        long expected;
    };
    const std::vector<Row> rows = {
        {long96, "pw", 0},
        {"admin", long96, 0},
        {cjk, "pw", 0},
        {long95, "pw", 1},
    };
    for (const Row& r : rows) {
        m_fake->ClearCalls();
        m_lookups.clear();
        m_events.clear();
        ASSERT_EQ(LoginAs("192.168.1.10", r.user, r.password), 1);
        m_control->DrainLoginQueue();
        ASSERT_EQ(EventsOf(kOnLoginResult2).size(), 1U);
        EXPECT_EQ(EventsOf(kOnLoginResult2)[0].args[0].lVal, r.expected) << r.user.size();
        EXPECT_EQ(m_fake->CallsOf("Login").size(), r.expected == 1 ? 1U : 0U);
        EXPECT_EQ(m_lookups.empty(), r.expected == 0);
    }
}

TEST_F(LoginTest, AnEmptyAddressIsAFailedLoginWithoutALookup) {
    ASSERT_EQ(LoginAs(""), 1);
    m_control->DrainLoginQueue();
    ASSERT_EQ(EventsOf(kOnLoginResult2).size(), 1U);
    EXPECT_EQ(EventsOf(kOnLoginResult2)[0].args[0].lVal, 0);
    EXPECT_TRUE(m_lookups.empty());
    EXPECT_TRUE(m_fake->CallsOf("Login").empty());
    EXPECT_TRUE(EventsOf(kCloseIE).empty());
}

TEST_F(LoginTest, LogoutQueuesItsRecordAndAnUnknownLoginNothing) {
    ASSERT_EQ(LoginAs("192.168.1.10"), 1);
    m_control->DrainLoginQueue();
    const long login = EventsOf(kOnLoginResult2).at(0).args[5].lVal;
    m_control->m_iID = login + 77;
    EXPECT_EQ(Call("Logout"), 0);
    m_control->m_iID = login;
    EXPECT_EQ(Call("Logout"), 1);
    EXPECT_TRUE(EventsOf(kOnLogout2).empty());  // fired by the drain
    m_control->DrainLoginQueue();
    ASSERT_EQ(EventsOf(kOnLogout2).size(), 1U);
    EXPECT_EQ(EventsOf(kOnLogout2)[0].args[0].lVal, login);
    EXPECT_EQ(m_control->Engine().FindDeviceByLogin(static_cast<int>(login)), -1);
}

TEST_F(LoginTest, TheTransportDialogOffersMulticastOnlyWithAbility60) {
    struct Row {
        bool ability60;  // bit 2 of its first word
        long preset;
        bool chooseMulticast;
        bool multicastEnabled;
        int checked;
        long result;
    };
    const std::vector<Row> rows = {
        {false, 2, false, false, CDlgNetMode::kTcpId, 0},  // without ability 60: TCP only
        {false, 0, true, false, CDlgNetMode::kTcpId, 0},   // a disabled choice is no choice
        {true, 1, false, true, CDlgNetMode::kTcpId, 0},    // preset 1 opens on TCP
        {true, 1, true, true, CDlgNetMode::kTcpId, 2},
        {true, 2, false, true, CDlgNetMode::kMulticastId, 2},
    };
    for (const Row& r : rows) {
        // Without the scripted record the query fails.
        m_fake->SetResult("QueryDevAbility", -1);
        if (r.ability60) {
            m_fake->SetAbility(60, {0x04, 0, 0, 0});
        }
        m_control->SetNetMode(r.preset);
        m_driver.ExpectModal(CDlgNetMode::IDD, [&](CDialog& d) {
            EXPECT_EQ(mfc::CUiDriver::IsEnabled(d, CDlgNetMode::kMulticastId), r.multicastEnabled);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, r.checked), BST_CHECKED);
            if (r.chooseMulticast) {
                m_driver.Click(d, CDlgNetMode::kMulticastId);
            }
            m_driver.Click(d, IDOK);
        });
        COleVariant none;
        ASSERT_EQ(Invoke("ShowNetModeDlg", {COleVariant(1001L)}, &none), S_OK);
        EXPECT_EQ(m_control->GetNetMode(), r.result) << r.preset << r.ability60;
    }
}

}  // namespace
