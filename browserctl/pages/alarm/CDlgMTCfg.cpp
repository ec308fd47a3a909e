#include "browserctl/pages/alarm/CDlgMTCfg.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/alarm/AlarmConversion.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmSchedule.h"
#include "browserctl/pages/alarm/AlarmTexts.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgCodeCfgView.h"

using namespace pages;
using namespace pages::alarm;

namespace {

constexpr int kKindCombo = 440;
constexpr int kChannelCombo = 542;
constexpr int kEnable = 543;
constexpr int kSensitivity = 544;
constexpr int kDebounce = 512;
constexpr int kPtzButton = 311;
constexpr int kRegionButton = 545;
constexpr int kScheduleButton = 308;
constexpr int kSave = 321;
constexpr int kRefresh = 322;
constexpr int kCopy = 360;
constexpr int kMotionOnly[] = {518, 545, 447, 512, 446, 449};  // region and debounce rows
constexpr int kSensitivityRow[] = {517, 544};
constexpr int kOutputDelayRow[] = {452, 514, 454, 453};
constexpr int kSensitivityItems = 6;

constexpr LinkageIds kLinkage = InputPageLinkage(520, 521, 519, 574);

constexpr KeyedText kTexts[] = {
    {0, "treeVidDct"},
    {303, "treeVidDct"},
    {441, "str_SHIJIANLEIXING"},
    {516, "strTongdao"},
    {543, "strShineng"},
    {517, "strLMD"},
    {518, "strQuYu"},
    {545, "strShezhi"},
    {511, "strShijianduan"},
    {308, "strShezhi"},
    {447, "strQDD"},
    {446, "strMiao"},
    {448, "str_BAOJINGSHUCHU"},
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
    {574, "str_ALARMFTPUPLOAD"},
    {478, "strZhuaTu"},
    {321, "ctlSave"},
    {322, "ctlRefresh"},
    {360, "strFuzhi"},
};

struct KindItem {
    const char* key;
    int data;
    uint8_t hiddenBit;  // in the first byte of ability 136
};
constexpr KindItem kKinds[] = {{"strDTJC", CDlgMTCfg::kMotion, 0x02},
                               {"strSPDS", CDlgMTCfg::kVideoLoss, 0x04},
                               {"strSPZD", CDlgMTCfg::kBlind, 0x08}};
constexpr const char* kSensitivityKeys[kSensitivityItems] = {
    "strZuiDi", "strJiaoDi", "strZhong", "strJiaoGao", "strHenGao", "strZuiGao"};

// The device model code of command 0x80000261 for which video loss is not offered.
constexpr uint32_t kCmdDeviceType = 0x80000261;
constexpr uint8_t kNoVideoLossModel = 29;

constexpr PageDescription kDescription = PageDescription("CDlgMTCfg", CDlgMTCfg::IDD)
                                             .Buttons(kSave, kRefresh)
                                             .StartFocus(WM_USER + 29, kKindCombo);
PAGES_CHECK_DESCRIPTION(kDescription);

CComboBox* Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgMTCfg>(22, kDescription,
                                              kHandLogin | kHandControl | kHandOwner | kHandInfo));

CDlgMTCfg::CDlgMTCfg()
    : CAlarmCfgPage(&kDescription),
      m_compact(ZeroedRecord<SDK_ALARM_CFG_EX>()),
      m_full(ZeroedRecord<SDK_ALARM_CFG_ALL>()) {}

CDlgMTCfg::~CDlgMTCfg() = default;

int CDlgMTCfg::AllChannels() const {
    return std::min(m_channels + m_digitalChannels, kCompactChannels);
}

