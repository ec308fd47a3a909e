// The control's login: the host-name resolution with its retry box, the
// login itself and the abilities taken after it, the logout, and the queue
// of their results that the main panel's 10 ms timer drains into events.

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "bedrock/ByteOrder.h"
#include "bedrock/Config.h"
#include "bedrock/Logging.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/DefaultLogins.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/CDlgAlarm.h"
#include "browserctl/dialogs/CDlgDomainFail.h"
#include "browserctl/panel/CMainWnd.h"
#include "platform/win32/WinBase.h"

namespace {

constexpr int kResolveTries = 11;
constexpr int kResolvePauseMs = 30;
constexpr int kAfterBoxPauseMs = 1000;
constexpr int kBeforeRetryPauseMs = 500;
constexpr const char* kResolveTimeoutSetting = "resolve.timeout.ms";
constexpr int kDefaultResolveTimeoutMs = 2000;

// One IPv4 lookup on a thread of its own, waited for at most timeoutMs; a
// lookup that outlives the wait finishes on its own and its answer is dropped.
bool SystemLookup(const std::string& host, std::string* dotted) {
    struct Lookup {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;  // @GuardedBy lock
        bool found = false;     // @GuardedBy lock
        std::string address;    // @GuardedBy lock
    };
    auto state = std::make_shared<Lookup>();
    std::thread([state, host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        std::string address;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0) {
            for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
                char text[INET_ADDRSTRLEN] = {0};
                if (ai->ai_family == AF_INET && ai->ai_addr != nullptr &&
                    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr,
                              text, sizeof text) != nullptr) {
                    address = text;
                    break;
                }
            }
            freeaddrinfo(result);
        }
        std::lock_guard<std::mutex> lock(state->lock);
        state->finished = true;
        state->found = !address.empty();
        state->address = address;
        state->done.notify_all();
    }).detach();
    const int timeoutMs =
        std::max(1, ORLEX::Config::getInt(kResolveTimeoutSetting, kDefaultResolveTimeoutMs));
    std::unique_lock<std::mutex> lock(state->lock);
    if (!state->done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return state->finished; })) {
        ORLEX_LOG_WARNING("host lookup of " << host << " took more than " << timeoutMs << " ms");
        return false;
    }
    if (state->found) {
        *dotted = state->address;
    }
    return state->found;
}

std::string Utf8(const CString& text) {
    std::string out;
    CStringToStdUtf8(text, out);
    return out;
}

CString Wide(const char* field, size_t size) {
    CString out;
    StdUtf8ToCString(out, std::string(field, strnlen(field, size)));
    return out;
}

// Copies UTF-8 text into a fixed field, cut at a character boundary so
// that a terminator always fits.
template <size_t N>
void CopyUtf8(char (&field)[N], const std::string& text) {
    size_t n = std::min(text.size(), N - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0U) == 0x80U) {
        --n;
    }
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), n);
}

// The saved password of (address, user) for a login the page gave without
// one; empty when none is saved.
std::string SavedPassword(const std::string& address, const std::string& user) {
    tagDefaultLogin entry;
    entry.address = address;
    std::string password;
    if (!address.empty() && FindDefaultLogin(entry) == 1 && entry.save && entry.user == user &&
        entry.hasPassword) {
        FindDefaultLoginPassword(address, password);
    }
    return password;
}

void Wipe(std::string& secret) {
    if (!secret.empty()) {
        WipeSecretBytes(&secret[0], secret.size());
    }
    secret.clear();
}

// The split code of the drain for m channels.
int SplitForChannels(int m) {
    if (m <= 1) {
        return 1;
    }
    if (m <= 4) {
        return 4;
    }
    if (m == 5) {
        return 5;
    }
    if (m == 6) {
        return 106;
    }
    if (m <= 8) {
        return 108;
    }
    if (m == 9) {
        return 9;
    }
    if (m <= 13) {
        return 113;
    }
    return 16;
}

}  // namespace

// ---- host names ----

