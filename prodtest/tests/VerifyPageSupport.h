#pragma once

// The configuration page with the verification services in the tests: a page
// that records the commands reaching it (with their silent marks), the
// services' settings for the test servers, and a fixture of the page alone
// with the passwords stored and the local time pinned.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "VerifyTestServer.h"

namespace corvalatest {

inline constexpr char kVerifyLoginPath[] = "/api/auth/login";
inline constexpr char kVerifyCheckPath[] = "/api/device/verify";
inline constexpr char kVerifyToken[] = "tok-3f9a77";
inline constexpr char kVerifyPassword[] = "s3cret-pw";

// The mobile service's replies: a login with token, a check with totalElements.
std::string MobileLoginOk(const std::string& token = kVerifyToken);
std::string MobileCheckReply(int total);

// The page with a record of the commands (BN_CLICKED) that reached it.
class CommandRecordingPage : public TestPage {
public:
    using TestPage::TestPage;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The marks (silent or not) of the commands id that came, in order.
    std::vector<bool> Marks(int id) const;

    std::vector<std::pair<int, bool>> m_commands;  // id, marked silent
};

// The services' settings in ini for server's paths kVerifyLoginPath and
// kVerifyCheckPath (mobile: by host, trusting the test CA).
void WriteMobileSettings(const std::string& ini, const VerifyTestServer& server,
                         const std::string& host = "127.0.0.1");
void WriteNeutralSettings(const std::string& ini, const VerifyTestServer& server);
// Both passwords kVerifyPassword in the secrets file.
void StoreVerifyPasswords();

// The page alone (no devices), the local time China's (CST-8, no tzdata needed).
class VerifyPageTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void OpenPage();
    void ClosePage();
    void UseMobile(const VerifyTestServer& server, const std::string& host = "127.0.0.1") {
        WriteMobileSettings(IniPath(), server, host);
    }
    void UseNeutral(const VerifyTestServer& server) { WriteNeutralSettings(IniPath(), server); }
    std::vector<mfc::PromptRequest> Boxes() { return m_driver->Prompter().Prompts(); }
    // The one box shown; fails unless exactly one was.
    mfc::PromptRequest OnlyBox();
    // The marks of the commands id that reached the page, after pumping.
    std::vector<bool> Commands(int id);

    std::unique_ptr<CommandRecordingPage> m_page;
    std::string m_oldTz;
};

}  // namespace corvalatest