void CDlgMTCfg::OnOpening() {
    IPageControl* control = Control();
    uint8_t digital[24];
    if (QueryAbility(control, Login(), 41, digital, sizeof(digital))) {
        m_digitalChannels = ORLEX::Bytes::loadLE16(digital);
    }
    if (m_channels < 2) {
        Show(*this, kCopy, false);
    }
    ApplyKeyedTexts(*this, control, kTexts);

    // The alarm kinds the device offers.
    uint8_t hidden[16];
    QueryAbility(control, Login(), 136, hidden, sizeof(hidden));
    uint8_t model[34] = {};
    int returned = 0;
    bool noVideoLoss = control != nullptr &&
                       control->AdapterGetDevConfig(Login(), kCmdDeviceType, -1, model,
                                                    sizeof(model), &returned, kReadWaitMs) == 1 &&
                       model[1] == kNoVideoLossModel;
    CComboBox* kinds = Combo(*this, kKindCombo);
    kinds->ResetContent();
    for (const KindItem& k : kKinds) {
        if ((hidden[0] & k.hiddenBit) != 0 || (k.data == kVideoLoss && noVideoLoss)) {
            continue;
        }
        int item = kinds->AddString(TextOfKey(control, k.key));
        kinds->SetItemData(item, static_cast<DWORD_PTR>(k.data));
    }
    kinds->SetCurSel(0);
    CComboBox* channels = Combo(*this, kChannelCombo);
    channels->ResetContent();
    CString channelText = TextOfKey(control, "strTongdao");
    for (int c = 0; c < AllChannels(); ++c) {
        CString item;
        item.Format("%s %02d", channelText.GetString(), c + 1);
        channels->AddString(item);
    }
    CComboBox* sensitivity = Combo(*this, kSensitivity);
    sensitivity->ResetContent();
    for (const char* key : kSensitivityKeys) {
        sensitivity->AddString(TextOfKey(control, key));
    }

    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);
    ShowBoxesFrom(*this, kLinkage.records, kChannelBoxes, AllChannels(), false);
    ShowBoxesFrom(*this, kLinkage.tours, kChannelBoxes, AllChannels(), false);
    ShowBoxesFrom(*this, kLinkage.snapshots, kChannelBoxes, AllChannels(), false);

    m_snapshotAnswered =
        QueryAbility(control, Login(), 48, m_snapshotAbility, sizeof(m_snapshotAbility));
    if (m_snapshotAnswered && ORLEX::Bytes::loadLE32(m_snapshotAbility) != 0) {
        Show(*this, kLinkage.snapshotWord, true);
        for (int k = 0; k < std::min<int>(m_channels, kChannelBoxes); ++k) {
            Show(*this, kLinkage.snapshots[k], true);
        }
    }

    uint8_t kind[4];
    if (QueryAbility(control, Login(), 59, kind, sizeof(kind))) {
        uint32_t deviceKind = ORLEX::Bytes::loadLE32(kind);
        auto tourRow = [this](bool enable) {
            Enable(*this, kLinkage.tourWord, enable);
            EnableBoxes(*this, kLinkage.tours, kChannelBoxes, enable);
        };
        switch (deviceKind) {
            case 101:
                Enable(*this, kLinkage.prompt, false);
                Enable(*this, kLinkage.buzzer, false);
                tourRow(false);
                break;
            case 102:
                Enable(*this, kLinkage.prompt, false);
                tourRow(false);
                break;
            case 104:
                Enable(*this, kLinkage.prompt, false);
                Enable(*this, kLinkage.buzzer, false);
                break;
            default:
                Show(*this, kLinkage.buzzer, true);
                Show(*this, kLinkage.ftp, true);
                for (int id : kOutputDelayRow) {
                    Show(*this, id, false);
                }
                Enable(*this, kLinkage.prompt, true);
                Enable(*this, kLinkage.buzzer, true);
                tourRow(true);
                break;
        }
    }
    if (m_channels + m_digitalChannels <= 1) {
        Enable(*this, kLinkage.tourWord, false);
        Enable(*this, kLinkage.tours[0], false);
    }
    uint8_t features[128];
    if (QueryAbility(control, Login(), 112, features, sizeof(features))) {
        Enable(*this, kLinkage.mail, (features[0] & 0x08) != 0);
        Show(*this, kLinkage.prompt, (features[0] & 0x20) != 0);
        Enable(*this, kLinkage.ftp, (features[0] & 0x80) != 0);
    }
}

