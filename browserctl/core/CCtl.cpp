#include "browserctl/core/CCtl.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "bridgeplug/Bridgeplug.h"
#include "browserctl/core/BuiltinLangTable.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/ICtlOwner.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinUser.h"

namespace {

// The engines of the process, in construction order. SDK threads walk it
// under its lock (then take one engine's queue lock); construction and
// destruction change it under the lock alone.
struct EngineList {
    std::mutex lock;
    std::vector<CCtl*> engines;       // @GuardedBy lock
    bool messageCallBackSet = false;  // @GuardedBy lock; the adapter's message callback
};

EngineList& Engines() {
    // Never destroyed: device-library threads may still look at it while the
    // process exits.
    static EngineList* list = new EngineList;
    return *list;
}

constexpr int kAbility130 = 130;
constexpr int kAbility41 = 41;

// Clears an entry; the password through a wipe the compiler cannot drop.
void WipeEntry(tagDeviceEntry& e) {
    WipeSecretBytes(e.password, sizeof e.password);
    std::memset(&e, 0, sizeof e);
}

// Copies text into a fixed field (always terminated).
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

bool IsDottedIPv4(const char* text) {
    in_addr a{};
    return inet_pton(AF_INET, text, &a) == 1;
}

// One host lookup (IPv4); the first address in dotted form, or "".
std::string ResolveHost(const char* host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) {
        return {};
    }
    std::string dotted;
    for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET && ai->ai_addr != nullptr) {
            char text[INET_ADDRSTRLEN] = {0};
            const auto* sin = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
            if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) != nullptr) {
                dotted = text;
                break;
            }
        }
    }
    freeaddrinfo(result);
    return dotted;
}

// The channel mask of a 32-byte alarm payload: bit i when byte i is 1.
uint32_t ChannelMask(const char* data) {
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) {
        if (data[i] == 1) {
            mask |= 1u << i;
        }
    }
    return mask;
}

// The value of a message the control takes; false for one it refuses.
bool MessageValue(uint32_t type, const char* data, uint32_t length, uint32_t& value) {
    const bool alarm32 = (type >= 0x2101 && type <= 0x2105) || type == 0x2107 || type == 0x2108 ||
                         type == 0x210A || (type >= 0x210E && type <= 0x211D);
    if (alarm32) {
        if (data == nullptr || length != 32) {
            return false;
        }
        value = ChannelMask(data);
        return true;
    }
    if (type == 0x2106) {
        if (data == nullptr || length != 1) {
            return false;
        }
        value = static_cast<uint8_t>(data[0]);
        return true;
    }
    if (type == 0x3001) {
        value = 0;
        return true;
    }
    return false;
}

}  // namespace

CtlAdapterFactory CtlAdapterFactory::Library() {
    return CtlAdapterFactory{[](int kind) { return CreateObject(kind); },
                             [](CSDKBase* object) { DestoryObject(object); }};
}

CCtl::CCtl(ICtlOwner* owner, CtlAdapterFactory factory)
    : m_owner(owner),
      m_clock(&GetLocalSystemTime),
      m_factory(std::move(factory)),
      m_recorder(std::make_unique<CLocalRecorder>()) {
    m_recorder->SetFileSize(kRecordFileSizeMin);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_paneNotify[pane] = PaneNotifyContext{this, pane};
    }
    for (auto& e : m_devices) {
        std::memset(&e, 0, sizeof e);
    }
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_paneUsage.push_back(pane);
    }
    m_lang.EnterBuiltins();
    FillErrorMap();
    {
        EngineList& list = Engines();
        std::lock_guard<std::mutex> lock(list.lock);
        list.engines.push_back(this);
    }
    m_sdk = m_factory.create ? m_factory.create(1) : nullptr;
    m_lastError = m_sdk == nullptr ? -2 : 0;
}

CCtl::~CCtl() {
    DestroyAnalysisDialog();
    if (m_sdk != nullptr) {
        m_sdk->Cleanup();
        if (m_factory.destroy) {
            m_factory.destroy(m_sdk);
        }
        m_sdk = nullptr;
    }
    bool last = false;
    {
        EngineList& list = Engines();
        std::lock_guard<std::mutex> lock(list.lock);
        list.engines.erase(std::remove(list.engines.begin(), list.engines.end(), this),
                           list.engines.end());
        last = list.engines.empty();
        if (m_eventsEnabled) {
            // The library forgot its message callback in Cleanup; the next
            // engine's Init registers it again.
            list.messageCallBackSet = false;
        }
    }
    // The key lookups of the pages of other controls keep their file.
    if (last) {
        CLangIni::Instance()->SetFile("");
    }
    for (auto& e : m_devices) {
        WipeEntry(e);
    }
}

