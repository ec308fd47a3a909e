// The main panel's commands: the pane buttons, the layout buttons, the
// split chooser, the fluency menu and talk.

#include <algorithm>

#include "browserctl/core/CCtl.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/panel/CMainWnd.h"
#include "browserctl/panel/CSptWnd.h"
#include "browserctl/panel/IMainWndHost.h"

namespace {

constexpr int kTalkImageId = 301;
constexpr int kTalkCheckId = 781;
constexpr int kFluencyId = 1261;
constexpr UINT kMenuResource = 264;
constexpr UINT kTalkG711A = 32783;
constexpr UINT kTalkPcm = 32784;
// The fluency commands by level v (0..6); menu position p stands for 6 - p.
constexpr UINT kFluencyCommands[7] = {32782, 32770, 32779, 32777, 32775, 32773, 32771};

struct SplitButton {
    int id;
    int code;
};
constexpr SplitButton kSplitButtons[] = {{311, 1},   {319, 5},  {302, 106}, {303, 108}, {304, 9},
                                         {305, 113}, {307, 16}, {308, 120}, {309, 25},  {310, 36}};

int FluencyLevel(UINT command) {
    for (int v = 0; v < 7; ++v) {
        if (kFluencyCommands[v] == command) {
            return v;
        }
    }
    return -1;
}

}  // namespace