int CDlgMTCfg::SelectedKind() const {
    const CComboBox* kinds = Combo(*const_cast<CDlgMTCfg*>(this), kKindCombo);
    int item = kinds->GetCurSel();
    return item < 0 ? -1 : static_cast<int>(kinds->GetItemData(item));
}

int CDlgMTCfg::SelectedChannel() const {
    int channel = Combo(*const_cast<CDlgMTCfg*>(this), kChannelCombo)->GetCurSel();
    return channel >= 0 && channel < kCompactChannels ? channel : -1;
}

SDK_EVENT_HANDLER_EX& CDlgMTCfg::Handler(int kind, int channel) {
    switch (kind) {
        case kMotion:
            return m_compact->motion[channel].handler;
        case kVideoLoss:
            return m_compact->videoLoss[channel].handler;
        default:
            return m_compact->blind[channel].handler;
    }
}

int CDlgMTCfg::Refresh() {
    IPageControl* control = Control();
    if (!m_compactForm) {
        m_compactForm = AskCompactForm(control, Login());
    }
    Enable(*this, kSave, false);
    Enable(*this, kCopy, false);
    if (Combo(*this, kChannelCombo)->GetCount() == 0) {
        return 0;
    }
    ReportProgress(1, 0);
    int returned = 0;
    bool read = false;
    if (control != nullptr) {
        if (m_compactForm) {
            CComboBox* kinds = Combo(*this, kKindCombo);
            if (kinds->GetCurSel() < 0) {
                kinds->SetCurSel(0);
            }
            int kind = std::max(SelectedKind(), 0);
            read = control->GetDevConfig(Login(), kCmdMotion + kind, -1, m_compact.get(),
                                         sizeof(SDK_ALARM_CFG_EX), &returned, nullptr, 0,
                                         kReadWaitMs) == 1;
        } else {
            read = control->AdapterGetDevConfig(Login(), kCmdAlarmAll, -1, m_full.get(),
                                                sizeof(SDK_ALARM_CFG_ALL), &returned,
                                                kReadWaitMs) == 1;
            if (read) {
                DetectionToCompact(*m_full, *m_compact);
            }
        }
    }
    if (!read) {
        ReportProgress(3, 0);
        return 0;
    }
    return EndRefresh(kChannelCombo, kSave, kCopy, [this] { ShowChannel(); });
}

void CDlgMTCfg::ShowChannel() {
    int kind = SelectedKind();
    int channel = SelectedChannel();
    if (kind < 0 || channel < 0) {
        return;
    }
    for (int id : kMotionOnly) {
        Show(*this, id, kind == kMotion);
    }
    for (int id : kSensitivityRow) {
        Show(*this, id, kind != kVideoLoss);
    }
    int enable = 0;
    int sensitivity = 0;
    if (kind == kMotion) {
        const SDK_MOTION_CFG_EX& m = m_compact->motion[channel];
        enable = m.enable;
        sensitivity = m.sensitivity;
        CString debounce;
        debounce.Format("%d", m.handler.debounce);
        SetDlgItemText(kDebounce, debounce);
    } else {
        const SDK_ALARM_IN_CFG_EX& e =
            kind == kVideoLoss ? m_compact->videoLoss[channel] : m_compact->blind[channel];
        enable = e.enable;
        sensitivity = e.level;
    }
    if (kind != kVideoLoss) {
        CComboBox* combo = Combo(*this, kSensitivity);
        bool valid = sensitivity >= 1 && sensitivity <= combo->GetCount();
        combo->SetCurSel(valid ? sensitivity - 1 : 0);
    }
    SetCheck(*this, kEnable, enable != 0);
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = AllChannels();
    counts.tours = AllChannels();
    counts.snapshots = std::min<int>(m_channels, kChannelBoxes);
    ShowHandler(*this, kLinkage, Handler(kind, channel), counts);
}

