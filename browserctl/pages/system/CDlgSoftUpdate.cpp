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

}  // namespace

CDlgSoftUpdate::CDlgSoftUpdate(CWnd* parent) : CDialog(IDD, parent) {}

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
