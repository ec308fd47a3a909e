// The control object: construction and destruction, the live-control set,
// the control window and its messages, the engine binding, the draw
// callbacks, the events and the services pages call.

#include "browserctl/control/CKQ410Ctrl.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "bedrock/Logging.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/EngineUtils.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "browserctl/panel/CMainWnd.h"
#include "platform/mfc/WinUser.h"
#include "platform/win32/PrivateProfile.h"

namespace {

// The live controls and the draw-callback flag. The lock also keeps a
// control alive while a draw callback reads its panes.
std::mutex g_liveLock;
std::vector<CKQ410Ctrl*> g_live;  // @GuardedBy g_liveLock
bool g_drawCallbackRegistered = false;

std::function<CtlAdapterFactory()>& AdapterFactoryHook() {
    static std::function<CtlAdapterFactory()> hook;
    return hook;
}

CtlAdapterFactory NewAdapterFactory() {
    const auto& hook = AdapterFactoryHook();
    return hook ? hook() : CtlAdapterFactory::Library();
}

CString FromAnsi(const char* text) {
    CString out;
    StdAnsiToCString(out, std::string(text, strnlen(text, 260)));
    return out;
}

// The panel items whose windows CCtl::Init takes after the panes.
constexpr int kPaneItems[kPaneWindows] = {601, 801, 401, 501, 1001, 701, 661, 837};
constexpr int kButtonItems[kLayoutButtons] = {312, 311, 300, 301, 319, 302, 303, 304,
                                              305, 307, 308, 309, 310, 781, 314};

}  // namespace

void CKQ410Ctrl::SetAdapterFactory(std::function<CtlAdapterFactory()> factory) {
    AdapterFactoryHook() = std::move(factory);
}

CKQ410Ctrl::CKQ410Ctrl() {
    m_engine = std::make_unique<CCtl>(this, NewAdapterFactory());
    std::lock_guard<std::mutex> lock(g_liveLock);
    g_live.push_back(this);
}

CKQ410Ctrl::~CKQ410Ctrl() {
    for (auto* dialog : {&m_dlgAlarm, &m_dlgRRecFile}) {
        if (*dialog && (*dialog)->GetSafeHwnd()) {
            (*dialog)->DestroyWindow();
        }
    }
    StopLinkageWorker();
    {
        // Only this control leaves the set; the others stay reachable.
        std::lock_guard<std::mutex> lock(g_liveLock);
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    }
    m_videoPasswords.clear();
    {
        std::lock_guard<std::mutex> lock(m_alarmQueueLock);
        m_alarmQueue.clear();
        m_linkageInbox.clear();
    }
    m_bursts.clear();
    m_dlgPTZAdvCfg.reset();
    m_dlgImg.reset();
    m_dlgUser.reset();
    m_dlgLog.reset();
    m_dlgRRecFile.reset();
    m_dlgAlarm.reset();
    m_dlgTorel.reset();
    if (m_mainWnd && m_mainWnd->GetSafeHwnd()) {
        m_mainWnd->DestroyWindow();
    }
    m_engine.reset();
    m_mainWnd.reset();
    if (m_hWnd) {
        DestroyWindow();
    }
}

std::vector<CKQ410Ctrl*> CKQ410Ctrl::LiveControls() {
    std::lock_guard<std::mutex> lock(g_liveLock);
    return g_live;
}

bool CKQ410Ctrl::DrawCallbackRegistered() {
    std::lock_guard<std::mutex> lock(g_liveLock);
    return g_drawCallbackRegistered;
}

BOOL CKQ410Ctrl::CreateControlWindow(CWnd& parent, const RECT& rect) {
    return Create(nullptr, "KQ410", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &parent, 1);
}

HWND CKQ410Ctrl::GetPanelWindow() const {
    return m_mainWnd ? m_mainWnd->GetSafeHwnd() : nullptr;
}

// ---- the window ----

