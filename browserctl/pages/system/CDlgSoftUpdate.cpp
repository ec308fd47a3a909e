#include "browserctl/pages/system/CDlgSoftUpdate.h"

#include <algorithm>
#include <cstdio>

#include "browserctl/pages/system/UpgradeFile.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CProgressCtrl.h"

namespace {

constexpr int kLabel = 642, kChoose = 643, kStart = 644, kStop = 645, kProgress = 646, kPath = 647,
              kStatus = 648, kPercent = 649;
constexpr int kTextNoStop = 173, kTextWriting = 174, kTextSending = 175, kTextAskStop = 249,
              kTextDone = 250, kTextFailed = 251, kTextConfirm = 172, kTextBadFile = 339;
constexpr int kCloseDone = 4;
constexpr COLORREF kBand = RGB(0x47, 0x67, 0x81);
constexpr COLORREF kGrey = RGB(0xB4, 0xB4, 0xB4);
constexpr COLORREF kButtonGrey = RGB(0xCC, 0xCC, 0xCC);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSoftUpdate, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgSoftUpdate::CDlgSoftUpdate(CWnd* parent) : CDialog(IDD, parent), m_band(kBand), m_grey(kGrey) {}

CString CDlgSoftUpdate::Text(int id) const {
    return m_control ? m_control->GetLangTextById(id) : CString();
}

void CDlgSoftUpdate::ProgressCallback(int32_t /*handle*/, int32_t /*login*/, int32_t total,
                                      int32_t count, void* user) {
    upgradefile::PostReport(user, upgradefile::DialogReport(total, count));
}

BOOL CDlgSoftUpdate::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Text(244));
    SetDlgItemText(kLabel, Text(245) + Text(246));
    SetDlgItemText(kChoose, Text(247));
    SetDlgItemText(kStart, Text(248));
    SetDlgItemText(kStop, Text(171));
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
        bar->SetRange(0, 100);
        bar->SetPos(0);
    }
    for (int id : {kStatus, kPercent}) {
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    SetTimer(kStallTimer, 1000);
    if (m_pathGiven == 1) {
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(kPath))) {
            edit->SetReadOnly(TRUE);
        }
        SetDlgItemText(kPath, m_path.c_str());
        GetDlgItem(kStart)->ShowWindow(SW_HIDE);
        GetDlgItem(kChoose)->ShowWindow(SW_HIDE);
        for (int id : {kStop, kStatus, kPercent}) {
            GetDlgItem(id)->ShowWindow(SW_SHOW);
        }
        for (CButtonST* button : {&m_start, &m_stop}) {
            if (!button->SubclassDlgItem(button == &m_start ? kStart : kStop, this)) {
                continue;
            }
            button->SetFlat(FALSE);
            for (BYTE state : {CButtonST::BTNST_COLOR_BK_IN, CButtonST::BTNST_COLOR_BK_OUT,
                               CButtonST::BTNST_COLOR_BK_FOCUS}) {
                button->SetColor(state, kButtonGrey);
            }
        }
        OnStart();
    }
    return TRUE;
}

BOOL CDlgSoftUpdate::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && GetSafeHwnd()) {
        switch (static_cast<int>(nID)) {
            case kChoose:
                OnChoose();
                return TRUE;
            case kStart:
                OnStart();
                return TRUE;
            case kStop:
                OnStop();
                return TRUE;
            default:
                break;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgSoftUpdate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_UPGRADE_REPORT:
            OnReport(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kStallTimer) {
                OnStallTick();
                return 0;
            }
            break;
        case WM_DESTROY:
            KillTimer(kStallTimer);
            if (m_control) {
                m_control->StopUpgrade(m_login);
            }
            m_run.Clear();
            break;
        default:
            break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgSoftUpdate::SetPosition(int percent) {
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
        bar->SetPos(percent);
    }
}

void CDlgSoftUpdate::ShowPercent(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    SetDlgItemText(kPercent, text);
}

void CDlgSoftUpdate::OnChoose() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "All Files (*.*)|*.*||", this);
    if (dialog.DoModal() == IDOK) {
        m_path = dialog.GetPathName().str();
        SetDlgItemText(kPath, m_path.c_str());
    }
}

void CDlgSoftUpdate::OnStart() {
    if (!m_control || m_path.empty() || m_run.running) {
        return;
    }
    // Whatever the way the file came, it is checked and confirmed before it is sent.
    if (upgradefile::CheckFile(m_path) != upgradefile::FileCheck::Acceptable ||
        (m_fileCheck != nullptr && !m_fileCheck(m_path))) {
        MessageBox(Text(kTextBadFile), "", MB_OK);
        if (m_pathGiven == 1) {
            EndDialog(IDCANCEL);
        }
        return;
    }
    if (MessageBox(Text(kTextConfirm), "", MB_YESNO) != IDYES) {
        if (m_pathGiven == 1) {
            EndDialog(IDCANCEL);
        }
        return;
    }
    const int result =
        m_control->StartUpgrade(m_login, m_path.c_str(), &ProgressCallback, GetSafeHwnd());
    m_run.stall = 0;
    if (result != 1) {
        MessageBox(Text(kTextFailed), "", MB_OK);
        EndDialog(IDCANCEL);
        return;
    }
    m_run.Started();
    SetDlgItemText(kStatus, Text(kTextSending) + ":");
    SetPosition(0);
    GetDlgItem(kStart)->EnableWindow(FALSE);
}

