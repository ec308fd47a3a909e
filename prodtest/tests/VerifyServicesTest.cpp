// The configuration page's verification clients against test services on
// loopback: the mobile-platform service over HTTPS (a certificate of the
// test's own CA, made with openssl) and the neutral service over HTTP. The
// Part's edge cases, TLS verification (another CA, another host name, the
// system's store), the request forms, stalls, broken replies, and that
// nothing secret reaches the log or the standard outputs.

#include <gtest/gtest.h>

#include <Poco/Channel.h>
#include <Poco/Message.h>
#include <Poco/String.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <regex>

#include "VerifyPageSupport.h"
#include "bedrock/CLog.h"
#include "platform/win32/PrivateProfile.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CSilentCommands.h"
#include "prodtest/Resource.h"
#include "prodtest/VerifyHttp.h"
#include "testing/Ports.h"

namespace {

using corvalatest::Certificates;
using corvalatest::RecordedRequest;
using corvalatest::VerifyTestServer;

using corvalatest::kVerifyToken;
using corvalatest::MobileCheckReply;
using corvalatest::MobileLoginOk;

const char* const kLogin = corvalatest::kVerifyLoginPath;
const char* const kCheck = corvalatest::kVerifyCheckPath;
const char* const kToken = kVerifyToken;
const char* const kPassword = corvalatest::kVerifyPassword;
const char kUuid[] = "QEL0123456789AB";
const char kCmei[] = "CMEI8800123";
const char kKey[] = "K3y-77aa";

std::string LoginOk(const std::string& token = kToken) {
    return MobileLoginOk(token);
}
std::string CheckReply(int total) {
    return MobileCheckReply(total);
}
const char kTokenRefused[] = R"({"success":false,"code":401,"message":"token expired"})";

class VerifyServices : public corvalatest::VerifyPageTest {
protected:
    bool VerifyMobile() { return m_page->VerifyMobile(kUuid, kCmei, kKey); }
    // The commands 1012 that reached the page after pumping, with their marks.
    std::vector<bool> FactoryWrites() { return Commands(IDC_SET_FACTORY); }
};

// ---- The mobile-platform service ----

TEST_F(VerifyServices, MobileSuccessNamesTheUuidAndKeepsTheToken) {
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    server.reply(kLogin, 200, LoginOk());
    server.reply(kCheck, 200, CheckReply(1));
    server.reply(kCheck, 200, CheckReply(2));
    OpenPage();
    ASSERT_TRUE(VerifyMobile());
    mfc::PromptRequest box = OnlyBox();
    EXPECT_EQ(box.text, std::string("设备[") + kUuid + "]密钥匹配成功!");
    EXPECT_EQ(box.caption, "提示");
    EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));

    std::vector<RecordedRequest> logins = server.requests(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].method, "POST");
    EXPECT_EQ(logins[0].version, "HTTP/1.0");
    EXPECT_EQ(logins[0].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(logins[0].body, std::string("username=station-7&password=") + kPassword);
    std::vector<RecordedRequest> checks = server.requests(kCheck);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].method, "GET");
    EXPECT_EQ(checks[0].query,
              std::string("macId=") + kUuid + "&cmei=" + kCmei + "&secretKey=" + kKey);
    EXPECT_EQ(checks[0].headers["accesstoken"], kToken);
    EXPECT_EQ(Poco::toLower(checks[0].headers["connection"]), "close");

    // The next verification of this page uses the token again.
    m_driver->Prompter().Clear();
    EXPECT_TRUE(VerifyMobile());
    EXPECT_EQ(server.requests(kLogin).size(), 1u);
    EXPECT_EQ(server.requests(kCheck).size(), 2u);
}

