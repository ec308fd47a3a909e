#include "browserctl/panel/CMainWnd.h"

#include <cstdio>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/panel/CCpuLoadSampler.h"
#include "browserctl/panel/CSptWnd.h"
#include "browserctl/panel/IMainWndHost.h"
#include "browserctl/panel/PanelButtons.h"
#include "platform/mfc/MessageMap.h"

namespace {

constexpr COLORREF kBackground = RGB(33, 49, 61);
constexpr COLORREF kTitleBackground = RGB(31, 42, 69);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// First control ids of the per-pane families.
constexpr int kPaneId = 601;
constexpr int kTitleId = 661;
constexpr int kDeviceSnapshotId = 837;
constexpr int kSnapshotId = 801;
constexpr int kRecordId = 401;
constexpr int kAlarmId = 501;
constexpr int kVideoId = 1001;
constexpr int kListenId = 701;
constexpr int kFluencyId = 1261;
constexpr int kTalkCheckId = 781;
constexpr int kTalkImageId = 301;
constexpr int kAudioId = 314;

// One family of per-pane buttons: first id, images (over, otherwise).
struct Family {
    int firstId;
    int over;
    int normal;
};
constexpr Family kFamilies[] = {
    {kDeviceSnapshotId, 479, 396}, {kSnapshotId, 478, 288}, {kRecordId, 290, 290},
    {kAlarmId, 292, 292},          {kVideoId, 433, 433},    {kListenId, 289, 289},
};

bool InPane(int id, int first) {
    return id >= first && id < first + CMainWnd::kPanes;
}

}  // namespace

// The per-pane controls, allocated with the panel.
struct CMainWnd::PaneControls {
    std::array<std::array<CButtonST, kPanes>, 6> buttons;  // in kFamilies order
    std::array<CStatic, kPanes> titles;
};

BEGIN_MESSAGE_MAP(CMainWnd, CDialog)
ON_WM_CTLCOLOR()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_PANE_STATE, &CMainWnd::OnPaneState)
ON_MESSAGE(WM_LOCALPLAY_END, &CMainWnd::OnLocalPlayEnd)
ON_MESSAGE(WM_LANG_CHANGED, &CMainWnd::OnLangChanged)
ON_MESSAGE(WM_PANEL_DEVICE_GONE, &CMainWnd::OnDeviceGone)
ON_MESSAGE(WM_PANEL_LOGOUT, &CMainWnd::OnLogoutDevice)
ON_MESSAGE(WM_PANEL_PICTURE_VALUES, &CMainWnd::OnPictureValues)
ON_MESSAGE(WM_DEVICE_DISCONNECTED, &CMainWnd::OnDeviceDisconnected)
ON_MESSAGE(WM_DEVICE_RECONNECTED, &CMainWnd::OnDeviceReconnected)
END_MESSAGE_MAP()

CMainWnd::CMainWnd()
    : m_paneControls(std::make_unique<PaneControls>()), m_sampler(&CCpuLoadSampler::Process()) {
    m_backgroundBrush.CreateSolidBrush(kBackground);
    m_blackBrush.CreateSolidBrush(kBlack);
}

CMainWnd::~CMainWnd() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CMainWnd::CreatePanel(CWnd* parent) {
    return Create(kDialogId, parent);
}

CCtl& CMainWnd::Engine() const {
    return m_host->GetEngine();
}

CString CMainWnd::Text(int id) const {
    return CString(Engine().GetLangText(id).c_str());
}

CString CMainWnd::KeyText(const char* key) const {
    return CString(CLangIni::Instance()->GetString(key).c_str());
}

CString CMainWnd::FluencyText(int level) const {
    return Text(1034 - level);
}

int CMainWnd::SelectedPane() const {
    int pane = -1;
    if (Engine().GetSelectedPane(&pane) != 1 || pane < 0 || pane >= kPanes) {
        return -1;
    }
    return pane;
}

void CMainWnd::SetImages(CButtonST& button, int over, int normal) {
    button.SetBitmaps(over, CLR_NONE, normal, CLR_NONE);
    m_images[button.GetDlgCtrlID()] = Images{over, normal};
}

CMainWnd::Images CMainWnd::PaneImages(int firstId, int pane) const {
    return ButtonImages(firstId + pane);
}

CMainWnd::Images CMainWnd::ButtonImages(int id) const {
    const auto it = m_images.find(id);
    return it == m_images.end() ? Images{} : it->second;
}

