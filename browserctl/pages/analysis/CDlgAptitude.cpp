#include "browserctl/pages/analysis/CDlgAptitude.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmSchedule.h"
#include "browserctl/pages/alarm/AlarmTexts.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/analysis/DlgSearchTorel.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "platform/mfc/CIPAddressCtrl.h"

using namespace pages;
using namespace pages::alarm;
using namespace pages::analysis;

namespace {

// The page's linkage block: the input pages' ids, of which the first sixteen
// boxes of each channel list are on screen; no FTP box.
constexpr LinkageIds kLinkage = InputPageLinkage(520, 521, 519, 0);

struct FlagBox {
    uint32_t bit;
    int box;
};
constexpr FlagBox kFlagBoxes[] = {
    {kActRecord, 455}, {kActPtz, 477},     {kActMail, 467},   {kActTour, 468},
    {kActPrompt, 515}, {kActOutputs, 448}, {kActBuzzer, 519}, {kActSnapshot, 478},
};

constexpr KeyedText kTexts[] = {
    {0, "treeApitudeCfg"},
    {303, "treeApitudeCfg"},
    {516, "strTongdao"},
    {517, "torelModIP"},
    {309, "strAdd"},
    {719, "strTrace"},
    {720, "strLimitOut"},
    {721, "strInBreak"},
    {723, "strWander"},
    {722, "strStemAgainst"},
    {724, "strLeave"},
    {725, "strLost"},
    {726, "strSprayPaint"},
    {727, "strSmokefire"},
    {511, "strShijianduan"},
    {308, "strShezhi"},
    {447, "strQDD"},
    {446, "strMiao"},
    {448, "str_BAOJINGSHURU"},
    {452, "str_SHUCHUYANSHI"},
    {453, "strMiao"},
    {515, "str_PINGMUTISHI"},
    {467, "str_FASONGYOUJIAN"},
    {455, "str_LUXIANGTONGDAO"},
    {465, "str_LUXIANGYANSHI"},
    {457, "strMiao"},
    {477, "str_YUNTAILIANDONG"},
    {311, "strShezhi"},
    {468, "str_LUNXUNTONGDAO"},
    {519, "str_FENGMINGQIBAOJING"},
    {478, "strZhuaTu"},
    {321, "ctlSave"},
    {322, "ctlRefresh"},
    {360, "strFuzhi"},
};

constexpr PageDescription kDescription = PageDescription("CDlgAptitude", CDlgAptitude::IDD)
                                             .Buttons(CDlgAptitude::kSave, CDlgAptitude::kRefresh);
PAGES_CHECK_DESCRIPTION(kDescription);

CComboBox* Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

// The stored address (network order: the first octet in the lowest byte) and
// the IP control's (the first octet in the highest).
uint32_t SwapOctets(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00U) | ((v << 8) & 0xFF0000U) | (v << 24);
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgAptitude>(CDlgAptitude::kPageId, kDescription,
                                                 kHandLogin | kHandControl | kHandOwner |
                                                     kHandInfo));

CDlgAptitude::CDlgAptitude()
    : CAlarmCfgPage(&kDescription), m_record(ZeroedRecord<SDK_ANALYSIS_CFG>()) {}

CDlgAptitude::~CDlgAptitude() = default;

int CDlgAptitude::OutputBoxes() const {
    return std::min<int>(m_info[49], kOutputBoxes);
}

int CDlgAptitude::ChannelBoxes() const {
    return std::min<int>(m_channels, kListBoxes);
}

void CDlgAptitude::OnOpening() {
    IPageControl* control = Control();
    ApplyKeyedTexts(*this, control, kTexts);
    for (int id : {1, 2, 360, 895, 894}) {
        Show(*this, id, false);
    }
    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);
    ShowBoxesFrom(*this, kLinkage.records, kListBoxes, m_channels, false);
    ShowBoxesFrom(*this, kLinkage.tours, kListBoxes, m_channels, false);
    ShowBoxesFrom(*this, kLinkage.snapshots, kListBoxes, m_channels, false);
    m_snapshotAnswered =
        QueryAbility(control, Login(), 48, m_snapshotAbility, sizeof(m_snapshotAbility));
    if (m_snapshotAnswered && m_snapshotAbility[0] != 0) {
        Show(*this, kLinkage.snapshotWord, true);
        for (int k = 0; k < ChannelBoxes(); ++k) {
            Show(*this, kLinkage.snapshots[k], true);
        }
    }
    uint8_t kind[4];
    if (QueryAbility(control, Login(), 59, kind, sizeof(kind))) {
        const uint32_t deviceKind = ORLEX::Bytes::loadLE32(kind);
        if (deviceKind == 101 || deviceKind == 104) {
            Show(*this, kLinkage.prompt, false);
            Show(*this, kLinkage.buzzer, false);
        }
    }
}