TEST_F(VerifyServices, MobileCheckRepliesAndTheirBoxes) {
    struct Case {
        const char* name;
        std::string reply;
        bool result;
        const char* box;  // nullptr: no box
        UINT icon;
    };
    const Case cases[] = {
        // 1700000000 s is 2023-11-14 22:13:20 UTC, 06:13:20 the next day in China.
        {"already verified",
         R"({"success":true,"code":1,"message":"used","timestamp":1700000000999,"result":{}})",
         false,
         "校验失败！发现该组数据已经被校验，请确认该设备ID是否已经被使用,上次校验时间:2023-11-15 "
         "06:13:20",
         MB_ICONERROR},
        {"no match", CheckReply(0), false, "设备[QEL0123456789AB]密钥匹配失败!", MB_ICONERROR},
        {"negative count", CheckReply(-3), false, "设备[QEL0123456789AB]密钥匹配失败!",
         MB_ICONERROR},
        {"no count", R"({"success":true,"code":0,"result":{"total":1}})", false, nullptr, 0},
        {"refused", R"({"success":false,"code":500,"message":"设备不存在"})", false,
         "校验失败,错误:设备不存在", MB_ICONERROR},
    };
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    server.reply(kLogin, 200, LoginOk());
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->Prompter().Clear();
        server.reply(kCheck, 200, c.reply);
        EXPECT_EQ(VerifyMobile(), c.result);
        std::vector<mfc::PromptRequest> boxes = Boxes();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].caption, "提示");
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, c.icon);
    }
    EXPECT_EQ(server.requests(kLogin).size(), 1u);  // none of these ends the login
}

TEST_F(VerifyServices, MobileRefusedTokenLogsInOnceMore) {
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    server.reply(kLogin, 200, LoginOk("first"));
    server.reply(kLogin, 200, LoginOk("second"));
    server.reply(kCheck, 200, kTokenRefused);
    server.reply(kCheck, 200, CheckReply(1));
    OpenPage();
    EXPECT_TRUE(VerifyMobile());
    EXPECT_EQ(OnlyBox().text, std::string("设备[") + kUuid + "]密钥匹配成功!");  // none for the 401
    std::vector<RecordedRequest> checks = server.requests(kCheck);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].headers["accesstoken"], "first");
    EXPECT_EQ(checks[1].headers["accesstoken"], "second");
    EXPECT_EQ(server.requests(kLogin).size(), 2u);

    // Refused after a fresh login as well: false, no box, no third login.
    m_driver->Prompter().Clear();
    server.reply(kLogin, 200, LoginOk("third"));
    server.reply(kCheck, 200, kTokenRefused);
    server.reply(kCheck, 200, kTokenRefused);
    EXPECT_FALSE(VerifyMobile());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(server.requests(kLogin).size(), 3u);
    EXPECT_EQ(server.requests(kCheck).size(), 4u);
    // Logged out now: the next verification logs in first.
    server.reply(kLogin, 200, LoginOk());
    server.reply(kCheck, 200, CheckReply(1));
    EXPECT_TRUE(VerifyMobile());
    EXPECT_EQ(server.requests(kLogin).size(), 4u);
}

TEST_F(VerifyServices, MobileLoginFailuresShowTheirReason) {
    struct Case {
        const char* name;
        int status;
        std::string reply;
        std::string box;
    };
    const std::string failed = "登录校验平台失败,错误:";
    const Case cases[] = {
        {"refused", 200, R"({"success":false,"code":2,"message":"密码错误"})", failed + "密码错误"},
        {"success missing", 200, R"({"code":2,"message":"who"})", failed},
        {"status", 500, "{}", failed + "HTTPStatus:500"},
        {"no token", 200, R"({"success":true,"code":200})", failed + "服务回复无效:result"},
        {"token not text", 200, R"({"success":true,"result":{"t":1}})",
         failed + "服务回复无效:result"},
        {"token with a line break", 200, R"({"success":true,"result":"a\r\nX-Evil: 1"})",
         failed + "服务回复无效:result"},
        {"refusal without message", 200, R"({"success":false,"code":2})",
         failed + "服务回复无效:message"},
        {"broken JSON", 200, R"({"success":tr)", failed + "服务回复无效:JSON"},
        {"no object", 200, "[true]", failed + "服务回复无效:JSON"},
        {"too large", 200, std::string(QCHELPER::kMaxVerifyReplyBytes, ' ') + "{}",
         failed + "服务回复无效:> 1 MiB"},
    };
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->Prompter().Clear();
        server.reply(kLogin, c.status, c.reply);
        EXPECT_FALSE(VerifyMobile());
        mfc::PromptRequest box = OnlyBox();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_TRUE(server.requests(kCheck).empty());
}