void CMainWnd::SetupButtons() {
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        for (int p = 0; p < kPanes; ++p) {
            CButtonST& b = m_paneControls->buttons[f][Index(p)];
            b.SubclassDlgItem(static_cast<UINT>(kFamilies[f].firstId + p), this);
            SetImages(b, kFamilies[f].over, kFamilies[f].normal);
            SetFlatButton(b, kBackground, kBlack);
        }
    }
    for (int p = 0; p < kPanes; ++p) {
        m_paneControls->titles[Index(p)].SubclassDlgItem(static_cast<UINT>(kTitleId + p), this);
    }
    struct Top {
        CButtonST* button;
        int id;
        int over;
        int normal;
    };
    const Top tops[] = {
        {&m_fullScreen, 312, 458, 457},    {&m_onePane, 311, 451, 452},
        {&m_chooserButton, 300, 454, 453}, {&m_talkImage, kTalkImageId, 482, 481},
        {&m_split5, 319, 420, 419},        {&m_split6, 302, 281, 280},
        {&m_split8, 303, 283, 282},        {&m_split9, 304, 285, 284},
        {&m_split13, 305, 298, 297},       {&m_split16, 307, 271, 270},
        {&m_split20, 308, 300, 305},       {&m_split25, 309, 273, 272},
        {&m_split36, 310, 287, 286},       {&m_fluency, kFluencyId, 477, 477},
        {&m_audio, kAudioId, 367, 367},
    };
    for (const Top& t : tops) {
        t.button->SubclassDlgItem(static_cast<UINT>(t.id), this);
        SetImages(*t.button, t.over, t.normal);
        SetButtonColours(*t.button, kBlack, t.id == kFluencyId ? kWhite : kBlack);
    }
    m_talkCheck.SubclassDlgItem(kTalkCheckId, this);
    m_talkCheck.SetIcon(330, 331);
    m_images[kTalkCheckId] = Images{330, 331};
}

void CMainWnd::SetTooltips() {
    for (int p = 0; p < kPanes; ++p) {
        auto& b = m_paneControls->buttons;
        b[1][Index(p)].SetTooltipText(Text(369));
        b[2][Index(p)].SetTooltipText(Text(370));
        b[4][Index(p)].SetTooltipText(Text(946));
        b[3][Index(p)].SetTooltipText(Text(371));
        b[5][Index(p)].SetTooltipText(Text(373));
        b[0][Index(p)].SetTooltipText(KeyText("CapDvr"));
    }
    m_fullScreen.SetTooltipText(Text(879));
    m_onePane.SetTooltipText(Text(880));
    m_talkImage.SetTooltipText(Text(890));
    m_split5.SetTooltipText(KeyText("5Division"));
    CButtonST* splits[] = {&m_split6,  &m_split8,  &m_split9,  &m_split13,
                           &m_split16, &m_split20, &m_split25, &m_split36};
    int id = 882;
    for (CButtonST* b : splits) {
        b->SetTooltipText(Text(id++));
    }
    m_talkCheck.SetTooltipText(Text(890));
    m_audio.SetTooltipText(Text(373));
}

BOOL CMainWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    SetupButtons();
    SetTooltips();
    if (m_host != nullptr) {
        m_host->BindEngine(m_hWnd);
    }
    m_timer555Id = SetTimer(kTimerThermal, 40);
    m_timer1Id = SetTimer(kTimerThermalRead, 5000);
    SetTimer(kTimerNotices, 1000);
    SetTimer(kTimerLogins, 10);
    m_dragMode = kDragZoom;
    m_paneMenu.CreatePopupMenu();
    m_paneMenu.AppendMenu(MF_STRING, 1135, KeyText("PTZControl"));
    m_paneMenu.AppendMenu(MF_STRING, 1136, KeyText("DecodeControl"));
    m_splitChooser = std::make_unique<CSptWnd>();
    m_splitChooser->Create(CSptWnd::kDialogId, this);
    m_splitChooser->ShowWindow(SW_HIDE);
    m_splitChooser->SetControl(m_host);
    CRect client;
    GetClientRect(&client);
    m_fluency.MoveWindow(client.right - 67, client.top + 10, 97, 20);
    m_fluency.ShowWindow(SW_SHOW);
    m_fluency.SetWindowText(Text(1031));
    return TRUE;
}

void CMainWnd::OnDestroy() {
    for (UINT_PTR id : {kTimerThermal, kTimerThermalRead, kTimerNotices, kTimerLogins}) {
        KillTimer(id);
    }
    m_timer555Id = 0;
    m_timer1Id = 0;
    if (m_splitChooser && m_splitChooser->m_hWnd != nullptr) {
        m_splitChooser->DestroyWindow();
    }
    m_paneMenu.DestroyMenu();
    CDialog::OnDestroy();
}

void CMainWnd::SetPlayButtonState(int pane, int state) {
    if (pane < 0 || pane >= kPanes || (state != 0 && state != 1) || m_hWnd == nullptr) {
        return;
    }
    CButtonST& video = m_paneControls->buttons[4][Index(pane)];
    if (state == 0) {
        SetImages(video, 433, 433);
        video.SetTooltipText(KeyText("str_DAKAISHIPIN"));
        m_zoom[Index(pane)].enabled = false;
    } else {
        SetImages(video, 291, 291);
        video.SetTooltipText(KeyText("tipStop"));
    }
    video.Invalidate();
}