void CCtl::SetDisConnectCallBack(ConnectionCallBack callBack) {
    m_onDisConnect = std::move(callBack);
}

void CCtl::SetReConnectCallBack(ConnectionCallBack callBack) {
    m_onReConnect = std::move(callBack);
}

void CCtl::KeepSdkError() {
    int code = 0;
    if (m_sdk != nullptr && m_sdk->GetLastError(&code) == 1) {
        m_lastError = code;
    }
}

int CCtl::Init(HWND control, HWND panel, HWND item306, const HWND* paneTable, int /*ignored*/,
               const RECT& paneArea) {
    if (control == nullptr || panel == nullptr || item306 == nullptr || paneTable == nullptr) {
        return -1;
    }
    m_ability130 = false;
    ReadSettings();
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    // Every adapter object keeps its own init parameters, and each Init hands
    // them to the library: the engine's disconnect and reconnect callbacks.
    m_sdk->SetInitParams(&CCtl::OnDisConnect, &CCtl::OnReConnect);
    if (m_sdk->Init(this) == -1) {
        KeepSdkError();
        return -1;
    }
    m_eventsEnabled = true;
    {
        EngineList& list = Engines();
        std::lock_guard<std::mutex> lock(list.lock);
        if (!list.messageCallBackSet) {
            m_sdk->SetMessageCallBack(&CCtl::OnSDKMessage, this);
            list.messageCallBackSet = true;
        }
    }
    m_controlWnd = control;
    m_panelWnd = panel;
    m_item306Wnd = item306;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        for (int w = 0; w < kPaneWindows; ++w) {
            m_panes[pane].windows[w] = paneTable[pane * kPaneWindows + w];
        }
        m_panes[pane].ptz = tagPanePtz{};
    }
    for (int b = 0; b < kLayoutButtons; ++b) {
        m_layoutButtons[b] = paneTable[kPaneCount * kPaneWindows + b];
    }
    m_paneArea = paneArea;
    m_paneAreaWnd = panel;
    m_splitCount = m_singleChannelDevice ? 1 : 16;
    LayoutPanes();
    m_initialised = true;
    return 1;
}

int CCtl::Login(const char* displayName, const char* address, int port, const char* user,
                const char* password, int* login, int* channels) {
    if (displayName == nullptr || address == nullptr || user == nullptr || password == nullptr) {
        return -1;
    }
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    if (std::strlen(user) > kEntryUserMax || std::strlen(password) > kEntryPasswordMax) {
        return -1;
    }
    const int existing = FindDevice(address, port, user, password);
    if (existing >= 0) {
        if (login != nullptr) {
            *login = m_devices[existing].login;
        }
        if (channels != nullptr) {
            *channels = m_devices[existing].deviceInfo.channels;
        }
        return 1;
    }
    std::string target = address;
    if (!target.empty() && std::isalpha(static_cast<unsigned char>(target[0]))) {
        target = ResolveHost(address);
        if (target.empty()) {
            MessageBox(m_controlWnd, "Parse Domain Name Fail !", "Error", MB_OK);
            return -1;
        }
    } else if (!IsDottedIPv4(address)) {
        // The address names folders of recordings and snapshots later.
        return -1;
    }
    if (target.size() > kEntryAddressMax || m_deviceCount >= kDeviceTableSize) {
        return -1;
    }
    SDK_DEVICEINFO info{};
    int handle = 0;
    if (m_sdk->Login(target.c_str(), port, user, password, &info, &handle) != 1) {
        int code = 0;
        m_sdk->GetLastError(&code);
        m_lastError = code;
        if (login != nullptr) {
            *login = code;
        }
        ShowLoginRefusal(displayName, target.c_str(), port, code);
        return -2;
    }
    if (login != nullptr) {
        *login = handle;
    }
    if (channels != nullptr) {
        *channels = info.channels;
    }
    m_sdk->StartListen(handle);
    tagDeviceEntry& e = m_devices[m_deviceCount];
    std::memset(&e, 0, sizeof e);
    e.login = handle;
    CopyField(e.address, target.c_str());
    e.port = port;
    CopyField(e.user, user);
    CopyField(e.password, password);
    e.deviceInfo = info;
    for (auto& channel : e.channels) {
        std::fill(std::begin(channel.picture), std::end(channel.picture), 50);
    }
    e.findHandle = 0;
    e.upgradeHandle = 0;
    ++m_deviceCount;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_connLogins.push_back(handle);
    }
    m_singleChannelDevice = info.channels == 1;
    m_ability130 = false;
    uint32_t ability[4] = {0, 0, 0, 0};
    int returned = 0;
    if (QueryDevAbility(handle, kAbility130, ability, sizeof ability, &returned) == 1) {
        m_ability130 = (ability[0] & 1u) != 0;
    }
    // The dispatcher reads the kept decoder channel count, never the device.
    uint8_t decoders[24] = {};
    int decoderBytes = 0;
    if (QueryDevAbility(handle, kAbility41, decoders, sizeof decoders, &decoderBytes) == 1) {
        e.decoderChannels = ORLEX::Bytes::loadLE16(decoders);
    }
    LoadAlarmActions(m_deviceCount - 1);
    return 1;
}