TEST_F(VerifyServices, MobileBrokenCheckRepliesEndInTheFailureBox) {
    struct Case {
        const char* name;
        int status;
        const char* reply;
        const char* error;
    };
    const Case cases[] = {
        {"status", 503, "{}", "HTTPStatus:503"},
        {"broken JSON", 200, "<html>", "服务回复无效:JSON"},
        {"no code", 200, R"({"success":true,"result":{"totalElements":1}})", "服务回复无效:code"},
        {"code not a number", 200, R"({"success":true,"code":true,"result":{}})",
         "服务回复无效:code"},
        {"no timestamp", 200, R"({"success":true,"code":1})", "服务回复无效:timestamp"},
        {"no result", 200, R"({"success":true,"code":0})", "服务回复无效:result"},
        {"result not an object", 200, R"({"success":true,"code":0,"result":"1"})",
         "服务回复无效:result"},
        {"no message", 200, R"({"success":false,"code":7})", "服务回复无效:message"},
    };
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    server.reply(kLogin, 200, LoginOk());
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->Prompter().Clear();
        server.reply(kCheck, c.status, c.reply);
        EXPECT_FALSE(VerifyMobile());
        EXPECT_EQ(OnlyBox().text, std::string("校验失败,错误:") + c.error);
    }
}

