#include "browserctl/pages/record/CDlgRecCtl.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

constexpr uint32_t kModesCommand = 101;
constexpr UINT WM_RECCTL_START = WM_USER + 34;
constexpr uint8_t kStop = 0;
constexpr uint8_t kManual = 1;
constexpr uint8_t kAuto = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRecCtl, CFixedCfgPage)
ON_CONTROL_RANGE(BN_CLICKED, 634, 636 + 4 * 31, &CDlgRecCtl::OnChannelRadio)
ON_CONTROL_RANGE(BN_CLICKED, CDlgRecCtl::kAllAuto, CDlgRecCtl::kAllStop, &CDlgRecCtl::OnAllRadio)
ON_BN_CLICKED(CDlgRecCtl::kSave, &CDlgRecCtl::OnSaveButton)
ON_BN_CLICKED(CDlgRecCtl::kRefresh, &CDlgRecCtl::OnRefreshButton)
ON_MESSAGE(WM_RECCTL_START, &CDlgRecCtl::OnStartFocus)
END_MESSAGE_MAP()

CDlgRecCtl::CDlgRecCtl() : CFixedCfgPage(nullptr) {
    m_nIDTemplate = IDD;
}

CDlgRecCtl::~CDlgRecCtl() = default;

BOOL CDlgRecCtl::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    IPageControl* control = Control();
    const int login = Login();
    auto text = [control](int id) { return pages::PageText(control, id, nullptr); };
    SetWindowText(text(403));
    SetDlgItemText(621, text(212));
    SetDlgItemText(622, text(201));
    SetDlgItemText(623, text(287));
    SetDlgItemText(624, text(286));
    SetDlgItemText(625, text(195));
    SetDlgItemText(kSave, text(409));
    SetDlgItemText(kRefresh, text(410));

    int returned = 0;
    uint8_t ability41[24] = {};
    m_remote = 0;
    m_remoteFlag = false;
    if (control &&
        control->QueryDevAbility(login, 41, ability41, sizeof(ability41), &returned) == 1 &&
        (ability41[8] == 0 || ability41[8] == 1)) {
        m_remote = ORLEX::Bytes::loadLE16(ability41);
        m_remoteFlag = true;
    }
    uint8_t ability62[20] = {};
    m_use101 = control &&
               control->QueryDevAbility(login, 62, ability62, sizeof(ability62), &returned) == 1 &&
               (ability62[0] & 0x01) != 0;
    const int total = m_remoteFlag && m_use101 ? m_channels + m_remote : m_channels;
    m_shown = std::clamp(total, 0, kMaxChannels);
    for (int k = m_shown; k < kMaxChannels; ++k) {
        for (int id : {LabelId(k), AutoId(k), ManualId(k), StopId(k)}) {
            if (CWnd* c = GetDlgItem(id)) {
                c->ShowWindow(SW_HIDE);
            }
        }
    }
    m_numberFont.CreateFont(10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (int k = 0; k < kMaxChannels; ++k) {
        if (CWnd* c = GetDlgItem(LabelId(k))) {
            CString number;
            number.Format("%d", k + 1);
            c->SetWindowText(number);
            c->SetFont(&m_numberFont);
        }
    }
    Refresh();
    return TRUE;
}