void CDlgMTCfg::Gather(int kind, int channel) {
    int enable = IsChecked(*this, kEnable) ? 1 : 0;
    int selected = Combo(*this, kSensitivity)->GetCurSel();
    int sensitivity = selected >= 0 ? selected + 1 : 1;
    if (kind == kMotion) {
        SDK_MOTION_CFG_EX& m = m_compact->motion[channel];
        m.enable = enable;
        m.sensitivity = sensitivity;
        m.handler.debounce = EditNumber(*this, kDebounce, kDebounceMin, kDebounceMax);
    } else {
        SDK_ALARM_IN_CFG_EX& e =
            kind == kVideoLoss ? m_compact->videoLoss[channel] : m_compact->blind[channel];
        e.enable = enable;
        if (kind == kBlind) {
            e.level = sensitivity;
        }
    }
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = AllChannels();
    counts.tours = AllChannels();
    counts.snapshots = std::min<int>(m_channels, kChannelBoxes);
    GatherHandler(*this, kLinkage, Handler(kind, channel), counts);
}

int CDlgMTCfg::Save() {
    IPageControl* control = Control();
    LinkageCounts counts;
    counts.records = AllChannels();
    counts.tours = AllChannels();
    if (const char* key = FailedListCheck(*this, kLinkage, counts)) {
        RefuseSave(key);
        return 0;
    }
    int kind = SelectedKind();
    int channel = SelectedChannel();
    if (kind < 0 || channel < 0) {
        return 0;
    }
    ReportProgress(1, 0);
    Gather(kind, channel);
    ReportProgress(2, 33);
    int result = -1;
    if (control != nullptr) {
        result = m_compactForm ? control->SetDevConfig(Login(), kCmdMotion + kind, channel,
                                                       m_compact.get(), sizeof(SDK_ALARM_CFG_EX))
                               : WriteFullForm(kind, channel);
    }
    return EndWrite(result);
}

// Command 7 as the device holds it now, with only the edited entry converted
// into it: the alarm inputs, the exceptions and the other channels stay.
int CDlgMTCfg::WriteFullForm(int kind, int channel) {
    IPageControl* control = Control();
    int returned = 0;
    if (control->AdapterGetDevConfig(Login(), kCmdAlarmAll, -1, m_full.get(),
                                     sizeof(SDK_ALARM_CFG_ALL), &returned, kReadWaitMs) != 1) {
        return -1;
    }
    if (channel < kFullChannels) {
        switch (kind) {
            case kMotion:
                MotionToFull(m_compact->motion[channel], m_full->motion[channel], FlagWord::Merge);
                break;
            case kVideoLoss:
                InEntryToFull(m_compact->videoLoss[channel], m_full->videoLoss[channel],
                              InRole::VideoLoss, FlagWord::Merge);
                break;
            default:
                InEntryToFull(m_compact->blind[channel], m_full->blind[channel], InRole::Blind,
                              FlagWord::Merge);
                break;
        }
    }
    return control->SetDevConfig(Login(), kCmdAlarmAll, channel, m_full.get(),
                                 sizeof(SDK_ALARM_CFG_ALL));
}