TEST_F(VerifyServices, MobileUrlsAreCheckedAndOnlyTheirPathIsRequested) {
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    OpenPage();
    // A configured query and fragment give way to the three fields.
    WriteIni("configuration", "verifyDevVerifyUrl", server.url(kCheck) + "?macId=old&token=x#part");
    server.reply(kLogin, 200, LoginOk());
    server.reply(kCheck, 200, CheckReply(1));
    EXPECT_TRUE(VerifyMobile());
    ASSERT_EQ(server.requests(kCheck).size(), 1u);
    EXPECT_EQ(server.requests(kCheck)[0].uri,
              std::string(kCheck) + "?macId=" + kUuid + "&cmei=" + kCmei + "&secretKey=" + kKey);

    const std::string failed = "登录校验平台失败,错误:";
    const std::pair<std::string, std::string> cases[] = {
        {"", failed + "没有配置服务地址"},
        {"not a url", failed + "服务地址无效"},
        {"https://", failed + "服务地址无效"},
        {"https://[::1", failed + "服务地址无效"},
        // The mobile service is HTTPS only: the password never goes out in clear.
        {"http://127.0.0.1:" + std::to_string(server.port()) + kLogin, failed + "服务地址无效"},
        {"ftp://127.0.0.1/x", failed + "服务地址无效"},
    };
    const size_t before = server.requests().size();
    for (const auto& [url, box] : cases) {
        SCOPED_TRACE(url);
        OpenPage();  // logged out
        WriteIni("configuration", "verifyLoginUrl", url);
        EXPECT_FALSE(VerifyMobile());
        EXPECT_EQ(OnlyBox().text, box);
    }
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(VerifyServices, MobileTlsVerifiesTheChainAndTheHostName) {
    struct Case {
        const char* name;
        std::string cert, key, host, caFile;
        std::regex error;
    };
    const auto& c = Certificates();
    const Case cases[] = {
        {"another CA", c.otherCaCert, c.otherCaKey, "127.0.0.1", c.caFile,
         std::regex("certificate verify failed")},
        {"another host name", c.wrongHostCert, c.wrongHostKey, "127.0.0.1", c.caFile,
         std::regex("Unacceptable certificate from 127\\.0\\.0\\.1")},
        {"the system's CAs", c.serverCert, c.serverKey, "127.0.0.1", "",
         std::regex("certificate verify failed")},
        {"a CA file that is missing", c.serverCert, c.serverKey, "127.0.0.1",
         m_folder->file("none.pem"), std::regex("none\\.pem")},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        VerifyTestServer server(t.cert, t.key);
        UseMobile(server, t.host);
        WriteIni("configuration", "verifyCaFile", t.caFile);
        server.reply(kLogin, 200, LoginOk());
        OpenPage();
        EXPECT_FALSE(VerifyMobile());
        mfc::PromptRequest box = OnlyBox();
        const std::string prefix = "登录校验平台失败,错误:";
        ASSERT_EQ(box.text.compare(0, prefix.size(), prefix), 0) << box.text;
        EXPECT_TRUE(std::regex_search(box.text.substr(prefix.size()), t.error)) << box.text;
        // Nothing of the request went out over the refused connection.
        EXPECT_TRUE(server.requests().empty());
    }
    // The right certificate by the name localhost (its DNS name) is taken.
    VerifyTestServer server(c.serverCert, c.serverKey);
    UseMobile(server, "localhost");
    server.reply(kLogin, 200, LoginOk());
    server.reply(kCheck, 200, CheckReply(1));
    OpenPage();
    EXPECT_TRUE(VerifyMobile());
}

TEST_F(VerifyServices, StalledServicesEndAfterTheirTimeOut) {
    // A handshake that never comes (login) and a reply that never comes (check).
    corvalatest::SilentListener silent;
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    WriteIni("configuration", "verifyLoginUrl",
             "https://127.0.0.1:" + std::to_string(silent.port()) + kLogin);
    WriteIni("configuration", "verifyRequestTimeoutMs", "400");
    WriteIni("configuration", "verifyCheckTimeoutMs", "600");
    OpenPage();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(VerifyMobile());
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(350));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(silent.accepted(), 1);
    EXPECT_EQ(OnlyBox().text, "登录校验平台失败,错误:Timeout");

    m_driver->Prompter().Clear();
    WriteIni("configuration", "verifyLoginUrl", server.url(kLogin));
    server.reply(kLogin, 200, LoginOk());
    server.stall(kCheck);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(VerifyMobile());
    took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(550));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(OnlyBox().text, "校验失败,错误:Timeout");
}

TEST_F(VerifyServices, EnglishTextsOfTheBoxes) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    VerifyTestServer server(Certificates().serverCert, Certificates().serverKey);
    UseMobile(server);
    server.reply(kLogin, 200, LoginOk());
    server.reply(kCheck, 200, CheckReply(1));
    server.reply(kCheck, 200, CheckReply(0));
    server.reply(kCheck, 200, R"({"success":true,"code":0})");
    OpenPage();
    EXPECT_TRUE(VerifyMobile());
    EXPECT_FALSE(VerifyMobile());
    EXPECT_FALSE(VerifyMobile());
    std::vector<mfc::PromptRequest> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, std::string("Device [") + kUuid + "]: the key matches!");
    EXPECT_EQ(boxes[0].caption, "Note");
    EXPECT_EQ(boxes[1].text, std::string("Device [") + kUuid + "]: the key does not match!");
    EXPECT_EQ(boxes[2].text,
              "Verification failed, error: the service's reply is not valid: result");
}

// ---- The neutral service ----