void CMainWnd::PlaceFluencyButton() {
    if (m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_fluency.MoveWindow(client.right - 100, client.top + 10, 100, 20);
    m_fluency.ShowWindow(SW_SHOW);
}

HBRUSH CMainWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT /*ctlColor*/) {
    const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
    if (m_host == nullptr) {
        return static_cast<HBRUSH>(m_backgroundBrush.GetSafeHandle());
    }
    if (InPane(id, kPaneId) || id == 306) {
        return static_cast<HBRUSH>(m_blackBrush.GetSafeHandle());
    }
    if (InPane(id, kTitleId)) {
        const int pane = id - kTitleId;
        tagPaneInfo info{};
        Engine().GetPaneInfo(pane, &info);
        dc->SetBkColor(kTitleBackground);
        dc->SetTextColor(info.state == 1 || info.state == 2 ? kGreen : kWhite);
    } else if (id == 915) {
        dc->SetBkColor(kTitleBackground);
        dc->SetTextColor(kWhite);
    } else {
        dc->SetBkColor(kBlack);
        dc->SetTextColor(kWhite);
    }
    return static_cast<HBRUSH>(m_backgroundBrush.GetSafeHandle());
}

void CMainWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_host == nullptr) {
        return;
    }
    CPen green(PS_SOLID, 1, kGreen);
    CPen* oldPen = dc.SelectObject(&green);
    const HGDIOBJ oldBrush = dc.SelectStockObject(NULL_BRUSH);
    for (int p = 0; p < kPanes; ++p) {
        tagPaneInfo info{};
        CWnd* pane = GetDlgItem(kPaneId + p);
        if (pane == nullptr || !pane->IsWindowVisible() || Engine().GetPaneInfo(p, &info) != 1 ||
            (info.state != 1 && info.state != 2)) {
            continue;
        }
        CRect r;
        pane->GetWindowRect(&r);
        ScreenToClient(&r);
        CRect title;
        if (CWnd* t = GetDlgItem(kTitleId + p)) {
            t->GetWindowRect(&title);
        }
        dc.Rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1 + title.Height());
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    Engine().DrawSelectionFrame();
}

BOOL CMainWnd::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_backgroundBrush);
    return TRUE;
}

void CMainWnd::EndDrag() {
    m_dragging = false;
    m_dragStartPane = -1;
    m_dropPane = -1;
    m_draggedPane = nullptr;
}

void CMainWnd::OnLButtonDown(UINT flags, CPoint point) {
    EndDrag();
    Engine().SelectPaneAt(point.x, point.y);
    const int pane = SelectedPane();
    int level = 0;
    if (pane >= 0 && Engine().GetPaneFluency(pane, &level) == 1) {
        m_fluency.SetWindowText(FluencyText(level));
    }
    CDialog::OnLButtonDown(flags, point);
}

void CMainWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (Engine().GetSplitCode() == 1) {
        m_host->FullScreen();
    } else {
        Engine().SetMaximised(!Engine().Maximised());
        Engine().LayoutPanes();
    }
    CDialog::OnLButtonDblClk(flags, point);
}

void CMainWnd::OnMouseMove(UINT flags, CPoint point) {
    m_lastMouse = point;
    if (m_dragging && m_draggedPane != nullptr) {
        POINT p = point;
        ClientToScreen(&p);
        if (CWnd* dragged = CWnd::FromHandle(m_draggedPane)) {
            dragged->ScreenToClient(&p);
        }
        m_dragEnd = p;
    }
    CDialog::OnMouseMove(flags, point);
}

void CMainWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_dragging && m_draggedPane != nullptr && m_dragStartPane >= 0) {
        CRect paneRect;
        ::GetClientRect(m_draggedPane, &paneRect);
        const int start = m_dragStartPane;
        int drop = -1;
        Engine().PaneFromPoint(&drop, point.x, point.y);
        m_dropPane = drop;
        ClipCursor(nullptr);
        if (drop >= 0 && drop != start) {
            Engine().SwapPanes(start, drop);
        } else if (m_dragMode == kDragPtz) {
            Engine().PTZNudge(
                start, DragDirection(m_dragStart, m_dragEnd),
                DragPtzSpeed(m_dragStart, m_dragEnd, paneRect.Width(), paneRect.Height()));
        } else {
            CRect region;
            if (ApplyZoomDrag(m_zoom[Index(start)], m_dragStart, m_dragEnd, paneRect.Width(),
                              paneRect.Height(), &region)) {
                Engine().SetPaneDisplayRegion(start, 0, 0, &region, 0);
            }
        }
    }
    EndDrag();
    CDialog::OnLButtonUp(flags, point);
}