int CDlgMTCfg::Copy() {
    IPageControl* control = Control();
    int kind = SelectedKind();
    int from = SelectedChannel();
    if (kind < 0 || from < 0 || from >= m_channels || control == nullptr) {
        return 0;
    }
    CDlgChanSel dialog(this);
    dialog.m_control = control;
    dialog.m_channelCount = m_channels;
    dialog.m_ownChannel = from;
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    ReportProgress(1, 0);
    int result = -1;
    int returned = 0;
    if (m_compactForm) {
        for (int j = 0; j < AllChannels(); ++j) {
            if (j == from || dialog.m_checked[j] == 0) {
                continue;
            }
            if (kind == kMotion) {
                m_compact->motion[j] = m_compact->motion[from];
            } else if (kind == kVideoLoss) {
                m_compact->videoLoss[j] = m_compact->videoLoss[from];
            } else {
                m_compact->blind[j] = m_compact->blind[from];
            }
        }
        result = control->SetDevConfig(Login(), kCmdMotion + kind, -1, m_compact.get(),
                                       sizeof(SDK_ALARM_CFG_EX));
    } else if (control->AdapterGetDevConfig(Login(), kCmdAlarmAll, -1, m_full.get(),
                                            sizeof(SDK_ALARM_CFG_ALL), &returned,
                                            kReadWaitMs) == 1) {
        // The device's entry of the channel over the checked ones, in the record it holds now.
        for (int j = 0; j < kFullChannels; ++j) {
            if (j == from || dialog.m_checked[j] == 0) {
                continue;
            }
            if (kind == kMotion) {
                m_full->motion[j] = m_full->motion[from];
            } else if (kind == kVideoLoss) {
                m_full->videoLoss[j] = m_full->videoLoss[from];
            } else {
                m_full->blind[j] = m_full->blind[from];
            }
        }
        result = control->SetDevConfig(Login(), kCmdAlarmAll, -1, m_full.get(),
                                       sizeof(SDK_ALARM_CFG_ALL));
    }
    return EndWrite(result);
}

void CDlgMTCfg::EditPtz() {
    int kind = SelectedKind();
    int channel = SelectedChannel();
    if (kind < 0 || channel < 0) {
        return;
    }
    CDlgYuntaiPeizhi::Edit(this, Control(), m_info, m_channels, m_owner, m_digitalChannels,
                           Handler(kind, channel).ptz);
}

void CDlgMTCfg::EditSchedule() {
    const int kind = SelectedKind();
    const int channel = SelectedChannel();
    if (kind < 0 || channel < 0) {
        return;
    }
    switch (kind) {
        case kMotion:
            alarm::EditSchedule(this, Control(), m_compact->motion[channel].schedule);
            break;
        case kVideoLoss:
            alarm::EditSchedule(this, Control(), m_compact->videoLoss[channel].schedule);
            break;
        default:
            alarm::EditSchedule(this, Control(), m_compact->blind[channel].schedule);
            break;
    }
}

void CDlgMTCfg::EditRegion() {
    const int channel = SelectedChannel();
    if (SelectedKind() != kMotion || channel < 0) {
        return;
    }
    SDK_MOTION_CFG_EX& m = m_compact->motion[channel];
    const int rows = std::clamp<int>(m.rows, 0, kGridSize);
    const int columns = std::clamp<int>(m.columns, 0, kGridSize);
    CDlgCodeCfgView view(m_owner ? static_cast<CWnd*>(m_owner) : static_cast<CWnd*>(this));
    view.m_control = Control();
    view.m_login = Login();
    view.m_mode = CDlgCodeCfgView::kMotionGrid;
    view.m_channel = channel;
    view.m_rows = m.rows;
    view.m_columns = m.columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            view.m_grid[static_cast<size_t>(r * kGridSize + c)] = m.grid[r][c];
        }
    }
    if (view.DoModal() != IDOK) {
        return;
    }
    m.rows = view.m_rows;
    m.columns = view.m_columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            m.grid[r][c] = view.m_grid[static_cast<size_t>(r * kGridSize + c)];
        }
    }
}

BOOL CDlgMTCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (nCode == CBN_SELCHANGE && id == kKindCombo) {
            Refresh();
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kChannelCombo) {
            ShowChannel();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kCopy) {
            Copy();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kPtzButton) {
            EditPtz();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kScheduleButton) {
            EditSchedule();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kRegionButton) {
            EditRegion();
            return TRUE;
        }
        if (nCode == EN_CHANGE && id == kDebounce) {
            ClampEditValue(*GetDlgItem(kDebounce), kDebounceMin, kDebounceMax);
        }
        FilterDelayEdit(*this, kLinkage, id, nCode);
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