LRESULT CKQ410Ctrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            if (result != -1) {
                OnCreateWindow();
            }
            return result;
        }
        case WM_PLAYBACK_POSITION:
            OnPlaybackPosition(wParam, lParam);
            return 0;
        case WM_UPGRADE_REPORT:
            OnUpgradeReport(wParam, lParam);
            return 0;
        case WM_SDK_NOTIFY:
            OnSdkNotify(wParam, lParam);
            return 0;
        case WM_ALARM_LINKAGE:
            OnLinkagePosted();
            return 0;
        case WM_TIMER:
            if (wParam >= kFirstBurstTimer && wParam <= kLastBurstTimer) {
                OnCaptureTimer(wParam);
            }
            return CWnd::WindowProc(message, wParam, lParam);
        case WM_SIZE: {
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            if (!m_bFullScreen && m_mainWnd && m_mainWnd->GetSafeHwnd()) {
                CRect client;
                GetClientRect(&client);
                m_mainWnd->MoveWindow(&client);
                PlacePlayArea();
            }
            return result;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CKQ410Ctrl::OnCreateWindow() {
    auto panel = std::make_unique<CMainWnd>();
    panel->SetHost(this);
    if (panel->CreatePanel(this)) {
        m_mainWnd = std::move(panel);
    }
    if (m_mainWnd && m_mainWnd->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_mainWnd->MoveWindow(&client);
        PlacePlayArea();
    }
}

BOOL CKQ410Ctrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->wParam == VK_ESCAPE) {
        if (m_bFullScreen) {
            FullScreen();
        }
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CKQ410Ctrl::OnPlaybackPosition(WPARAM handle, LPARAM position) {
    float value = 0.0F;
    const auto bits = static_cast<uint32_t>(position);
    std::memcpy(&value, &bits, sizeof value);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const tagPaneState* state = m_engine->GetPane(pane);
        if (state->remotePlayHandle == 0 ||
            state->remotePlayHandle != static_cast<int32_t>(handle)) {
            continue;
        }
        if (value < 0.0F) {
            m_engine->StopPane(pane);
            m_engine->SetPanePosition(pane, 0.0F);
        } else {
            m_engine->SetPanePosition(pane, value);
        }
        return;
    }
}

void CKQ410Ctrl::OnUpgradeReport(WPARAM login, LPARAM value) {
    const auto v = static_cast<float>(static_cast<int32_t>(value));
    if (v < -1.0F || v >= 1.0F) {
        m_engine->StopUpgrade(static_cast<int>(login));
    }
}

void CKQ410Ctrl::OnSdkNotify(WPARAM kind, LPARAM pane) {
    if (kind == 2) {
        m_engine->SetSelectedPane(static_cast<int>(pane));
        m_engine->NotifyPaneSelected(static_cast<int>(pane));
    }
}

// ---- the engine binding ----

void CKQ410Ctrl::BindEngine(HWND panel) {
    auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
    std::vector<HWND> table;
    table.reserve(kPaneWindowTableSize);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        for (int id : kPaneItems) {
            table.push_back(item(id + pane));
        }
    }
    for (int id : kButtonItems) {
        table.push_back(item(id));
    }
    auto post = [](UINT message) {
        return [message](int login, const std::string&, int) {
            for (CKQ410Ctrl* control : LiveControls()) {
                HWND panelWnd = control->GetPanelWindow();
                if (panelWnd) {
                    ::PostMessage(panelWnd, message, static_cast<WPARAM>(login), 0);
                }
            }
        };
    };
    m_engine->SetDisConnectCallBack(post(WM_DEVICE_DISCONNECTED));
    m_engine->SetReConnectCallBack(post(WM_DEVICE_RECONNECTED));
    m_engine->Init(m_hWnd, panel, item(306), table.data(), 0, RECT{0, 0, 10, 10});
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (!g_drawCallbackRegistered) {
        if (CSDKBase* sdk = m_engine->Sdk()) {
            sdk->SetNotifyCallBack(&CKQ410Ctrl::OnVideoDraw, this);
        }
        g_drawCallbackRegistered = true;
    }
}

