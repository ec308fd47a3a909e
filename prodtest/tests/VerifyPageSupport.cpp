#include "VerifyPageSupport.h"

#include <cstdlib>
#include <ctime>

#include "platform/win32/PrivateProfile.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CSilentCommands.h"
#include "prodtest/Resource.h"

namespace corvalatest {

namespace {

void Write(const std::string& ini, const char* key, const std::string& value) {
    ASSERT_TRUE(WritePrivateProfileString("configuration", key, value.c_str(), ini.c_str()));
}

}  // namespace

std::string MobileLoginOk(const std::string& token) {
    return R"({"success":true,"code":200,"message":"ok","timestamp":1,"result":")" + token +
           R"("})";
}

std::string MobileCheckReply(int total) {
    return R"({"success":true,"code":0,"message":"ok","timestamp":1,"result":{"totalElements":)" +
           std::to_string(total) + "}}";
}

BOOL CommandRecordingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Commands only: the edits' notifications come this way too.
    if (HIWORD(wParam) == BN_CLICKED) {
        m_commands.push_back({LOWORD(wParam), QCHELPER::CSilentCommands::IsMarked(lParam)});
    }
    return TestPage::OnCommand(wParam, lParam);
}

std::vector<bool> CommandRecordingPage::Marks(int id) const {
    std::vector<bool> marks;
    for (const auto& [command, marked] : m_commands) {
        if (command == id) {
            marks.push_back(marked);
        }
    }
    return marks;
}

void WriteMobileSettings(const std::string& ini, const VerifyTestServer& server,
                         const std::string& host) {
    Write(ini, "verifyAccount", "station-7");
    Write(ini, "verifyLoginUrl", server.url(kVerifyLoginPath, host));
    Write(ini, "verifyDevVerifyUrl", server.url(kVerifyCheckPath, host));
    Write(ini, "verifyCaFile", Certificates().caFile);
}

void WriteNeutralSettings(const std::string& ini, const VerifyTestServer& server) {
    Write(ini, "neutralAccount", "line-3");
    Write(ini, "neutralLoginUrl", server.url(kVerifyLoginPath));
    Write(ini, "neutralDevVerifyUrl", server.url(kVerifyCheckPath));
}

void StoreVerifyPasswords() {
    QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
    secrets->Set("configuration", "verifyPwd", kVerifyPassword);
    secrets->Set("configuration", "neutralPwd", kVerifyPassword);
    ASSERT_TRUE(secrets->Save());
}

void VerifyPageTest::SetUp() {
    ProgramFolderTest::SetUp();
    m_oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "CST-8", 1);
    tzset();
    ASSERT_EQ(Certificates().error, "");
    PrepareProgramAlone();
    StoreVerifyPasswords();
}

void VerifyPageTest::TearDown() {
    ClosePage();
    if (m_oldTz.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", m_oldTz.c_str(), 1);
    }
    tzset();
    ProgramFolderTest::TearDown();
}

void VerifyPageTest::OpenPage() {
    ClosePage();
    m_page = std::make_unique<CommandRecordingPage>();
    ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
    m_driver->PumpUntilIdle();
    m_page->m_commands.clear();
    m_driver->Prompter().Clear();
}

void VerifyPageTest::ClosePage() {
    if (m_page && m_page->GetSafeHwnd()) {
        m_page->DestroyWindow();
        m_driver->PumpUntilIdle();
    }
    m_page.reset();
}

mfc::PromptRequest VerifyPageTest::OnlyBox() {
    std::vector<mfc::PromptRequest> boxes = Boxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? mfc::PromptRequest{} : boxes.front();
}

std::vector<bool> VerifyPageTest::Commands(int id) {
    m_driver->PumpUntilIdle();
    return m_page ? m_page->Marks(id) : std::vector<bool>{};
}

}  // namespace corvalatest