bool CDlgAptitude::AskAnalysisChannelsOrEnd() {
    IPageControl* control = Control();
    uint8_t answer[4] = {};
    int returned = 0;
    const int r = control != nullptr ? control->QueryDevAbility(Login(), kAbilityAnalysisChannels,
                                                                answer, sizeof(answer), &returned)
                                     : -1;
    if (r != 1) {
        ReportProgress(2, 100);
        ReportProgress(3, r);
        return false;
    }
    m_analysisChannels = static_cast<int>(ORLEX::Bytes::loadLE32(answer));
    return true;
}

bool CDlgAptitude::ReadRecord() {
    IPageControl* control = Control();
    auto fresh = ZeroedRecord<SDK_ANALYSIS_CFG>();
    int returned = 0;
    if (control == nullptr ||
        control->AdapterGetDevConfig(Login(), kCmdAnalysis, -1, fresh.get(),
                                     sizeof(SDK_ANALYSIS_CFG), &returned, kReadWaitMs) != 1) {
        return false;
    }
    m_record = std::move(fresh);
    return true;
}

int CDlgAptitude::SelectedEntry() const {
    const int c = Combo(*const_cast<CDlgAptitude*>(this), kChannelCombo)->GetCurSel();
    const int items = Combo(*const_cast<CDlgAptitude*>(this), kChannelCombo)->GetCount();
    return c >= 0 && c < items && c < kAnalysisEntries ? c : -1;
}

int CDlgAptitude::Refresh() {
    Enable(*this, kSave, false);
    ReportProgress(1, 0);
    if (!AskAnalysisChannelsOrEnd()) {
        return 0;
    }
    CComboBox* list = Combo(*this, kChannelCombo);
    const int remembered = list->GetCurSel();
    list->ResetContent();
    const int items =
        std::clamp(std::min<int>(m_channels, m_analysisChannels), 0, kAnalysisEntries);
    const CString channelText = TextOfKey(Control(), "strTongdao");
    for (int c = 0; c < items; ++c) {
        CString item;
        item.Format("%s %02d", channelText.GetString(), c + 1);
        list->AddString(item);
    }
    if (items == 0) {
        ReportProgress(3, 0);
        return 0;
    }
    list->SetCurSel(remembered >= 0 && remembered < items ? remembered : 0);
    if (!ReadRecord()) {
        ReportProgress(3, 0);
        return 0;
    }
    return EndRefresh(kChannelCombo, kSave, 0, [this] { ShowEntry(); });
}

void CDlgAptitude::ShowEntry() {
    const int i = SelectedEntry();
    if (i < 0) {
        return;
    }
    for (int id : {447, 512, 446, 449}) {
        Show(*this, id, true);
    }
    const SDK_ANALYSIS_CHANNEL& entry = m_record->channels[i];
    const SDK_EVENT_HANDLER& h = entry.handler;
    CString text;
    text.Format("%d", h.debounce);
    SetDlgItemText(kDebounce, text);
    const uint32_t a = entry.moduleAddress;
    text.Format("%u.%u.%u.%u", a & 0xFFU, (a >> 8) & 0xFFU, (a >> 16) & 0xFFU, a >> 24);
    SetDlgItemText(kModuleAddress, text);
    for (int bit = 0; bit < 9; ++bit) {
        SetCheck(*this, kMaskBoxes[bit], ((entry.analysisMask >> bit) & 1U) != 0);
    }
    for (const FlagBox& f : kFlagBoxes) {
        SetCheck(*this, f.box, (h.flags & f.bit) != 0);
    }
    for (int k = 0; k < OutputBoxes(); ++k) {
        SetCheck(*this, kLinkage.outputs[k], h.outputs[k] != 0);
    }
    for (int k = 0; k < ChannelBoxes(); ++k) {
        SetCheck(*this, kLinkage.records[k], h.records[k] != 0);
        SetCheck(*this, kLinkage.tours[k], h.tours[k] != 0);
    }
    for (int k = 0; k < kListBoxes; ++k) {
        SetCheck(*this, kLinkage.snapshots[k], h.snapshots[k] != 0);
    }
    text.Format("%d", h.outputDelay);
    SetDlgItemText(kLinkage.outputDelay, text);
    text.Format("%d", h.recordDelay);
    SetDlgItemText(kLinkage.recordDelay, text);
}