bool CKQ410Ctrl::ResolveHost(const std::string& text, uint8_t* named, std::string* address) {
    if (text.empty()) {
        // The system's lookup of an empty text would name this computer.
        return false;
    }
    const HostLookup& lookup = m_hostLookup ? m_hostLookup : HostLookup(SystemLookup);
    std::string dotted;
    if (std::isalpha(static_cast<unsigned char>(text[0])) != 0 || text.size() > 15) {
        if (!lookup(text, &dotted) || dotted.empty()) {
            return false;
        }
        *named = 1;
        *address = dotted;
        return true;
    }
    *named = 0;
    *address = lookup(text, &dotted) && !dotted.empty() ? dotted : text;
    return true;
}

void CKQ410Ctrl::PauseLogin(int ms) {
    if (m_loginPause) {
        m_loginPause(ms);
    } else {
        ::Sleep(static_cast<DWORD>(ms));
    }
}

bool CKQ410Ctrl::ResolveWithRetry(const std::string& text, uint8_t* named, std::string* address) {
    for (;;) {
        for (int attempt = 0; attempt < kResolveTries; ++attempt) {
            if (attempt > 0) {
                PauseLogin(kResolvePauseMs);
            }
            if (text.size() < kHostTextLimit && ResolveHost(text, named, address)) {
                return true;
            }
        }
        CDlgDomainFail box(this);
        box.m_control = this;
        box.m_host = m_strIP;
        const INT_PTR answer = box.DoModal();
        PauseLogin(kAfterBoxPauseMs);
        if (answer != IDOK) {
            FireCloseIE(1);
            return false;
        }
        PauseLogin(kBeforeRetryPauseMs);
    }
}

// ---- login ----

long CKQ410Ctrl::Login() {
    auto record = std::make_unique<tagLoginRequest>();
    std::memset(record.get(), 0, sizeof *record);
    record->mode = 3;
    record->port = static_cast<int32_t>(m_iPort);
    const std::string text = Utf8(m_strIP);
    const std::string user = Utf8(m_strName);
    std::string password = Utf8(m_strPassword);
    if (password.empty()) {
        password = SavedPassword(text, user);
    }
    if (text.empty() || user.size() > kLoginTextMax || password.size() > kLoginTextMax) {
        // No address (the system would name this computer), or texts the
        // record's fields cannot hold: a failed login, no lookup, no device call.
        Wipe(password);
        QueueLogin(std::move(record));
        return 1;
    }
    uint8_t named = 0;
    std::string address;
    if (!ResolveWithRetry(text, &named, &address)) {
        Wipe(password);
        return 0;
    }
    record->named = named;
    if (named != 0) {
        CopyUtf8(record->host, text);
    }
    CopyUtf8(record->address, address);
    CopyUtf8(record->user, user);
    CopyUtf8(record->password, password);
    Wipe(password);
    int login = 0;
    int channels = 0;
    const int result = m_engine->Login(record->host, record->address, record->port, record->user,
                                       record->password, &login, &channels);
    WipeSecretBytes(record->password, sizeof record->password);
    record->login = login;
    record->channels = channels;
    if (result == 1) {
        TakeLoginAbilities(*record);
    }
    record->refused = result == -2 ? 1 : 0;
    record->result = result == 1 ? 1 : (result == -2 ? -2 : 0);
    QueueLogin(std::move(record));
    return 1;
}