TEST_F(VerifyServices, NeutralLoginCodesAndTheSessionCookie) {
    struct Case {
        const char* name;
        std::string login;
        bool loggedIn;
        const char* box;  // the login failure's box
    };
    const Case cases[] = {
        {"number 0 without message", R"({"code":0})", true, nullptr},
        {"text 0", R"({"code":"0","message":"ok"})", true, nullptr},
        {"text without a number", R"({"code":"ok"})", true, nullptr},
        {"refused", R"({"code":1001,"message":"账号不存在"})", false,
         "登录校验平台失败,错误:账号不存在"},
        {"refused as text", R"({"code":"-5","message":"locked"})", false,
         "登录校验平台失败,错误:locked"},
        {"no code", R"({"message":"x"})", false, "登录校验平台失败,错误:"},
        {"empty code", R"({"code":"","message":"x"})", false, "登录校验平台失败,错误:"},
        {"null code", R"({"code":null})", false, "登录校验平台失败,错误:"},
        {"code an object", R"({"code":{}})", false, "登录校验平台失败,错误:服务回复无效:code"},
        {"no message", R"({"code":3})", false, "登录校验平台失败,错误:服务回复无效:message"},
        {"broken JSON", "{code:0}", false, "登录校验平台失败,错误:服务回复无效:JSON"},
    };
    VerifyTestServer server;
    UseNeutral(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage();
        m_page->SetDlgItemText(IDC_UUID, kUuid);
        server.reply(kLogin, 200, c.login);
        server.reply(kCheck, 200, R"({"code":0,"message":"ok"})");
        const size_t checksBefore = server.requests(kCheck).size();
        m_page->VerifyNeutral();
        std::vector<mfc::PromptRequest> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "提示");
        if (c.loggedIn) {
            EXPECT_EQ(boxes[0].text, std::string("设备[") + kUuid + "]密钥匹配成功!");
            EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
            // The factory data follow, without their success box.
            EXPECT_EQ(FactoryWrites(), std::vector<bool>{true});
            // Login and check under one session: a version 4 UUID.
            const RecordedRequest login = server.requests(kLogin).back();
            const RecordedRequest check = server.requests(kCheck).back();
            EXPECT_TRUE(std::regex_match(login.cookies.at("PHPSESSID"),
                                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab]"
                                                    "[0-9a-f]{3}-[0-9a-f]{12}")));
            EXPECT_EQ(check.cookies.at("PHPSESSID"), login.cookies.at("PHPSESSID"));
            EXPECT_EQ(login.body, std::string("login=line-3&password=") + kPassword);
            EXPECT_EQ(login.version, "HTTP/1.0");
            EXPECT_EQ(check.method, "POST");
            EXPECT_EQ(check.body, std::string("mac_id=") + kUuid);
        } else {
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            EXPECT_TRUE(FactoryWrites().empty());
            EXPECT_EQ(server.requests(kCheck).size(), checksBefore);
            server.next(kCheck);  // the check reply no request took
        }
    }
}

TEST_F(VerifyServices, NeutralLostSessionLogsInAgainAndWritesOnce) {
    VerifyTestServer server;
    UseNeutral(server);
    server.reply(kLogin, 200, R"({"code":0})");
    server.reply(kLogin, 200, R"({"code":0})");
    server.reply(kCheck, 200, R"({"code":3002,"message":"session lost"})");
    server.reply(kCheck, 200, R"({"code":0})");
    OpenPage();
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    m_page->VerifyNeutral();
    EXPECT_EQ(OnlyBox().text, std::string("设备[") + kUuid + "]密钥匹配成功!");
    EXPECT_EQ(FactoryWrites(), std::vector<bool>{true});
    std::vector<RecordedRequest> logins = server.requests(kLogin);
    std::vector<RecordedRequest> checks = server.requests(kCheck);
    ASSERT_EQ(logins.size(), 2u);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_NE(logins[0].cookies["PHPSESSID"], logins[1].cookies["PHPSESSID"]);
    EXPECT_EQ(checks[1].cookies["PHPSESSID"], logins[1].cookies["PHPSESSID"]);

    // Lost twice in a row: no box, nothing written.
    m_driver->Prompter().Clear();
    m_page->m_commands.clear();
    server.reply(kCheck, 200, R"({"code":"3002"})");
    server.reply(kLogin, 200, R"({"code":0})");
    server.reply(kCheck, 200, R"({"code":3002})");
    m_page->VerifyNeutral();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FactoryWrites().empty());
    EXPECT_EQ(server.requests(kLogin).size(), 3u);
}

