// The main panel's timers, device notices, load guard and thermal picture.

#include <memory>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/panel/CCpuLoadSampler.h"
#include "browserctl/panel/CMainWnd.h"
#include "browserctl/panel/CXRectTacker.h"
#include "browserctl/panel/IMainWndHost.h"

namespace {

constexpr uint32_t kNoticeDisconnected = 0xF0010000U;
constexpr uint32_t kNoticeReconnected = 0xF0020000U;
constexpr int kThermalAbility = 704;
constexpr int kTemperatureCommand = 244;
constexpr int kRegionCommand = 242;
constexpr int kReadWaitMs = 5000;

// The panes as the load guard sees them: the engine's.
class EnginePanes : public CLoadGuard::IPanes {
public:
    explicit EnginePanes(CCtl& engine) : m_engine(engine) {}
    bool IsPlaying(int pane) override {
        int busy = 0;
        int remote = 0;
        int local = 0;
        return (m_engine.IsPaneBusy(pane, &busy) == 1 && busy != 0) ||
               (m_engine.IsPaneRemotePlayback(pane, &remote) == 1 && remote != 0) ||
               (m_engine.IsPaneLocalPlayback(pane, &local) == 1 && local != 0);
    }
    void SetDecodeOption(int pane, const int32_t words[3]) override {
        int32_t value[3] = {words[0], words[1], words[2]};
        m_engine.SetPaneOption(pane, 3, value);
    }

private:
    CCtl& m_engine;
};

}  // namespace

void CMainWnd::RestartTimer(UINT_PTR id, UINT period) {
    SetTimer(id, period);
}

void CMainWnd::OnTimer(UINT_PTR id) {
    if (m_host == nullptr) {
        return;
    }
    switch (id) {
        case kTimerNotices:
            KillTimer(kTimerNotices);
            OnNoticeTick();
            RestartTimer(kTimerNotices, 1000);
            break;
        case kTimerLogins:
            KillTimer(kTimerLogins);
            m_host->DrainLoginQueue();
            RestartTimer(kTimerLogins, 10);
            break;
        case kTimerThermal:
            KillTimer(kTimerThermal);
            OnThermalTick();
            break;
        case kTimerThermalRead:
            KillTimer(kTimerThermalRead);
            OnThermalReadTick();
            break;
        default:
            CDialog::OnTimer(id);
            break;
    }
}

void CMainWnd::OnNoticeTick() {
    if (m_host->GetiID() == 0) {
        return;
    }
    int load = 0;
    if (m_sampler != nullptr && m_sampler->SampleCpuUsage(&load) == 1) {
        EnginePanes panes(Engine());
        m_loadGuard.OnSample(load, panes);
    }
    m_host->DrainNotices();
    Engine().UpdatePaneTitles();
}

void CMainWnd::StopThermalForGood() {
    KillTimer(kTimerThermal);
    KillTimer(kTimerThermalRead);
    m_timer555Id = 0;
    m_timer1Id = 0;
}

void CMainWnd::OnThermalTick() {
    if (m_timer555Id == 0) {
        return;
    }
    if (m_host->GetiID() == 0) {
        m_timer555Id = SetTimer(kTimerThermal, 40);
        return;
    }
    if (!m_thermal) {
        unsigned char ability[16] = {};
        int returned = 0;
        const int login = Engine().FirstLoginHandle();
        if (Engine().QueryDevAbility(login, kThermalAbility, ability, sizeof ability, &returned) !=
                1 ||
            (ability[4] & 0x04) == 0) {
            StopThermalForGood();
            return;
        }
        m_thermal = true;
        BuildThermalPicture();
    }
    PaintThermalPicture();
    m_timer555Id = SetTimer(kTimerThermal, 40);
}

void CMainWnd::OnThermalReadTick() {
    if (m_timer1Id == 0) {
        return;
    }
    if (m_host->GetiID() != 0 && m_thermal && !BuildThermalPicture()) {
        StopThermalForGood();
        return;
    }
    m_timer1Id = SetTimer(kTimerThermalRead, 5000);
}