void CKQ410Ctrl::TakeLoginAbilities(tagLoginRequest& record) {
    const int login = record.login;
    m_alarmLogin.login = login;
    if (record.channels == 1) {
        m_iSlt = 1;
        SetWndSlt();
    }
    record.loggedIn = 1;
    int returned = 0;
    uint8_t ability41[24] = {};
    if (m_engine->QueryDevAbility(login, 41, ability41, sizeof ability41, &returned) == 1 &&
        ability41[8] == 1) {
        // A hybrid device: its pane titles leave out the address from now on.
        m_engine->SetHybridDevice(true);
        std::memcpy(m_alarmLogin.ability41, ability41, sizeof ability41);
        m_alarmLogin.ability41Known = 1;
        record.channels += ORLEX::Bytes::loadLE16(ability41);
    }
    uint8_t ability46[4] = {};
    if (m_engine->QueryDevAbility(login, 46, ability46, sizeof ability46, &returned) != 1 ||
        std::any_of(std::begin(ability46), std::end(ability46), [](uint8_t b) { return b == 0; })) {
        m_engine->SetNoTalkFormat(true);
    }
    m_alarmLogin.login = login;
    m_alarmLogin.deviceTypeKnown = 0;
    m_alarmLogin.deviceType = 0;
    uint8_t ability59[4] = {};
    if (m_engine->QueryDevAbility(login, 59, ability59, sizeof ability59, &returned) == 1) {
        m_alarmLogin.deviceTypeKnown = 1;
        m_alarmLogin.deviceType = static_cast<int32_t>(ORLEX::Bytes::loadLE32(ability59));
    }
    // The alarm dialog lays out its rows for this login at its next show.
    CDlgAlarm& alarm = AlarmDialog();
    alarm.SetLogin(login);
    if (m_alarmLogin.deviceTypeKnown != 0) {
        alarm.SetDeviceKind(m_alarmLogin.deviceType);
    }
    if (m_alarmLogin.ability41Known != 0) {
        alarm.SetAbility41(m_alarmLogin.ability41);
    }
}

void CKQ410Ctrl::QueueLogin(std::unique_ptr<tagLoginRequest> record) {
    std::lock_guard<std::mutex> lock(m_loginQueueLock);
    m_loginQueue.push_back(std::move(record));
}

// ---- logout ----

long CKQ410Ctrl::LogoutDevice(long login) {
    if (m_mainWnd) {
        m_mainWnd->ResetForLogout();
    }
    // The engine's logout answers 1 for any login; a login it does not know
    // logged nothing out.
    const bool known = m_engine->FindDeviceByLogin(static_cast<int>(login)) >= 0;
    if (m_engine->Logout(static_cast<int>(login)) != 1 || !known) {
        return 0;
    }
    auto record = std::make_unique<tagLoginRequest>();
    std::memset(record.get(), 0, sizeof *record);
    record->mode = 4;
    record->login = static_cast<int32_t>(login);
    QueueLogin(std::move(record));
    return 1;
}

// ---- the drain ----

void CKQ410Ctrl::DrainLoginQueue() {
    std::vector<std::unique_ptr<tagLoginRequest>> records;
    {
        std::lock_guard<std::mutex> lock(m_loginQueueLock);
        records.swap(m_loginQueue);
    }
    for (const auto& record : records) {
        if (record) {
            FireLoginRecord(*record);
        }
    }
}

void CKQ410Ctrl::FireLoginRecord(const tagLoginRequest& record) {
    if (record.mode == 4) {
        FireEvent(8, record.login);
        return;
    }
    if (record.mode != 3) {
        return;
    }
    FireEvent(22, m_alarmLogin.deviceType);
    const CString address = Wide(record.address, sizeof record.address);
    const CString user = Wide(record.user, sizeof record.user);
    const int result = record.loggedIn != 0 ? 1 : (record.refused != 0 ? -2 : 0);
    int m = record.channels;
    int returned = 0;
    uint8_t ability41[24] = {};
    if (m_engine->QueryDevAbility(record.login, 41, ability41, sizeof ability41, &returned) == 1 &&
        ability41[8] == 0) {
        m += ORLEX::Bytes::loadLE16(ability41);
    }
    m_engine->ChangeSplitMode(SplitForChannels(m));
    uint8_t ability59[4] = {};
    if (m_engine->QueryDevAbility(record.login, 59, ability59, sizeof ability59, &returned) == 1) {
        const uint32_t type = ORLEX::Bytes::loadLE32(ability59);
        if (type == 101 || type == 104) {
            m_iRealType = 0;
            m_iViewWnd = 1;
            m_iWndChan[0] = 1;
            m_iPlayingBufNum = 1;
            m_iID = record.login;
            m_engine->SetPlayBufferCount(1);
        }
    }
    // The password never goes back to the page.
    FireEvent(11, result, address, record.port, user, CString(), record.login);
    if (m_mainWnd) {
        m_mainWnd->ShowDefaultFluencyText();
    }
}