void CCtl::ShowLoginRefusal(const char* displayName, const char* address, int port, int error) {
    const std::string device = GetLangText(LangId::str_DENGLUSHEBEI);
    CString text;
    const uint32_t code = static_cast<uint32_t>(error);
    if (code == 0x80000064u) {
        text.Format("%s %s(%s:%u) %s%s!", device.c_str(), displayName, address,
                    static_cast<unsigned>(port), GetLangText(LangId::userInfoPwd).c_str(),
                    GetLangText(LangId::strCuowu).c_str());
    } else if (code >= 0x80000065u && code <= 0x8000006Cu) {
        text.Format("%s %s(%s:%u) %s!", device.c_str(), displayName, address,
                    static_cast<unsigned>(port), GetLangText(error).c_str());
    } else {
        text.Format("%s %s(%s:%u) %s, \r\n%s, \r\n%s !", device.c_str(), displayName, address,
                    static_cast<unsigned>(port), GetLangText(LangId::strShibai).c_str(),
                    GetLangText(LangId::strPleChkUP).c_str(),
                    GetLangText(LangId::strRetryLat).c_str());
    }
    MessageBox(m_controlWnd, text, GetLangText(LangId::strCuowu).c_str(), MB_OK);
}

int CCtl::Logout(int login) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    m_sdk->StopListen(login);
    const int index = FindDeviceByLogin(login);
    if (index >= 0) {
        for (int pane = 0; pane < kPaneCount; ++pane) {
            if (m_panes[pane].login == login || m_panes[pane].localPlayback) {
                StopPane(pane);
            }
        }
        RemoveDevice(index);
        std::lock_guard<std::mutex> lock(m_queueLock);
        auto it = std::find(m_connLogins.begin(), m_connLogins.end(), login);
        if (it != m_connLogins.end()) {
            m_connLogins.erase(it);
        }
    }
    m_sdk->Logout(login);
    return 1;
}

const tagDeviceEntry* CCtl::GetDeviceEntry(int index) const {
    return index >= 0 && index < m_deviceCount ? &m_devices[index] : nullptr;
}

int CCtl::FindDeviceByLogin(int login) const {
    if (login == 0) {
        return -1;
    }
    for (int i = 0; i < m_deviceCount; ++i) {
        if (m_devices[i].login == login) {
            return i;
        }
    }
    return -1;
}

int CCtl::FindDevice(const char* address, int port, const char* user, const char* password) const {
    if (address == nullptr || user == nullptr || password == nullptr) {
        return -1;
    }
    for (int i = 0; i < m_deviceCount; ++i) {
        const tagDeviceEntry& e = m_devices[i];
        if (std::strcmp(e.address, address) == 0 && e.port == port &&
            std::strcmp(e.user, user) == 0 && std::strcmp(e.password, password) == 0) {
            return i;
        }
    }
    return -1;
}

int CCtl::RemoveDevice(int index) {
    if (index < 0 || index >= m_deviceCount) {
        return -1;
    }
    WipeEntry(m_devices[index]);
    for (int i = index; i + 1 < m_deviceCount; ++i) {
        m_devices[i] = m_devices[i + 1];
    }
    // The last place is free now; its bytes (a password too) go.
    WipeEntry(m_devices[m_deviceCount - 1]);
    --m_deviceCount;
    return 1;
}

int CCtl::FirstLoginHandle() const {
    return m_deviceCount > 0 ? m_devices[0].login : 0;
}