BOOL CMainWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (m_host == nullptr || (code != BN_CLICKED && lParam != 0)) {
        return CDialog::OnCommand(wParam, lParam);
    }
    struct PaneFamily {
        int first;
        void (CMainWnd::*handler)(int);
    };
    static const PaneFamily families[] = {
        {1001, &CMainWnd::OnVideoButton},   {401, &CMainWnd::OnRecordButton},
        {501, &CMainWnd::OnAlarmButton},    {701, &CMainWnd::OnListenButton},
        {801, &CMainWnd::OnSnapshotButton}, {837, &CMainWnd::OnDeviceSnapshotButton},
    };
    for (const PaneFamily& f : families) {
        if (id >= f.first && id < f.first + kPanes) {
            (this->*f.handler)(id - f.first);
            return TRUE;
        }
    }
    for (const SplitButton& s : kSplitButtons) {
        if (s.id == id) {
            Engine().SetSplitMode(s.code);
            return TRUE;
        }
    }
    const int level = FluencyLevel(static_cast<UINT>(id));
    if (level >= 0) {
        OnFluencyCommand(static_cast<UINT>(id));
        return TRUE;
    }
    switch (id) {
        case 312:
            m_host->FullScreen();
            return TRUE;
        case 300:
            OnSplitChooserButton();
            return TRUE;
        case kTalkImageId:
            OnTalkImage();
            return TRUE;
        case kTalkCheckId:
            OnTalkCheck();
            return TRUE;
        case 314:
            OnAudioButton();
            return TRUE;
        case kFluencyId:
            OnFluencyButton();
            return TRUE;
        case kTalkG711A:
            OnTalkFormat(2);
            return TRUE;
        case kTalkPcm:
            OnTalkFormat(1);
            return TRUE;
        case 1135:
            m_dragMode = kDragPtz;
            return TRUE;
        case 1136:
            m_dragMode = kDragZoom;
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

void CMainWnd::OnVideoButton(int pane) {
    tagPaneInfo info{};
    Engine().GetPaneInfo(pane, &info);
    if (info.state == 0 || info.state == 1 || info.state == 2) {
        Engine().StopPane(pane);
    } else {
        Engine().RestartPane(pane);
    }
    if (m_thermal) {
        ToggleThermalTimers();
    }
}

void CMainWnd::ToggleThermalTimers() {
    if (m_timer555Id != 0) {
        KillTimer(kTimerThermal);
        m_timer555Id = 0;
    } else {
        m_timer555Id = SetTimer(kTimerThermal, 40);
    }
    if (m_timer1Id != 0) {
        KillTimer(kTimerThermalRead);
        m_timer1Id = 0;
    } else {
        m_timer1Id = SetTimer(kTimerThermalRead, 5000);
    }
}

void CMainWnd::OnRecordButton(int pane) {
    int busy = 0;
    if (Engine().IsPaneBusy(pane, &busy) == 1 && busy == 0) {
        MessageBox(Text(355), "");
        return;
    }
    Engine().ToggleRecord(pane, false);
}

void CMainWnd::OnAlarmButton(int pane) {
    Engine().PostPaneState(pane);
}

void CMainWnd::OnListenButton(int pane) {
    Engine().TogglePaneSound(pane);
}

void CMainWnd::OnSnapshotButton(int pane) {
    Engine().CaptureChecked(pane, false);
}

void CMainWnd::OnDeviceSnapshotButton(int pane) {
    Engine().TriggerChannelCommand(pane);
}

void CMainWnd::OnAudioButton() {
    const int pane = SelectedPane();
    if (pane >= 0) {
        Engine().TogglePaneSound(pane);
    }
    PostMessage(WM_PANE_STATE, 33, 0);
}

void CMainWnd::OnSplitChooserButton() {
    CRect r;
    m_chooserButton.GetWindowRect(&r);
    m_splitChooser->MoveWindow(r.right + 5, r.bottom + 5, 178, 78);
    m_splitChooser->ShowWindow(SW_SHOW);
}

void CMainWnd::OnFluencyButton() {
    CMenu menu;
    if (!menu.LoadMenu(kMenuResource)) {
        return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    for (int p = 0; p < 7; ++p) {
        popup->ModifyMenu(static_cast<UINT>(p), MF_BYPOSITION | MF_STRING, popup->GetMenuItemID(p),
                          Text(1028 + p));
    }
    const int pane = SelectedPane();
    int level = 0;
    if (pane >= 0 && Engine().GetPaneFluency(pane, &level) == 1 && level >= 0 && level <= 6) {
        popup->CheckMenuItem(static_cast<UINT>(6 - level), MF_BYPOSITION | MF_CHECKED);
    }
    CRect r;
    m_fluency.GetWindowRect(&r);
    popup->TrackPopupMenu(TPM_LEFTALIGN, r.left, r.bottom, this);
}

void CMainWnd::OnFluencyCommand(UINT id) {
    const int pane = SelectedPane();
    const int level = FluencyLevel(id);
    if (pane < 0 || level < 0) {
        return;
    }
    if (Engine().AdjustPaneFluency(pane, level) == 1) {
        m_fluency.SetWindowText(FluencyText(level));
    }
}

void CMainWnd::SetTalkImage(bool talking) {
    if (talking) {
        SetImages(m_talkImage, 481, 482);
    } else {
        SetImages(m_talkImage, 482, 481);
    }
    m_talkImage.Invalidate();
}

void CMainWnd::OnTalkImage() {
    m_talkCheck.SetCheck(m_talkCheck.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SetTalkImage(m_talkCheck.GetCheck() == BST_CHECKED);
    OnTalkCheck();
}

void CMainWnd::OnTalkCheck() {
    if (m_talkCheck.GetCheck() != BST_CHECKED) {
        if (m_talkLogin != 0) {
            Engine().StopTalk(m_talkLogin);
            m_talkLogin = 0;
        }
        return;
    }
    m_talkCheck.SetCheck(BST_UNCHECKED);
    SetTalkImage(false);
    const int login = Engine().FirstLoginHandle();
    if (login == 0) {
        return;
    }
    unsigned char ability[4] = {};
    int returned = 0;
    if (Engine().QueryDevAbility(login, 46, ability, sizeof ability, &returned) != 1 ||
        std::any_of(std::begin(ability), std::end(ability),
                    [](unsigned char b) { return b == 0; })) {
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(kMenuResource)) {
        return;
    }
    CMenu* popup = menu.GetSubMenu(1);
    if (popup == nullptr) {
        return;
    }
    popup->EnableMenuItem(kTalkG711A,
                          MF_BYCOMMAND | ((ability[3] & 0x01) ? MF_ENABLED : MF_GRAYED));
    popup->EnableMenuItem(kTalkPcm, MF_BYCOMMAND | ((ability[3] & 0x02) ? MF_ENABLED : MF_GRAYED));
    CRect r;
    m_talkImage.GetWindowRect(&r);
    popup->TrackPopupMenu(TPM_LEFTALIGN, r.right, r.bottom, this);
}

void CMainWnd::OnTalkFormat(int format) {
    if (m_talkLogin != 0) {
        Engine().StopTalk(m_talkLogin);
        m_talkLogin = 0;
    }
    const int login = Engine().FirstLoginHandle();
    auto idle = [this] {
        m_talkCheck.SetCheck(BST_UNCHECKED);
        SetTalkImage(false);
    };
    if (login == 0) {
        idle();
        return;
    }
    Engine().StopPaneSounds(-2);
    if (Engine().SetTalkFormat(login, format) != 1) {
        idle();
        return;
    }
    if (Engine().StartTalk(login) == 1) {
        m_talkLogin = login;
        m_talkCheck.SetCheck(BST_CHECKED);
        SetTalkImage(true);
    } else {
        MessageBox(Text(345), "");
        idle();
    }
}

void CMainWnd::ResetForLogout() {
    if (m_talkLogin != 0) {
        Engine().StopTalk(m_talkLogin);
        m_talkLogin = 0;
    }
    if (m_talkCheck.GetSafeHwnd() != nullptr) {
        m_talkCheck.SetCheck(BST_UNCHECKED);
        SetTalkImage(false);
    }
    m_loadGuard.Reset();
}

void CMainWnd::ShowDefaultFluencyText() {
    if (m_fluency.GetSafeHwnd() != nullptr) {
        m_fluency.SetWindowText(Text(1031));
    }
}
