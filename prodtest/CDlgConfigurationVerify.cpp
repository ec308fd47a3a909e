// The configuration page's identity verification: the mobile-platform
// service (HTTPS, token login) and the neutral service (HTTP, session
// cookie). Each request reads its settings at the moment it runs; the
// passwords come from the secrets file.

#include <ctime>

#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CMobileVerifyClient.h"
#include "prodtest/CNeutralVerifyClient.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/LangFormat.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"

namespace {

// The device check of the mobile service waits this long in each phase.
constexpr const char* kCheckTimeoutMs = "10000";

std::string Setting(const char* key) {
    return CDlgConfiguration::ReadIniString("configuration", key);
}

std::string Secret(const char* key) {
    return QCHELPER::CSecretsStore::Instance()->Get("configuration", key, "");
}

// The connection of a request; timeoutKey names its time-out setting (ms),
// whose default (0: Poco's own) is defaultMs.
QCHELPER::VerifyConnection Connection(const char* timeoutKey, const char* defaultMs) {
    QCHELPER::VerifyConnection connection;
    connection.caFile = Setting("verifyCaFile");
    connection.timeoutMs = CDlgConfiguration::ReadIniInt("configuration", timeoutKey, defaultMs,
                                                         QCHELPER::GetConfigIniPath());
    return connection;
}

// The mobile check's time-out, and the one of every other request.
QCHELPER::VerifyConnection CheckConnection() {
    return Connection("verifyCheckTimeoutMs", kCheckTimeoutMs);
}
QCHELPER::VerifyConnection RequestConnection() {
    return Connection("verifyRequestTimeoutMs", "0");
}

std::string Text(const char* key, unsigned resId) {
    return GetLangTextOrString("configuration", key, resId);
}

// "%Y-%m-%d %H:%M:%S" of whole seconds since 1970 in local time.
std::string LocalTimeText(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&t, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return text;
}

}  // namespace

void CDlgConfiguration::TipBox(const std::string& text, UINT icon) {
    MessageBox(text.c_str(), GetLangText("string", "szTip", IDS_TIP).c_str(), MB_OK | icon);
}

bool CDlgConfiguration::VerifyMobile(const std::string& uuid, const std::string& cmei,
                                     const std::string& key) {
    // A refused token is worth one new login, no more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_mobileLoggedIn == 0 && MobileLogin()) {
            m_mobileLoggedIn = 1;
        }
        if (m_mobileLoggedIn != 1) {
            return false;
        }
        if (MobileCheckDevice(uuid, cmei, key)) {
            return true;
        }
        if (m_mobileLoggedIn != 0) {
            return false;
        }
    }
    return false;
}

bool CDlgConfiguration::MobileLogin() {
    QCHELPER::MobileLoginResult result =
        QCHELPER::CMobileVerifyClient::Login(Setting("verifyLoginUrl"), Setting("verifyAccount"),
                                             Secret("verifyPwd"), RequestConnection());
    if (result.ok) {
        m_accessToken = result.token;
        return true;
    }
    TipBox(Text("msgLoginVerifySystemFailed", IDS_LOGIN_VERIFY_SYSTEM_FAILED) + result.errorText,
           MB_ICONERROR);
    return false;
}

bool CDlgConfiguration::MobileCheckDevice(const std::string& uuid, const std::string& cmei,
                                          const std::string& key) {
    using QCHELPER::MobileCheckResult;
    MobileCheckResult result = QCHELPER::CMobileVerifyClient::CheckDevice(
        Setting("verifyDevVerifyUrl"), m_accessToken, uuid, cmei, key, CheckConnection());
    switch (result.outcome) {
        case MobileCheckResult::Matched:
            TipBox(FillLangText(Text("msgVerifyDevKeySuccess", IDS_VERIFY_DEVKEY_SUCCESS), {uuid}),
                   MB_ICONINFORMATION);
            return true;
        case MobileCheckResult::NotMatched:
            TipBox(FillLangText(Text("msgVerifyDevKeyFailed", IDS_VERIFY_DEVKEY_FAILED), {uuid}),
                   MB_ICONERROR);
            return false;
        case MobileCheckResult::AlreadyVerified:
            TipBox(FillLangText("校验失败！发现该组数据已经被校验，请确认该设备ID是否已经被使用,"
                                "上次校验时间:%s",
                                {LocalTimeText(result.timestampMs / 1000)}),
                   MB_ICONERROR);
            return false;
        case MobileCheckResult::NoTotal:
            return false;
        case MobileCheckResult::TokenRefused:
            m_mobileLoggedIn = 0;
            return false;
        case MobileCheckResult::Failed:
            break;
    }
    TipBox(Text("msgVerifyFailed", IDS_VERIFY_FAILED) + result.errorText, MB_ICONERROR);
    return false;
}

void CDlgConfiguration::VerifyNeutral() {
    // A lost session is worth one new login, no more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_neutralLoggedIn == 0 && NeutralLogin()) {
            m_neutralLoggedIn = 1;
        }
        if (m_neutralLoggedIn != 1) {
            return;
        }
        CString uuid;
        GetDlgItemText(IDC_UUID, uuid);
        if (NeutralCheckDevice(uuid.str())) {
            // The factory data go to the device without their success box.
            QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_SET_FACTORY);
            return;
        }
        if (m_neutralLoggedIn != 0) {
            return;
        }
    }
}

bool CDlgConfiguration::NeutralLogin() {
    // Every login gets a new session, a failed one too.
    m_neutralSessionId = QCHELPER::CNeutralVerifyClient::NewSessionId();
    QCHELPER::NeutralResult result = QCHELPER::CNeutralVerifyClient::Login(
        Setting("neutralLoginUrl"), m_neutralSessionId, Setting("neutralAccount"),
        Secret("neutralPwd"), RequestConnection());
    if (result.outcome == QCHELPER::NeutralResult::Accepted) {
        return true;
    }
    TipBox(Text("msgLoginVerifySystemFailed", IDS_LOGIN_VERIFY_SYSTEM_FAILED) + result.errorText,
           MB_ICONERROR);
    return false;
}

bool CDlgConfiguration::NeutralCheckDevice(const std::string& uuid) {
    using QCHELPER::NeutralResult;
    NeutralResult result = QCHELPER::CNeutralVerifyClient::CheckDevice(
        Setting("neutralDevVerifyUrl"), m_neutralSessionId, uuid, RequestConnection());
    if (result.outcome == NeutralResult::Accepted) {
        TipBox(FillLangText(Text("msgVerifyDevKeySuccess", IDS_VERIFY_DEVKEY_SUCCESS), {uuid}),
               MB_ICONINFORMATION);
        return true;
    }
    if (result.outcome == NeutralResult::SessionLost) {
        m_neutralLoggedIn = 0;
        return false;
    }
    TipBox(Text("msgVerifyFailed", IDS_VERIFY_FAILED) + result.errorText, MB_ICONERROR);
    return false;
}