void CDlgAptitude::Gather(SDK_ANALYSIS_CHANNEL& entry) {
    if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kModuleAddress))) {
        DWORD address = 0;
        ip->GetAddress(address);
        entry.moduleAddress = SwapOctets(static_cast<uint32_t>(address));
    }
    uint32_t checked = 0;
    for (int bit = 1; bit < 9; ++bit) {
        if (IsChecked(*this, kMaskBoxes[bit])) {
            checked |= 1U << bit;
        }
    }
    entry.analysisMask = RuleMask(entry.analysisMask, checked);
    SDK_EVENT_HANDLER& h = entry.handler;
    h.debounce = EditNumber(*this, kDebounce, kDebounceMin, kDebounceMax);
    for (const FlagBox& f : kFlagBoxes) {
        h.flags = IsChecked(*this, f.box) ? (h.flags | f.bit) : (h.flags & ~f.bit);
    }
    // A list whose flag is cleared stays as read.
    if (IsChecked(*this, kLinkage.outputWord)) {
        for (int k = 0; k < OutputBoxes(); ++k) {
            h.outputs[k] = IsChecked(*this, kLinkage.outputs[k]) ? 1 : 0;
        }
    }
    if (IsChecked(*this, kLinkage.recordWord)) {
        for (int k = 0; k < ChannelBoxes(); ++k) {
            h.records[k] = IsChecked(*this, kLinkage.records[k]) ? 1 : 0;
        }
    }
    if (IsChecked(*this, kLinkage.tourWord)) {
        for (int k = 0; k < ChannelBoxes(); ++k) {
            h.tours[k] = IsChecked(*this, kLinkage.tours[k]) ? 1 : 0;
        }
    }
    if (IsChecked(*this, kLinkage.snapshotWord)) {
        for (int k = 0; k < kListBoxes; ++k) {
            h.snapshots[k] = IsChecked(*this, kLinkage.snapshots[k]) ? 1 : 0;
        }
    }
    h.outputDelay = EditNumber(*this, kLinkage.outputDelay, kDelayMin, kDelayMax);
    h.recordDelay = EditNumber(*this, kLinkage.recordDelay, kDelayMin, kDelayMax);
}

int CDlgAptitude::Save() {
    ReportProgress(1, 0);
    if (!AskAnalysisChannelsOrEnd()) {
        return 0;
    }
    ReportProgress(1, 25);
    const int i = SelectedEntry();
    SDK_TIME_SECT schedule[kPeriods] = {};
    SDK_PTZ_BLOCK ptz{};
    if (i >= 0) {
        ReportProgress(1, 30);
        std::memcpy(schedule, m_record->channels[i].schedule, sizeof schedule);
        ptz = m_record->channels[i].handler.ptz;
    }
    if (!ReadRecord()) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(1, 50);
    if (i >= 0) {
        SDK_ANALYSIS_CHANNEL& entry = m_record->channels[i];
        std::memcpy(entry.schedule, schedule, sizeof schedule);
        entry.handler.ptz = ptz;
        Gather(entry);
    }
    m_record->count = static_cast<uint32_t>(m_analysisChannels);
    return EndWrite(Control()->SetDevConfig(Login(), kCmdAnalysis, -1, m_record.get(),
                                            sizeof(SDK_ANALYSIS_CFG)));
}

void CDlgAptitude::OnSchedule() {
    const int i = SelectedEntry();
    if (i >= 0) {
        alarm::EditSchedule(this, Control(), m_record->channels[i].schedule);
    }
}

void CDlgAptitude::OnPtzLink() {
    const int i = SelectedEntry();
    if (i < 0) {
        return;
    }
    CDlgYuntaiPeizhi::Edit(this, Control(), m_info, m_channels, m_owner,
                           DigitalChannelCount(Control(), Login()),
                           m_record->channels[i].handler.ptz);
}

void CDlgAptitude::OnAddModule() {
    DlgSearchTorel dlg(this, Control());
    dlg.m_settings = m_searchSettings;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    char end = 0;
    if (std::sscanf(dlg.m_result.GetString(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) != 4 ||
        a > 255 || b > 255 || c > 255 || d > 255) {
        return;
    }
    if (auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(kModuleAddress))) {
        ip->SetAddress(static_cast<DWORD>((a << 24) | (b << 16) | (c << 8) | d));
    }
}

BOOL CDlgAptitude::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (nCode == CBN_SELCHANGE && id == kChannelCombo) {
            ShowEntry();
            return TRUE;
        }
        if (nCode == EN_CHANGE && id == kDebounce) {
            if (CWnd* edit = GetDlgItem(kDebounce)) {
                ClampEditValue(*edit, kDebounceMin, kDebounceMax);
            }
            return TRUE;
        }
        if (FilterDelayEdit(*this, kLinkage, id, nCode)) {
            return TRUE;
        }
        if (nCode == BN_CLICKED) {
            switch (id) {
                case kScheduleButton:
                    OnSchedule();
                    return TRUE;
                case kPtzButton:
                    OnPtzLink();
                    return TRUE;
                case kAddModule:
                    OnAddModule();
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    return TRUE;  // no action on this page
                default:
                    break;
            }
        }
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