void CMainWnd::OnRButtonUp(UINT flags, CPoint point) {
    // The pane menu is never opened: a release reads the cursor only.
    POINT cursor{};
    GetCursorPos(&cursor);
    CDialog::OnRButtonUp(flags, point);
}

void CMainWnd::OnKillFocus(CWnd* next) {
    EndDrag();
    ClipCursor(nullptr);
    CDialog::OnKillFocus(next);
}

void CMainWnd::DrawDragFeedback(HDC hdc) {
    if (m_dragging && hdc != nullptr) {
        DrawDragShape(CDC::FromHandle(hdc), m_dragStart, m_dragEnd);
    }
}

// ---- messages --------------------------------------------------------------

LRESULT CMainWnd::OnPaneState(WPARAM wParam, LPARAM lParam) {
    const auto value = static_cast<uint32_t>(lParam);
    const int pane = static_cast<int>(value >> 16);
    const bool on = (value & 0xFFFFU) == 1;
    const bool inRange = value < 0x240000U;
    auto& b = m_paneControls->buttons;
    switch (wParam) {
        case 1:
            if (!inRange) {
                break;
            }
            SetImages(b[3][Index(pane)], on ? 293 : 292, on ? 293 : 292);
            m_alarmShown[Index(pane)] = on;
            b[3][Index(pane)].Invalidate();
            if (on) {
                Engine().CapturePicture(pane, 1, nullptr);
            }
            break;
        case 2:
            if (!inRange) {
                break;
            }
            SetImages(b[2][Index(pane)], on ? 295 : 290, on ? 295 : 290);
            m_recordShown[Index(pane)] = on;
            b[2][Index(pane)].Invalidate();
            break;
        case 3:
            if (on) {
                if (!inRange) {
                    break;
                }
                for (int p = 0; p < kPanes; ++p) {
                    const int image = p == pane ? 294 : 289;
                    SetImages(b[5][Index(p)], image, image);
                    m_listenShown[Index(p)] = p == pane;
                    b[5][Index(p)].Invalidate();
                }
            } else if (pane < kPanes) {
                SetImages(b[5][Index(pane)], 289, 289);
                m_listenShown[Index(pane)] = false;
                b[5][Index(pane)].Invalidate();
            } else {
                for (int p = 0; p < kPanes; ++p) {
                    SetImages(b[5][Index(p)], 289, 289);
                    m_listenShown[Index(p)] = false;
                    b[5][Index(p)].Invalidate();
                }
            }
            break;
        case 6:
            for (int p = 0; p < kPanes; ++p) {
                SetImages(b[3][Index(p)], 292, 292);
                m_alarmShown[Index(p)] = false;
                b[3][Index(p)].Invalidate();
            }
            break;
        case 33: {
            const int selected = SelectedPane();
            int busy = 0;
            const tagPaneState* state = selected >= 0 ? Engine().GetPane(selected) : nullptr;
            const bool listening = state != nullptr && Engine().IsPaneBusy(selected, &busy) == 1 &&
                                   busy != 0 && state->playHandle != 0 &&
                                   state->playHandle == Engine().CurrentLiveSoundHandle();
            SetImages(m_audio, 367, listening ? 368 : 367);
            m_audio.Invalidate();
            break;
        }
        default:
            break;
    }
    return 0;
}

LRESULT CMainWnd::OnLocalPlayEnd(WPARAM wParam, LPARAM /*lParam*/) {
    for (int p = 0; p < kPanes; ++p) {
        const tagPaneState* state = Engine().GetPane(p);
        if (state != nullptr && state->localPlayback &&
            state->localPort == static_cast<int32_t>(wParam)) {
            Engine().StopPane(p);
            break;
        }
    }
    m_host->FireOnPBLEnd(1);
    return 0;
}

LRESULT CMainWnd::OnLangChanged(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    SetTooltips();
    return 0;
}

LRESULT CMainWnd::OnDeviceGone(WPARAM wParam, LPARAM lParam) {
    if (wParam == 2) {
        Engine().OnDeviceRemoved(static_cast<int>(lParam));
    }
    return 0;
}

LRESULT CMainWnd::OnLogoutDevice(WPARAM /*wParam*/, LPARAM lParam) {
    m_host->LogoutDevice(static_cast<long>(lParam));
    return 0;
}

LRESULT CMainWnd::OnPictureValues(WPARAM wParam, LPARAM lParam) {
    const auto v = static_cast<uint32_t>(lParam);
    Engine().SetChannelPictureValues(0, static_cast<int>(wParam), static_cast<int>(v >> 24),
                                     static_cast<int>((v >> 16) & 0xFF),
                                     static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
    return 0;
}
