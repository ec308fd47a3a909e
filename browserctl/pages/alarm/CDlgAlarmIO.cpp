#include "browserctl/pages/alarm/CDlgAlarmIO.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages::alarm;

namespace {

constexpr UINT WM_ALARMIO_START = WM_USER + 30;
constexpr int kStateType = 2;
constexpr int kModeType = 7;
constexpr int kOutputCountByte = 49;

constexpr KeyedText kTexts[] = {
    {0, "treeAlaIO"},          {303, "treeAlaIO"},  {616, "str_BAOJINGSHUCHU"},
    {621, "str_BAOJINGMOSHI"}, {625, "strQuanbu"},  {622, "strPeizhi"},
    {623, "strShiZhong"},      {624, "strGuanbi"},  {629, "strZhuangtai"},
    {321, "ctlSave"},          {324, "ctlRefresh"}, {322, "ctlRefresh"},
    {619, "strChufa"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarmIO, CFixedCfgPage)
ON_CONTROL_RANGE(BN_CLICKED, 634, 636 + 4 * 15, &CDlgAlarmIO::OnOutputRadio)
ON_CONTROL_RANGE(BN_CLICKED, CDlgAlarmIO::kAllByConfig, CDlgAlarmIO::kAllOff,
                 &CDlgAlarmIO::OnAllRadio)
ON_BN_CLICKED(CDlgAlarmIO::kSave, &CDlgAlarmIO::OnSaveButton)
ON_BN_CLICKED(CDlgAlarmIO::kTrigger, &CDlgAlarmIO::OnTriggerButton)
ON_BN_CLICKED(CDlgAlarmIO::kRefresh, &CDlgAlarmIO::OnRefreshButton)
ON_BN_CLICKED(CDlgAlarmIO::kSecondRefresh, &CDlgAlarmIO::OnRefreshButton)
ON_MESSAGE(WM_ALARMIO_START, &CDlgAlarmIO::OnStartFocus)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgAlarmIO::CDlgAlarmIO() : CFixedCfgPage(nullptr) {
    m_nIDTemplate = IDD;
}

CDlgAlarmIO::~CDlgAlarmIO() = default;

BOOL CDlgAlarmIO::OnInitDialog() {
    CFixedCfgPage::OnInitDialog();
    ApplyKeyedTexts(*this, Control(), kTexts);
    m_red.CreateSolidBrush(kActiveColour);
    m_outputs = std::clamp<int>(m_info[kOutputCountByte], 0, kMaxOutputs);
    for (int k = 0; k < kMaxOutputs; ++k) {
        CString number;
        number.Format("%d", k + 1);
        SetDlgItemText(NumberId(k), number);
        if (k >= m_outputs) {
            for (int id : {NumberId(k), ByConfigId(k), AlwaysOnId(k), OffId(k), LampId(k)}) {
                if (CWnd* c = GetDlgItem(id)) {
                    c->ShowWindow(SW_HIDE);
                }
            }
        }
    }
    Refresh();
    return TRUE;
}

uint16_t CDlgAlarmIO::ModeOf(int k) const {
    return ORLEX::Bytes::loadLE16(m_modes.data() + static_cast<size_t>(k) * kModeBytes);
}

void CDlgAlarmIO::SetModeOf(int k, uint16_t mode) {
    ORLEX::Bytes::storeLE16(m_modes.data() + static_cast<size_t>(k) * kModeBytes, mode);
}

int CDlgAlarmIO::Refresh() {
    if (CWnd* save = GetDlgItem(kSave)) {
        save->EnableWindow(FALSE);
    }
    IPageControl* control = Control();
    if (m_outputs == 0 || control == nullptr) {
        return 0;
    }
    ReportProgress(1, 0);
    std::vector<uint8_t> states(static_cast<size_t>(m_outputs) * kStateBytes, 0);
    int returned = 0;
    if (control->QueryAlarmIOState(Login(), kStateType, states.data(),
                                   static_cast<int>(states.size()), &returned) != 1 ||
        returned != m_outputs) {
        ReportProgress(3, 0);
        return 0;
    }
    ReportProgress(2, 50);
    for (int k = 0; k < m_outputs; ++k) {
        m_active[k] = ORLEX::Bytes::loadLE16(states.data() + k * kStateBytes + 2) != 0;
    }
    std::vector<uint8_t> modes(static_cast<size_t>(m_outputs) * kModeBytes, 0);
    returned = 0;
    if (control->QueryAlarmIOState(Login(), kModeType, modes.data(), static_cast<int>(modes.size()),
                                   &returned) == 1 &&
        returned == m_outputs) {
        m_modes = std::move(modes);
        if (CWnd* save = GetDlgItem(kSave)) {
            save->EnableWindow(TRUE);
        }
        ShowModes();
    }
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    for (int k = 0; k < m_outputs; ++k) {
        if (CWnd* lamp = GetDlgItem(LampId(k))) {
            lamp->Invalidate();
        }
    }
    Invalidate();
    return 1;
}

void CDlgAlarmIO::ShowModes() {
    if (m_modes.size() != static_cast<size_t>(m_outputs) * kModeBytes || m_outputs == 0) {
        return;
    }
    auto check = [this](int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); };
    bool same = true;
    for (int k = 1; k < m_outputs; ++k) {
        same = same && ModeOf(k) == ModeOf(0);
    }
    if (!same) {
        check(kAllByConfig, false);
        check(kAllAlwaysOn, false);
        check(kAllOff, false);
        for (int k = 0; k < m_outputs; ++k) {
            check(ByConfigId(k), ModeOf(k) == kByConfig);
            check(AlwaysOnId(k), ModeOf(k) == kAlwaysOn);
            check(OffId(k), ModeOf(k) == kOff);
        }
        return;
    }
    const uint16_t mode = ModeOf(0);
    if (mode != kByConfig && mode != kAlwaysOn && mode != kOff) {
        return;
    }
    check(kAllByConfig, mode == kByConfig);
    check(kAllAlwaysOn, mode == kAlwaysOn);
    check(kAllOff, mode == kOff);
    for (int k = 0; k < m_outputs; ++k) {
        check(ByConfigId(k), mode == kByConfig);
        check(AlwaysOnId(k), mode == kAlwaysOn);
        check(OffId(k), mode == kOff);
    }
}

void CDlgAlarmIO::ReadRadios() {
    if (m_modes.size() != static_cast<size_t>(m_outputs) * kModeBytes) {
        return;
    }
    for (int k = 0; k < m_outputs; ++k) {
        SetModeOf(k, IsDlgButtonChecked(ByConfigId(k)) == BST_CHECKED   ? kByConfig
                     : IsDlgButtonChecked(AlwaysOnId(k)) == BST_CHECKED ? kAlwaysOn
                                                                        : kOff);
    }
    bool same = true;
    for (int k = 1; k < m_outputs; ++k) {
        same = same && ModeOf(k) == ModeOf(0);
    }
    const uint16_t mode = m_outputs > 0 ? ModeOf(0) : static_cast<uint16_t>(kOff);
    CheckDlgButton(kAllByConfig, same && mode == kByConfig ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAllAlwaysOn, same && mode == kAlwaysOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAllOff, same && mode == kOff ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgAlarmIO::OnOutputRadio(UINT id) {
    const int k = (static_cast<int>(id) - ByConfigId(0)) / 4;
    const int which = (static_cast<int>(id) - ByConfigId(0)) % 4;
    if (k < 0 || k >= m_outputs || which > 2) {
        return;  // a number label, or a hidden output
    }
    // Each output's three radios are one choice of their own.
    CheckDlgButton(ByConfigId(k), which == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(AlwaysOnId(k), which == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(OffId(k), which == 2 ? BST_CHECKED : BST_UNCHECKED);
    ReadRadios();
    ShowModes();
}

void CDlgAlarmIO::OnAllRadio(UINT id) {
    if (m_modes.size() != static_cast<size_t>(m_outputs) * kModeBytes) {
        return;
    }
    const uint16_t mode = id == kAllByConfig ? kByConfig : id == kAllAlwaysOn ? kAlwaysOn : kOff;
    for (int k = 0; k < m_outputs; ++k) {
        SetModeOf(k, mode);
    }
    ShowModes();
}

int CDlgAlarmIO::Save() {
    IPageControl* control = Control();
    if (m_outputs == 0 || control == nullptr ||
        m_modes.size() != static_cast<size_t>(m_outputs) * kModeBytes) {
        return 0;
    }
    ReportProgress(1, 0);
    ReadRadios();
    const int result =
        control->SetAlarmOutState(Login(), m_modes.data(), static_cast<int>(m_modes.size()));
    ReportProgress(2, 100);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

void CDlgAlarmIO::OnSaveButton() {
    Save();
}

void CDlgAlarmIO::OnTriggerButton() {
    Save();  // reports the write's result as Save does
}

void CDlgAlarmIO::OnRefreshButton() {
    Refresh();
}

LRESULT CDlgAlarmIO::OnStartFocus(WPARAM, LPARAM) {
    if (CWnd* save = GetDlgItem(kSave)) {
        save->SetFocus();
    }
    return 0;
}

HBRUSH CDlgAlarmIO::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    const int k = id - LampId(0);
    if (k >= 0 && k < m_outputs && m_active[k] && m_red.GetSafeHandle()) {
        dc->SetBkColor(kActiveColour);
        return m_red;
    }
    return CFixedCfgPage::OnCtlColor(dc, wnd, ctlColor);
}

PAGES_REGISTER_PAGE(pages::HandWrittenFixedEntry<CDlgAlarmIO>(
    CDlgAlarmIO::kPageId, "CDlgAlarmIO", CDlgAlarmIO::IDD, WM_ALARMIO_START,
    pages::kHandLogin | pages::kHandControl | pages::kHandOwner | pages::kHandInfo));