CKQ410Ctrl* CKQ410Ctrl::FindControlOfPlayHandle(int play, int* pane) {
    for (CKQ410Ctrl* control : g_live) {
        for (int p = 0; p < kPaneCount; ++p) {
            const tagPaneState* s = control->m_engine->GetPane(p);
            if ((s->playHandle == play && play != 0 && s->streamType != 100) ||
                (s->remotePlayHandle == play && play != 0)) {
                *pane = p;
                return control;
            }
        }
    }
    return nullptr;
}

void CKQ410Ctrl::OnVideoDraw(int32_t /*ignored*/, int32_t play, void* /*dc*/, void* /*user*/) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    int pane = -1;
    // The drag feedback is the only drawing and the drag never runs.
    FindControlOfPlayHandle(play, &pane);
}

int CKQ410Ctrl::OnLocalVideoDraw(int32_t play, HDC /*dc*/, void* /*user*/) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    for (CKQ410Ctrl* control : g_live) {
        for (int p = 0; p < kPaneCount; ++p) {
            if (control->m_engine->GetPane(p)->localPort == play) {
                return p + 1;
            }
        }
    }
    return -1;
}

void CKQ410Ctrl::PlacePlayArea() {
    if (!m_mainWnd || !m_mainWnd->GetSafeHwnd()) {
        return;
    }
    CRect rect;
    m_mainWnd->GetWindowRect(&rect);
    if (!m_bFullScreen) {
        ScreenToClient(&rect);
    }
    m_engine->SetPaneArea(m_mainWnd->GetSafeHwnd(), rect);
    m_mainWnd->PlaceFluencyButton();
}

// ---- full screen ----

long CKQ410Ctrl::FullScreen() {
    if (!m_hWnd || !m_mainWnd || !m_mainWnd->GetSafeHwnd()) {
        return 1;
    }
    HWND panel = m_mainWnd->GetSafeHwnd();
    if (!m_bFullScreen) {
        CRect placement;
        GetWindowRect(&placement);
        if (CWnd* parent = GetParent()) {
            parent->ScreenToClient(&placement);
        }
        m_savedPlacement = placement;
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        ::SetParent(panel, nullptr);  // the panel becomes a window of the screen's size
        MoveWindow(0, 0, width, height);
        m_mainWnd->MoveWindow(0, 0, width, height);
        m_mainWnd->BringWindowToTop();
        m_bFullScreen = 1;
        FireEvent(5, 1L);
    } else {
        const CRect& r = m_savedPlacement;
        ::SetParent(panel, m_hWnd);
        MoveWindow(r.left, r.top, r.Width(), r.Height());
        m_mainWnd->MoveWindow(0, 0, r.Width(), r.Height());
        m_bFullScreen = 0;
        FireEvent(5, 0L);
        Invalidate();
    }
    PlacePlayArea();
    return 1;
}

// ---- events ----

void CKQ410Ctrl::FireOnWndPlay(int wnd, int channel, int playOrStop, int playType, int, int,
                               const CString& text1, const CString&) {
    FireEvent(17, wnd, channel, playOrStop, playType, 0, 0, text1, CString());
}

void CKQ410Ctrl::FireOnWndSelect(int wnd, int channel, int playOrStop, int playType, int par1,
                                 int par2, const CString& text1, const CString& text2) {
    FireEvent(18, wnd, channel, playOrStop, playType, par1, par2, text1, text2);
}

void CKQ410Ctrl::FireOnDisConn(int login) {
    FireEvent(9, login);
}

void CKQ410Ctrl::FireOnReConn(int login) {
    FireEvent(10, login);
}

void CKQ410Ctrl::SetPlayButtonState(int pane, bool playing) {
    if (m_mainWnd) {
        m_mainWnd->SetPlayButtonState(pane, playing ? 1 : 0);
    }
}