int32_t CCtl::OnSDKMessage(int32_t type, int32_t login, char* data, uint32_t length,
                           char* /*address*/, int32_t /*port*/, void* /*user*/) {
    uint32_t value = 0;
    if (!MessageValue(static_cast<uint32_t>(type), data, length, value)) {
        return 0;
    }
    const SYSTEMTIME now = GetLocalSystemTime();
    EngineList& list = Engines();
    std::lock_guard<std::mutex> lock(list.lock);
    for (CCtl* engine : list.engines) {
        if (!engine->m_eventsEnabled) {
            continue;
        }
        auto message = std::make_unique<tagSDKMessage>();
        message->type = static_cast<uint32_t>(type);
        message->login = login;
        message->value = value;
        message->time = now;
        std::lock_guard<std::mutex> queueLock(engine->m_queueLock);
        engine->m_sdkMessages.push_back(std::move(message));
    }
    return 1;
}

void CCtl::PushSDKMessage(std::unique_ptr<tagSDKMessage> message) {
    if (!message) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_sdkMessages.push_back(std::move(message));
}

std::vector<std::unique_ptr<tagSDKMessage>> CCtl::TakeSDKMessages() {
    std::vector<std::unique_ptr<tagSDKMessage>> taken;
    std::lock_guard<std::mutex> lock(m_queueLock);
    taken.swap(m_sdkMessages);
    return taken;
}

void CCtl::OnRealData(int32_t play, int32_t dataType, const void* data, uint32_t length,
                      const uint8_t* frameInfo, void* user) {
    if ((dataType != 1 && dataType != 2 && dataType != 4 && dataType != 5) || data == nullptr ||
        length < 2 || (dataType == 1 && frameInfo == nullptr) || user == nullptr) {
        return;
    }
    auto* engine = static_cast<CCtl*>(user);
    EngineList& list = Engines();
    std::lock_guard<std::mutex> lock(list.lock);
    if (std::find(list.engines.begin(), list.engines.end(), engine) == list.engines.end() ||
        dataType == 2) {
        return;
    }
    engine->m_recorder->OnData(
        play, dataType, data, length, frameInfo, [engine](const CLocalRecorder::Stopped& stopped) {
            // The pane's state is the UI thread's: it is
            // told, and clears it on its next look.
            engine->PostToPanel(2, static_cast<LPARAM>(stopped.pane) << 16);
            {
                std::lock_guard<std::mutex> n(engine->m_noticeLock);
                engine->m_stopped.push_back(stopped);
            }
            engine->QueueNotice(102, stopped.login, stopped.channel, 0, 0, "");
        });
}

int32_t CCtl::OnPaneNotifyCallback(int32_t /*handle*/, int32_t kind, int32_t /*a*/, int32_t /*b*/,
                                   int32_t /*c*/, void* user) {
    if (kind != 1 || user == nullptr) {
        return 0;
    }
    // The user value lies inside its engine: it is read only while that
    // engine is in the list.
    const auto* ctx = static_cast<const PaneNotifyContext*>(user);
    EngineList& list = Engines();
    std::lock_guard<std::mutex> lock(list.lock);
    for (CCtl* engine : list.engines) {
        const PaneNotifyContext* first = engine->m_paneNotify.data();
        if (ctx < first || ctx >= first + kPaneCount) {
            continue;
        }
        const int pane = static_cast<int>(ctx - first);
        if (!engine->m_notifySent[pane].exchange(true) && engine->m_controlWnd != nullptr) {
            // Posted, never sent: the UI thread may be waiting in the device library.
            PostMessage(engine->m_controlWnd, WM_SDK_NOTIFY, 2, pane);
        }
        break;
    }
    return 0;
}

void CCtl::OnDisConnect(int32_t login, char* address, int32_t port, void* /*user*/) {
    DispatchConnection(login, address, port, false);
}

void CCtl::OnReConnect(int32_t login, char* address, int32_t port, void* /*user*/) {
    DispatchConnection(login, address, port, true);
}

void CCtl::DispatchConnection(int32_t login, const char* address, int32_t port, bool reconnected) {
    // The library keeps one user value for the whole process: the engine that
    // logged the handle in is found here instead.
    const std::string text = address != nullptr ? address : "";
    EngineList& list = Engines();
    std::lock_guard<std::mutex> lock(list.lock);
    for (CCtl* engine : list.engines) {
        bool owns = false;
        {
            std::lock_guard<std::mutex> queueLock(engine->m_queueLock);
            owns = std::find(engine->m_connLogins.begin(), engine->m_connLogins.end(), login) !=
                   engine->m_connLogins.end();
        }
        const ConnectionCallBack& callBack =
            reconnected ? engine->m_onReConnect : engine->m_onDisConnect;
        if (owns && callBack) {
            callBack(login, text, port);
        }
    }
}