void CDlgSoftUpdate::EndUpgrade() {
    if (m_control) {
        m_control->StopUpgrade(m_login);
    }
    GetDlgItem(kStart)->EnableWindow(TRUE);
    m_run.Clear();
}

void CDlgSoftUpdate::OnReport(int phase, int value) {
    m_run.stall = 0;
    value = std::min(std::max(value, 0), 100);
    switch (phase) {
        case 1:
            m_run.Phase(1);
            SetDlgItemText(kStatus, Text(kTextWriting) + ":");
            ShowPercent(value);
            SetPosition(value);
            return;
        case 0:
            m_run.Phase(0);
            ShowPercent(value);
            SetPosition(value);
            if (value == 100) {
                // The device's writing follows.
                SetDlgItemText(kStatus, Text(kTextWriting) + ":");
                ShowPercent(0);
                SetPosition(0);
            }
            return;
        case -1:
            EndUpgrade();
            SetPosition(100);
            MessageBox(Text(kTextDone), "", MB_OK);
            if (m_control) {
                m_control->FireCloseIE(kCloseDone);
            }
            EndDialog(IDOK);
            return;
        default:
            EndUpgrade();
            MessageBox(Text(kTextFailed), "", MB_OK);
            EndDialog(IDCANCEL);
            return;
    }
}

bool CDlgSoftUpdate::OnStop() {
    if (!m_run.running) {
        EndDialog(IDCANCEL);
        return true;
    }
    if (m_run.writing) {
        MessageBox(Text(kTextNoStop), "", MB_OK);
        return false;
    }
    if (MessageBox(Text(kTextAskStop), "", MB_YESNO) != IDYES) {
        return false;
    }
    // The device may have begun writing while the question was open.
    if (m_run.writing) {
        MessageBox(Text(kTextNoStop), "", MB_OK);
        return false;
    }
    if (m_control) {
        m_control->StopUpgrade(m_login);
    }
    m_run.Clear();
    EndDialog(IDCANCEL);
    return true;
}

void CDlgSoftUpdate::OnCancel() {
    if (!m_run.running) {
        EndDialog(IDCANCEL);
        return;
    }
    if (MessageBox(Text(kTextAskStop), "", MB_YESNO) != IDYES) {
        return;
    }
    if (!OnStop()) {
        // Ended in any case: destroying the window stops the upgrade.
        EndDialog(IDCANCEL);
    }
}

void CDlgSoftUpdate::OnStallTick() {
    if (!m_run.Tick()) {
        return;
    }
    EndUpgrade();
    MessageBox(Text(kTextFailed), "", MB_OK);
    EndDialog(IDCANCEL);
}

HBRUSH CDlgSoftUpdate::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_DLG) {
        return m_band;
    }
    if (ctlColor != CTLCOLOR_EDIT && ctlColor != CTLCOLOR_STATIC) {
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    }
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (id == kStatus || id == kPercent) {
        dc->SetTextColor(kRed);
    }
    dc->SetBkColor(kGrey);
    return m_grey;
}

// The dialog's background is the band colour (the layer asks dialogs for it
// through WM_ERASEBKGND).
BOOL CDlgSoftUpdate::OnEraseBkgnd(CDC* dc) {
    if (!dc) {
        return CDialog::OnEraseBkgnd(dc);
    }
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_band);
    return TRUE;
}

void CDlgSoftUpdate::OnPaint() {
    CPaintDC dc(this);
    if (m_pathGiven != 1) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    client.top += kBandHeight;
    if (client.bottom > client.top) {
        dc.FillRect(&client, &m_grey);
    }
}

void CDlgSoftUpdate::OnLButtonDown(UINT flags, CPoint at) {
    if (m_pathGiven != 1) {
        CDialog::OnLButtonDown(flags, at);
        return;
    }
    m_drag.Begin(*this);
}

void CDlgSoftUpdate::OnMouseMove(UINT flags, CPoint at) {
    if (!m_drag.Follow(*this)) {
        CDialog::OnMouseMove(flags, at);
    }
}

void CDlgSoftUpdate::OnLButtonUp(UINT flags, CPoint at) {
    if (!m_drag.End()) {
        CDialog::OnLButtonUp(flags, at);
    }
}