TEST_F(VerifyServices, NeutralRefusalsAndFailures) {
    struct Case {
        const char* name;
        int status;
        std::string check;
        const char* box;
    };
    const Case cases[] = {
        {"code 17", 200, R"({"code":17,"message":"x"})", "校验失败,错误:code:17,x"},
        {"code as text", 200, R"({"code":"42abc","message":"重复"})", "校验失败,错误:code:42,重复"},
        {"no code", 200, R"({"message":"x"})", "校验失败,错误:"},
        {"no message", 200, R"({"code":9})", "校验失败,错误:code:9,服务回复无效:message"},
        {"status", 404, "{}", "校验失败,错误:HTTPStatus:404"},
        {"not an object", 200, "\"0\"", "校验失败,错误:服务回复无效:JSON"},
    };
    VerifyTestServer server;
    UseNeutral(server);
    server.reply(kLogin, 200, R"({"code":0})");
    OpenPage();
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver->Prompter().Clear();
        server.reply(kCheck, c.status, c.check);
        m_page->VerifyNeutral();
        mfc::PromptRequest box = OnlyBox();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_TRUE(FactoryWrites().empty());
    }
    EXPECT_EQ(server.requests(kLogin).size(), 1u);

    // Nobody listening: the network error's text.
    WriteIni(
        "configuration", "neutralLoginUrl",
        "http://127.0.0.1:" + std::to_string(orlextest::freeLoopbackPort(SOCK_STREAM)) + kLogin);
    OpenPage();
    m_page->VerifyNeutral();
    EXPECT_TRUE(std::regex_search(OnlyBox().text,
                                  std::regex("^登录校验平台失败,错误:.*Connection refused")))
        << OnlyBox().text;
}

TEST_F(VerifyServices, NeutralPageOpenedAgainLogsInWithANewSession) {
    VerifyTestServer server;
    UseNeutral(server);
    std::vector<std::string> sessions;
    for (int opening = 0; opening < 2; ++opening) {
        server.reply(kLogin, 200, R"({"code":0})");
        server.reply(kCheck, 200, R"({"code":0})");
        server.reply(kCheck, 200, R"({"code":0})");
        OpenPage();
        m_page->SetDlgItemText(IDC_UUID, kUuid);
        m_page->VerifyNeutral();
        m_page->VerifyNeutral();  // the same session again
        EXPECT_EQ(server.requests(kLogin).size(), static_cast<size_t>(opening + 1));
        sessions.push_back(server.requests(kLogin).back().cookies["PHPSESSID"]);
        EXPECT_EQ(server.requests(kCheck).back().cookies["PHPSESSID"], sessions.back());
        EXPECT_EQ(FactoryWrites(), (std::vector<bool>{true, true}));
    }
    EXPECT_NE(sessions[0], sessions[1]);
}