int CDlgRecCtl::Refresh() {
    IPageControl* control = Control();
    ReportProgress(1, 0);
    int returned = 0;
    bool ok = false;
    if (control && m_use101) {
        std::memset(m_rec101, 0, sizeof(m_rec101));
        ok = control->AdapterGetDevConfig(Login(), kModesCommand, -1, m_rec101, kModeBytes,
                                          &returned, kReadWaitMs) == 1;
        if (ok) {
            std::memset(m_modes, 0, sizeof(m_modes));
            const uint32_t count =
                std::min<uint32_t>(ORLEX::Bytes::loadLE32(m_rec101 + 4), kMaxChannels);
            std::memcpy(m_modes, m_rec101 + 8, count);
        }
    } else if (control) {
        ok = control->QueryRecordState(Login(), m_modes, kMaxChannels, &returned) == 1 &&
             returned == m_channels;
    }
    if (CWnd* save = GetDlgItem(kSave)) {
        save->EnableWindow(ok ? TRUE : FALSE);
    }
    if (!ok) {
        ReportProgress(3, 0);
        return 0;
    }
    ReportProgress(2, 50);
    Show();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgRecCtl::Show() {
    bool same = m_shown > 0;
    for (int k = 1; k < m_shown; ++k) {
        same = same && m_modes[k] == m_modes[0];
    }
    CheckDlgButton(kAllAuto, same && m_modes[0] == kAuto ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAllManual, same && m_modes[0] == kManual ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAllStop, same && m_modes[0] == kStop ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 0; k < m_shown; ++k) {
        CheckDlgButton(AutoId(k), m_modes[k] == kAuto ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(ManualId(k), m_modes[k] == kManual ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(StopId(k), m_modes[k] == kStop ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgRecCtl::ReadRadios() {
    for (int k = 0; k < m_shown; ++k) {
        m_modes[k] = IsDlgButtonChecked(AutoId(k)) == BST_CHECKED     ? kAuto
                     : IsDlgButtonChecked(ManualId(k)) == BST_CHECKED ? kManual
                                                                      : kStop;
    }
}

void CDlgRecCtl::OnChannelRadio(UINT id) {
    const int k = (static_cast<int>(id) - 634) / 4;
    const int which = (static_cast<int>(id) - 634) % 4;
    if (k < 0 || k >= m_shown || which > 2) {
        return;  // a label id, or a hidden channel
    }
    // The radios of one channel are one group: the clicked one alone is checked.
    CheckDlgButton(AutoId(k), which == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(ManualId(k), which == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(StopId(k), which == 2 ? BST_CHECKED : BST_UNCHECKED);
    ReadRadios();
    Show();
}

void CDlgRecCtl::OnAllRadio(UINT id) {
    const uint8_t mode = id == kAllAuto ? kAuto : id == kAllManual ? kManual : kStop;
    std::fill(m_modes, m_modes + m_shown, mode);
    Show();
}

int CDlgRecCtl::Save() {
    IPageControl* control = Control();
    const int total = m_channels + m_remote;
    if (!control || total < 1 || total > kMaxChannels) {
        return 0;
    }
    ReportProgress(1, 0);
    ReportProgress(2, 33);
    control->Pause(100);
    ReadRadios();
    ReportProgress(2, 66);
    control->Pause(100);
    int result = -1;
    if (m_use101) {
        const int count =
            std::min(m_remoteFlag ? total : static_cast<int>(m_channels), kMaxChannels);
        ORLEX::Bytes::storeLE32(m_rec101 + 4, static_cast<uint32_t>(count));
        std::memcpy(m_rec101 + 8, m_modes, static_cast<size_t>(count));
        result = control->SetDevConfig(Login(), kModesCommand, -1, m_rec101, kModeBytes);
    } else {
        result = control->SetRecordState(Login(), m_modes, m_channels);
    }
    ReportProgress(2, 100);
    control->Pause(100);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

void CDlgRecCtl::OnSaveButton() {
    Save();
}

void CDlgRecCtl::OnRefreshButton() {
    Refresh();
}

LRESULT CDlgRecCtl::OnStartFocus(WPARAM, LPARAM) {
    if (CWnd* save = GetDlgItem(kSave)) {
        save->SetFocus();
    }
    return 0;
}

PAGES_REGISTER_PAGE(pages::HandWrittenFixedEntry<CDlgRecCtl>(
    CDlgRecCtl::kPageId, "CDlgRecCtl", CDlgRecCtl::IDD, WM_RECCTL_START,
    pages::kHandLogin | pages::kHandControl | pages::kHandOwner | pages::kHandInfo));