int CKQ410Ctrl::FindVideoPassword(int login, int channel, tagVideoPassword* out) {
    const auto it = m_videoPasswords.find({login, channel});
    if (it == m_videoPasswords.end() || out == nullptr) {
        return 0;
    }
    *out = it->second;
    return 1;
}

void CKQ410Ctrl::FireOnPBLEnd(long par) {
    FireEvent(6, par);
}

void CKQ410Ctrl::FireOnDisconnect(long login) {
    FireEvent(20, login);
}

void CKQ410Ctrl::FireOnEventNotify(int type, int par1, int par2, const CString& text) {
    FireEvent(23, type, par1, par2, text);
}

void CKQ410Ctrl::DrainNotices() {
    m_engine->DealAlarmData(GetLocalSystemTime());
    FireNotices(m_engine->TakeEventNotices());
}

void CKQ410Ctrl::FireNotices(const std::vector<tagEventNotice>& notices) {
    for (const tagEventNotice& n : notices) {
        switch (n.kind) {
            case 1:
            case 701:
            case 702:
                FireEvent(16, n.login, n.channel, 1, n.parameter, FromAnsi(n.text1),
                          FromAnsi(n.text2));
                break;
            case 2:
            case 3:
            case 4:
                FireEvent(16, n.login, n.channel, n.kind, n.value, FromAnsi(n.text1),
                          FromAnsi(n.text2));
                break;
            case 101:
                FireEvent(15, n.value, n.login, n.channel, FromAnsi(n.text1));
                break;
            case 102:
                FireEvent(14, n.login, n.channel, n.value,
                          n.value == 1 ? FromAnsi(n.text1) : CString());
                break;
            default:
                break;
        }
    }
}

// ---- page services ----

CString CKQ410Ctrl::GetLangTextById(int id) {
    std::string text = m_engine->GetLangText(id);
    CString out(text.c_str());
    if (out.GetLength() > 127) {
        out = out.Left(127);
    }
    return out;
}

CString CKQ410Ctrl::GetLogText(const CString& key) {
    const char* file = nullptr;
    switch (m_engine->GetLanguage()) {
        case 0:
            file = "logCn.ini";
            break;
        case 1:
            file = "logEn.ini";
            break;
        default:
            return CString();
    }
    std::string folder;
    if (key.IsEmpty() || GetModuleFolder(folder) != 1) {
        return CString();
    }
    char buffer[4096] = {0};
    ::GetPrivateProfileString("LANG", key.GetString(), "", buffer, sizeof buffer,
                              (folder + file).c_str());
    CString out(buffer);
    if (out.GetLength() > 1023) {
        out = out.Left(1023);
    }
    return out;
}

void CKQ410Ctrl::FireCloseIE(int code) {
    if (m_popupWnd) {
        ::PostMessage(m_popupWnd, WM_CLOSE, 0, 0);
        m_popupWnd = nullptr;
    }
    FireEvent(19, code);
}

// ---- the linkage worker ----

void CKQ410Ctrl::StartLinkageWorker(std::function<void(CKQ410Ctrl&)> body) {
    if (m_worker.joinable()) {
        return;
    }
    m_stopWorker = false;
    m_workerFinished = false;
    m_worker = std::thread([this, body = std::move(body)] {
        body(*this);
        std::lock_guard<std::mutex> lock(m_workerDoneLock);
        m_workerFinished = true;
        m_workerDone.notify_all();
    });
}

void CKQ410Ctrl::StopLinkageWorker() {
    {
        std::lock_guard<std::mutex> lock(m_alarmQueueLock);
        m_stopWorker = true;
    }
    m_alarmQueued.notify_all();
    if (!m_worker.joinable()) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_workerDoneLock);
    if (!m_workerDone.wait_for(lock, std::chrono::milliseconds(kWorkerJoinMs),
                               [this] { return m_workerFinished; })) {
        ORLEX_LOG_WARNING("alarm linkage worker still running after "
                          << kWorkerJoinMs << " ms; waiting for it to stop");
    }
    lock.unlock();
    m_worker.join();
}