TEST_F(VerifyServices, NeutralTakesUrlsWithoutSchemeAndVerifiesHttps) {
    VerifyTestServer plain;
    UseNeutral(plain);
    WriteIni("configuration", "neutralLoginUrl",
             "127.0.0.1:" + std::to_string(plain.port()) + kLogin);
    plain.reply(kLogin, 200, R"({"code":0})");
    plain.reply(kCheck, 200, R"({"code":0})");
    OpenPage();
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    m_page->VerifyNeutral();
    EXPECT_EQ(FactoryWrites(), std::vector<bool>{true});

    VerifyTestServer tls(Certificates().serverCert, Certificates().serverKey);
    UseNeutral(tls);
    WriteIni("configuration", "verifyCaFile", Certificates().caFile);
    tls.reply(kLogin, 200, R"({"code":0})");
    tls.reply(kCheck, 200, R"({"code":0})");
    OpenPage();
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    m_page->VerifyNeutral();
    EXPECT_EQ(FactoryWrites(), std::vector<bool>{true});
    EXPECT_EQ(tls.requests().size(), 2u);

    VerifyTestServer stranger(Certificates().otherCaCert, Certificates().otherCaKey);
    UseNeutral(stranger);
    stranger.reply(kLogin, 200, R"({"code":0})");
    OpenPage();
    m_page->VerifyNeutral();
    EXPECT_TRUE(std::regex_search(OnlyBox().text, std::regex("certificate verify failed")));
    EXPECT_TRUE(stranger.requests().empty());
}

// ---- Secrets ----

// Collects every log line.
class LogLines : public Poco::Channel {
public:
    void log(const Poco::Message& msg) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_text += msg.getText() + "\n";
    }
    std::string text() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
};

TEST_F(VerifyServices, PasswordsMoveOutOfTheIniAndNothingSecretIsPrintedOrLogged) {
    // An old ini still holding the passwords gives them up.
    WriteIni("configuration", "verifyPwd", "from-the-ini");
    WriteIni("configuration", "neutralPwd", "neutral-ini");
    EXPECT_EQ(QCHELPER::CSecretsStore::Instance()->MigrateFrom(IniPath()), 2);
    char value[64] = "";
    GetPrivateProfileString("configuration", "verifyPwd", "gone", value, sizeof value,
                            IniPath().c_str());
    EXPECT_STREQ(value, "gone");

    VerifyTestServer mobile(Certificates().serverCert, Certificates().serverKey);
    VerifyTestServer neutral;
    UseMobile(mobile);
    UseNeutral(neutral);
    const std::string secretBody = "body-only-the-service-knows";
    mobile.reply(kLogin, 200, LoginOk());
    mobile.reply(kCheck, 200, kTokenRefused);
    mobile.reply(kLogin, 200, LoginOk());
    mobile.reply(kCheck, 200,
                 R"({"success":true,"code":0,"message":")" + secretBody +
                     R"(","result":{"totalElements":1}})");
    neutral.reply(kLogin, 200, R"({"code":0,"message":")" + secretBody + "\"}");
    neutral.reply(kCheck, 200, R"({"code":5,"message":")" + secretBody + "\"}");

    ORLEX::CLog& log = ORLEX::CLog::Instance();
    Poco::AutoPtr<LogLines> lines = new LogLines;
    const int oldLevel = log.GetLevel();
    Poco::Channel::Ptr oldChannel = log.getLogger().getChannel();
    log.getLogger().setChannel(lines);
    log.SetLevel("trace");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    OpenPage();
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    EXPECT_TRUE(VerifyMobile());
    m_page->VerifyNeutral();
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    log.SetLevel(ORLEX::CLog::GetLevelString(oldLevel));
    log.getLogger().setChannel(oldChannel);

    EXPECT_EQ(mobile.requests(kLogin).at(0).body,
              std::string("username=station-7&password=from-the-ini"));
    EXPECT_EQ(neutral.requests(kLogin).at(0).body, "login=line-3&password=neutral-ini");
    const std::string logged = lines->text();
    const std::string session = neutral.requests(kLogin).at(0).cookies["PHPSESSID"];
    for (const std::string& secret :
         {std::string("from-the-ini"), std::string("neutral-ini"), std::string(kToken),
          std::string(kKey), std::string(kCmei), secretBody, session, std::string("secretKey")}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in " << logged;
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret << " in " << printed;
    }
    // The debug lines name the endpoints and their status only.
    EXPECT_NE(logged.find(std::string("POST ") + kLogin + ": HTTP 200"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find(std::string("GET ") + kCheck + ": HTTP 200"), std::string::npos)
        << logged;
}

}  // namespace
