#include "browserctl/pages/system/CDlgUpgrade.h"

#include <algorithm>
#include <string>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/UpgradeFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CProgressCtrl.h"

namespace {

using namespace pages;

constexpr int kGroup = 355, kChoose = 779, kPath = 647, kUpgrade = 780, kProgress = 297;
constexpr int kTextConfirm = 172, kTextDone = 250, kTextFailed = 251, kTextBadFile = 339;
constexpr int kCloseDone = 4, kCloseFailed = 10;

constexpr TextSpec kTexts[] = {TextId(kCaption, 245), TextId(kGroup, 245), TextId(kChoose, 1008),
                               TextId(kUpgrade, 245)};

constexpr PageDescription kDescription = PageDescription("CDlgUpgrade", CDlgUpgrade::IDD)
                                             .Texts(kTexts)
                                             .StartFocus(WM_USER + 33, kChoose);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgUpgrade>(CDlgUpgrade::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgUpgrade::CDlgUpgrade() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgUpgrade::PageDescription() {
    return kDescription;
}

void CDlgUpgrade::OnOpening() {
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
        bar->SetRange(0, 100);
        bar->SetPos(0);
    }
    SetTimer(kStallTimer, 1000);
}

void CDlgUpgrade::ProgressCallback(int32_t /*handle*/, int32_t /*login*/, int32_t total,
                                   int32_t count, void* user) {
    upgradefile::PostReport(user, upgradefile::PageReport(total, count));
}

BOOL CDlgUpgrade::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && GetSafeHwnd()) {
        if (nID == static_cast<UINT>(kChoose)) {
            OnChoose();
            return TRUE;
        }
        if (nID == static_cast<UINT>(kUpgrade)) {
            OnUpgrade();
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgUpgrade::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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
            if (m_run.running && Control()) {
                Control()->StopUpgrade(Login());
            }
            m_run.Clear();
            break;
        default:
            break;
    }
    return CFixedCfgPage::WindowProc(message, wParam, lParam);
}

void CDlgUpgrade::Box(int textId) {
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    over->MessageBox(Text(textId), "", MB_OK);
}

void CDlgUpgrade::TellWindow(UINT message) {
    if (m_owner) {
        m_owner->PostMessage(message);
    }
}

void CDlgUpgrade::SetPosition(int percent) {
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
        bar->SetPos(percent);
    }
}

void CDlgUpgrade::OnChoose() {
    static const char kFilter[] =
        "ufg Files (*.ufg)|*.ufg|bmz Files (*.bmz)|*.bmz|All Files (*.*)|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter,
                       this);
    if (dialog.DoModal() == IDOK) {
        SetDlgItemText(kPath, dialog.GetPathName());
    }
}

void CDlgUpgrade::OnUpgrade() {
    CString text;
    GetDlgItemText(kPath, text);
    const std::string path = text.str();
    if (path.size() < 5) {
        return;
    }
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    if (over->MessageBox(Text(kTextConfirm), "", MB_YESNO) != IDYES || m_run.running) {
        return;
    }
    switch (upgradefile::CheckFile(path)) {
        case upgradefile::FileCheck::Ignored:
            return;
        case upgradefile::FileCheck::Refused:
            Box(kTextBadFile);
            return;
        case upgradefile::FileCheck::Acceptable:
            break;
    }
    TellWindow(WM_CFG_DISABLE_TREE);
    IPageControl* control = Control();
    const int result =
        control ? control->StartUpgrade(Login(), path.c_str(), &ProgressCallback, GetSafeHwnd())
                : -1;
    m_run.stall = 0;
    if (result != 1) {
        Box(kTextFailed);
        TellWindow(WM_CFG_ENABLE_TREE);
        return;
    }
    m_run.Started();
    SetPosition(0);
    if (CWnd* button = GetDlgItem(kUpgrade)) {
        button->EnableWindow(FALSE);
    }
}

void CDlgUpgrade::EndUpgrade() {
    if (Control()) {
        Control()->StopUpgrade(Login());
    }
    if (CWnd* button = GetDlgItem(kUpgrade)) {
        button->EnableWindow(TRUE);
    }
    m_run.Clear();
}

void CDlgUpgrade::OnReport(int phase, int value) {
    m_run.stall = 0;
    value = std::min(std::max(value, 0), 100);
    IPageControl* control = Control();
    switch (phase) {
        case 1:
            m_run.Phase(1);
            SetPosition(value);
            return;
        case 0:
            m_run.Phase(0);
            SetPosition(std::min(value, 50));
            return;
        case -1:
            EndUpgrade();
            SetPosition(100);
            TellWindow(WM_CFG_ENABLE_TREE);
            Box(kTextDone);
            if (control) {
                control->FireCloseIE(kCloseDone);
            }
            return;
        default:
            Box(kTextFailed);
            EndUpgrade();
            TellWindow(WM_CFG_ENABLE_TREE);
            if (control) {
                control->FireCloseIE(kCloseFailed);
            }
            return;
    }
}

void CDlgUpgrade::OnStallTick() {
    if (!m_run.Tick()) {
        return;
    }
    EndUpgrade();
    TellWindow(WM_CFG_ENABLE_TREE);
    Box(kTextFailed);
    if (Control()) {
        Control()->FireCloseIE(kCloseFailed);
    }
}