bool CMainWnd::BuildThermalPicture() {
    const int login = Engine().FirstLoginHandle();
    std::vector<uint8_t> temperatures(kTemperatureRecordSize, 0);
    int temperatureBytes = 0;
    const bool matrixRead = Engine().GetDevConfig(login, kTemperatureCommand, 0,
                                                  temperatures.data(), kTemperatureRecordSize,
                                                  &temperatureBytes, nullptr, 0, kReadWaitMs) == 1;
    std::vector<uint8_t> regions(kRegionRecordSize, 0);
    int regionBytes = 0;
    const bool regionsRead =
        Engine().GetDevConfig(login, kRegionCommand, 0, regions.data(), kRegionRecordSize,
                              &regionBytes, nullptr, 0, kReadWaitMs) == 1;
    int w = 0;
    int h = 0;
    const bool empty = temperatureBytes <= 0 ||
                       !CThermalPicture::MatrixSize(temperatures.data(), temperatureBytes, &w, &h);
    if (matrixRead && regionsRead) {
        m_thermalPicture.Build(temperatures, temperatureBytes, regions, regionBytes);
        if (m_thermalPicture.HasPicture()) {
            m_thermalImage.LoadFromMemory(m_thermalPicture.Bmp().data(),
                                          m_thermalPicture.Bmp().size());
        } else {
            m_thermalImage.Destroy();
        }
    }
    // A read without data (or a matrix that cannot be used) ends the display.
    return !(matrixRead && empty);
}

void CMainWnd::PaintThermalPicture() {
    CWnd* pane = GetDlgItem(601);
    if (pane == nullptr) {
        return;
    }
    CRect r;
    pane->GetWindowRect(&r);
    ScreenToClient(&r);
    InvalidateRect(&r, FALSE);
    if (m_thermalImage.IsNull()) {
        return;
    }
    int titleHeight = 0;
    if (CWnd* title = GetDlgItem(661)) {
        CRect t;
        title->GetWindowRect(&t);
        titleHeight = t.Height();
    }
    CClientDC dc(pane);
    dc.SetStretchBltMode(HALFTONE);
    m_thermalImage.StretchBlt(dc.GetSafeHdc(), 0, 0, r.Width(), r.Height());
    dc.SetTextColor(RGB(255, 0, 128));
    dc.SetBkMode(TRANSPARENT);
    const CThermalPicture::Overlay overlay =
        m_thermalPicture.ComputeOverlay(r.Width(), r.Height(), titleHeight, m_lastMouse);
    m_regionTrackers.RemoveAll();
    for (const CRect& rect : overlay.trackers) {
        auto* tracker = new CXRectTacker;
        tracker->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        m_regionTrackers.Add(tracker);
        tracker->m_kind = 1;
        tracker->SetSelected(0);
        tracker->m_colour = RGB(255, 0, 0);
    }
    m_regionTrackers.Draw(&dc);
    for (const CThermalPicture::Line& line : overlay.lines) {
        dc.TextOut(0, line.y, line.text.c_str());
    }
}

void CMainWnd::QueueDeviceNotice(uint32_t type, int login) {
    auto notice = std::make_unique<tagSDKMessage>();
    notice->type = type;
    notice->login = login;
    notice->value = 0;
    notice->time = GetLocalSystemTime();
    Engine().PushSDKMessage(std::move(notice));
}

LRESULT CMainWnd::OnDeviceDisconnected(WPARAM wParam, LPARAM /*lParam*/) {
    const int login = static_cast<int>(wParam);
    QueueDeviceNotice(kNoticeDisconnected, login);
    if (HWND popup = m_host->GetPopupWindow()) {
        ::PostMessage(popup, WM_CLOSE, 0, 0);
        m_host->ForgetPopupWindow();
    }
    m_host->FireOnDisconnect(login);
    return 0;
}

LRESULT CMainWnd::OnDeviceReconnected(WPARAM wParam, LPARAM /*lParam*/) {
    QueueDeviceNotice(kNoticeReconnected, static_cast<int>(wParam));
    return 0;
}
