#include "browserctl/pages/alarm/CDlgAlarmCfg.h"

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
#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;
using namespace pages::alarm;

namespace {

constexpr int kKindCombo = 440;
constexpr int kInputCombo = 443;
constexpr int kEnable = 444;
constexpr int kSensorType = 305;
constexpr int kDebounce = 512;
constexpr int kPtzButton = 311;
constexpr int kScheduleButton = 308;
constexpr int kSave = 321;
constexpr int kRefresh = 322;
constexpr int kCopy = 360;
constexpr int kInputRows[] = {304, 305, 447, 512, 446, 449};
constexpr int kRecordDelayRow[] = {513, 465, 457, 466};
// Both forms hold 32 alarm-input entries; the page edits every input the
// device counts (network inputs up to 32).
constexpr int kEntries = kCompactChannels;
constexpr uint32_t kHighBits = 0xFFFF0000u;  // channels 17..32: no byte in the full lists

constexpr LinkageIds kLinkage = InputPageLinkage(517, 518, 516, 0);

constexpr KeyedText kTexts[] = {
    {0, "alacfgWnd"},
    {303, "treeAlaCfg"},
    {441, "str_SHIJIANLEIXING"},
    {442, "str_BAOJINGSHURU"},
    {444, "strShineng"},
    {304, "strLeixing"},
    {511, "strShijianduan"},
    {308, "strShezhi"},
    {447, "alacfgQDD"},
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
    {516, "str_FENGMINGQIBAOJING"},
    {478, "strZhuaTu"},
    {321, "ctlSave"},
    {322, "ctlRefresh"},
    {360, "strFuzhi"},
};

constexpr PageDescription kDescription = PageDescription("CDlgAlarmCfg", CDlgAlarmCfg::IDD)
                                             .Buttons(kSave, kRefresh)
                                             .StartFocus(WM_USER + 40, kKindCombo);
PAGES_CHECK_DESCRIPTION(kDescription);

CComboBox* Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
    flags = on ? flags | bit : flags & ~bit;
}

// A full entry into the compact entry as the device holds it: word 12 and the
// mask bits of channels 17..32, which the full form cannot hold, stay (the
// record and tour masks also take the extra bits).
void IntoCompactKeeping(const SDK_ALARM_IN_CFG& full, SDK_ALARM_IN_CFG_EX& entry,
                        uint32_t extraRecord = 0, uint32_t extraTour = 0) {
    SDK_EVENT_HANDLER_EX& h = entry.handler;
    const uint32_t word12 = entry.word12;
    const uint32_t record = (h.recordMask | extraRecord) & kHighBits;
    const uint32_t tour = (h.tourMask | extraTour) & kHighBits;
    const uint32_t snapshot = h.snapshotMask & kHighBits;
    const uint32_t outputs = h.outputMask & kHighBits;
    InEntryToCompact(full, entry, InRole::AlarmInput);
    entry.word12 = word12;
    h.recordMask |= record;
    h.tourMask |= tour;
    h.snapshotMask |= snapshot;
    h.outputMask |= outputs;
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgAlarmCfg>(21, kDescription,
                                                 kHandLogin | kHandControl | kHandOwner |
                                                     kHandInfo));

CDlgAlarmCfg::CDlgAlarmCfg()
    : CAlarmCfgPage(&kDescription),
      m_full(ZeroedRecord<SDK_ALARM_CFG_ALL>()),
      m_compact(ZeroedRecord<SDK_ALARM_CFG_EX>()) {}

CDlgAlarmCfg::~CDlgAlarmCfg() = default;

int CDlgAlarmCfg::AllChannels() const {
    return std::min(m_channels + (m_digitalAnswered ? m_digitalChannels : 0), kCompactChannels);
}

int CDlgAlarmCfg::InputCount() const {
    return Combo(*const_cast<CDlgAlarmCfg*>(this), kInputCombo)->GetCount();
}

int CDlgAlarmCfg::SelectedInput() const {
    int input = Combo(*const_cast<CDlgAlarmCfg*>(this), kInputCombo)->GetCurSel();
    return input >= 0 && input < kCompactChannels ? input : -1;
}

void CDlgAlarmCfg::OnOpening() {
    IPageControl* control = Control();
    ApplyKeyedTexts(*this, control, kTexts);
    uint8_t hidden[16];
    QueryAbility(control, Login(), 136, hidden, sizeof(hidden));
    CComboBox* kinds = Combo(*this, kKindCombo);
    kinds->ResetContent();
    if ((hidden[0] & 0x01) == 0 && m_info[48] != 0) {
        kinds->SetItemData(kinds->AddString(TextOfKey(control, "str_BENDISHURU")), 0);
    }
    if ((hidden[0] & 0x20) == 0) {
        kinds->SetItemData(kinds->AddString(PageText(control, 0, "NetInput")), 1);
    }
    kinds->SetCurSel(0);

    uint8_t digital[24];
    m_digitalAnswered = QueryAbility(control, Login(), 41, digital, sizeof(digital));
    m_digitalChannels = m_digitalAnswered ? ORLEX::Bytes::loadLE16(digital) : 0;
    CComboBox* types = Combo(*this, kSensorType);
    types->ResetContent();
    types->AddString(TextOfKey(control, "alacfgComTpCB"));
    types->AddString(TextOfKey(control, "alacfgComTpCK"));

    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);
    ShowBoxesFrom(*this, kLinkage.records, kChannelBoxes, AllChannels(), false);
    ShowBoxesFrom(*this, kLinkage.tours, kChannelBoxes, AllChannels(), false);
    ShowBoxesFrom(*this, kLinkage.snapshots, kChannelBoxes, AllChannels(), false);
    m_snapshotAnswered =
        QueryAbility(control, Login(), 48, m_snapshotAbility, sizeof(m_snapshotAbility));
    if (m_channels == 0) {
        Show(*this, kLinkage.snapshotWord, false);
        ShowBoxesFrom(*this, kLinkage.snapshots, kChannelBoxes, 0, false);
    } else if (m_snapshotAnswered && ORLEX::Bytes::loadLE32(m_snapshotAbility) != 0) {
        Show(*this, kLinkage.snapshotWord, true);
        for (int k = 0; k < std::min<int>(m_channels, kChannelBoxes); ++k) {
            Show(*this, kLinkage.snapshots[k], true);
        }
    }

    uint8_t kind[4];
    if (QueryAbility(control, Login(), 59, kind, sizeof(kind))) {
        auto tourRow = [this](bool enable) {
            Enable(*this, kLinkage.tourWord, enable);
            EnableBoxes(*this, kLinkage.tours, kChannelBoxes, enable);
        };
        switch (ORLEX::Bytes::loadLE32(kind)) {
            case 100:
                break;
            case 101:
                Enable(*this, kLinkage.prompt, false);
                Enable(*this, kLinkage.buzzer, false);
                tourRow(false);
                break;
            case 102:
                Enable(*this, kLinkage.prompt, false);
                tourRow(false);
                break;
            case 103:
                Enable(*this, kLinkage.recordWord, false);
                EnableBoxes(*this, kLinkage.records, std::min(m_digitalChannels, kChannelBoxes),
                            false);
                for (int id : kRecordDelayRow) {
                    Enable(*this, id, false);
                }
                break;
            case 104:
                Enable(*this, kLinkage.prompt, false);
                Enable(*this, kLinkage.buzzer, false);
                break;
            default:
                Enable(*this, kLinkage.prompt, true);
                Enable(*this, kLinkage.buzzer, true);
                tourRow(true);
                break;
        }
    }
    if (m_channels + (m_digitalAnswered ? m_digitalChannels : 0) <= 1) {
        Enable(*this, kLinkage.tourWord, false);
        Enable(*this, kLinkage.tours[0], false);
    }
    uint8_t features[128];
    if (QueryAbility(control, Login(), 112, features, sizeof(features))) {
        Enable(*this, kLinkage.mail, (features[0] & 0x08) != 0);
        Show(*this, kLinkage.prompt, (features[0] & 0x20) != 0);
    }
    SelectKind();
}

void CDlgAlarmCfg::SelectKind() {
    CComboBox* kinds = Combo(*this, kKindCombo);
    int item = kinds->GetCurSel();
    int data = item >= 0 ? static_cast<int>(kinds->GetItemData(item)) : -1;
    uint32_t command = data == 1 ? kCmdNetAlarmInputs : kCmdAlarmInputs;
    int count = data == 0 ? m_info[48] : data == 1 ? m_digitalChannels : 0;
    count = std::clamp(count, 0, kCompactChannels);
    if (command == m_command) {
        return;
    }
    if (count <= 1) {
        Show(*this, kCopy, false);  // not shown again
    }
    m_command = command;
    CComboBox* inputs = Combo(*this, kInputCombo);
    inputs->ResetContent();
    CString name = TextOfKey(Control(), "strShuru");
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format("%s  %02d", name.GetString(), i + 1);
        inputs->AddString(item);
    }
    inputs->SetCurSel(0);
    Refresh();
}

int CDlgAlarmCfg::Refresh() {
    IPageControl* control = Control();
    if (!m_compactForm) {
        m_compactForm = AskCompactForm(control, Login());
    }
    if (InputCount() == 0) {
        return 0;
    }
    ReportProgress(1, 0);
    int returned = 0;
    if (m_compactForm) {
        if (control == nullptr ||
            control->GetDevConfig(Login(), m_command, -1, m_compact.get(), sizeof(SDK_ALARM_CFG_EX),
                                  &returned, nullptr, 0, kReadWaitMs) != 1) {
            ReportProgress(3, 0);
            Enable(*this, kCopy, false);
            return 0;
        }
        AlarmInputsToFull(*m_compact, *m_full, FlagWord::Merge, kEntries);
        // A good read gives Copy back after a failed one.
        Enable(*this, kCopy, true);
    } else if (control == nullptr || control->AdapterGetDevConfig(
                                         Login(), kCmdAlarmAll, -1, m_full.get(),
                                         sizeof(SDK_ALARM_CFG_ALL), &returned, kReadWaitMs) != 1) {
        ReportProgress(3, 0);
        return 0;
    }
    ReportProgress(2, 50);
    Enable(*this, kSave, true);
    if (SelectedInput() < 0) {
        Combo(*this, kInputCombo)->SetCurSel(0);
    }
    ShowInput();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgAlarmCfg::ShowInput() {
    int i = SelectedInput();
    if (i < 0) {
        return;
    }
    for (int id : kInputRows) {
        Show(*this, id, true);
    }
    const SDK_ALARM_IN_CFG& e = m_full->inputs[i];
    const SDK_EVENT_HANDLER& h = e.handler;
    SetCheck(*this, kEnable, e.byte1 != 0);
    Combo(*this, kSensorType)->SetCurSel(e.byte0 <= 1 ? e.byte0 : -1);
    CString number;
    number.Format("%d", h.debounce);
    SetDlgItemText(kDebounce, number);
    SetCheck(*this, kLinkage.outputWord, (h.flags & kActOutputs) != 0);
    for (int k = 0; k < std::min<int>(m_info[49], kOutputBoxes); ++k) {
        SetCheck(*this, kLinkage.outputs[k], h.outputs[k] != 0);
    }
    number.Format("%d", h.outputDelay);
    SetDlgItemText(kLinkage.outputDelay, number);
    SetCheck(*this, kLinkage.prompt, (h.flags & kActPrompt) != 0);
    SetCheck(*this, kLinkage.recordWord, (h.flags & kActRecord) != 0);
    int listed = std::min<int>(m_channels, kFullChannels);
    for (int k = 0; k < listed; ++k) {
        SetCheck(*this, kLinkage.records[k], h.records[k] != 0);
        SetCheck(*this, kLinkage.tours[k], h.tours[k] != 0);
    }
    number.Format("%d", h.recordDelay);
    SetDlgItemText(kLinkage.recordDelay, number);
    SetCheck(*this, kLinkage.mail, (h.flags & kActMail) != 0);
    SetCheck(*this, kLinkage.tourWord, (h.flags & kActTour) != 0);
    SetCheck(*this, kLinkage.ptzWord, (h.flags & kActPtz) != 0);
    bool snapshot = (h.flags & kActSnapshot) != 0;
    SetCheck(*this, kLinkage.snapshotWord, snapshot);
    for (int k = 0; k < kFullChannels; ++k) {
        SetCheck(*this, kLinkage.snapshots[k], snapshot && h.snapshots[k] != 0);
    }
    SetCheck(*this, kLinkage.buzzer, (h.flags & kActBuzzer) != 0);

    // Analog channels 17.. and digital channels: bits of the compact masks.
    const SDK_EVENT_HANDLER_EX& compact = m_compact->inputs[i].handler;
    for (int k = listed; k < AllChannels(); ++k) {
        bool digital = k >= m_channels;
        bool backed = m_compactForm || digital;
        uint32_t bit = 1u << k;
        SetCheck(*this, kLinkage.records[k], m_compactForm && (compact.recordMask & bit) != 0);
        SetCheck(*this, kLinkage.tours[k], m_compactForm && (compact.tourMask & bit) != 0);
        if (!digital) {
            Enable(*this, kLinkage.records[k], backed);
            Enable(*this, kLinkage.tours[k], backed);
        }
    }
}

void CDlgAlarmCfg::GatherInput(int i) {
    SDK_ALARM_IN_CFG& e = m_full->inputs[i];
    SDK_EVENT_HANDLER& h = e.handler;
    e.byte1 = IsChecked(*this, kEnable) ? 1 : 0;
    e.byte0 = Combo(*this, kSensorType)->GetCurSel() == 1 ? 1 : 0;
    h.debounce = EditNumber(*this, kDebounce, kDebounceMin, kDebounceMax);
    // A cleared list flag leaves its list as it was.
    bool outputs = IsChecked(*this, kLinkage.outputWord);
    SetFlag(h.flags, kActOutputs, outputs);
    if (outputs) {
        for (int k = 0; k < std::min<int>(m_info[49], kOutputBoxes); ++k) {
            h.outputs[k] = IsChecked(*this, kLinkage.outputs[k]) ? 1 : 0;
        }
    }
    h.outputDelay = EditNumber(*this, kLinkage.outputDelay, kDelayMin, kDelayMax);
    int listed = std::min<int>(m_channels, kFullChannels);
    bool record = IsChecked(*this, kLinkage.recordWord);
    SetFlag(h.flags, kActRecord, record);
    bool tour = IsChecked(*this, kLinkage.tourWord);
    SetFlag(h.flags, kActTour, tour);
    for (int k = 0; k < listed; ++k) {
        if (record) {
            h.records[k] = IsChecked(*this, kLinkage.records[k]) ? 1 : 0;
        }
        if (tour) {
            h.tours[k] = IsChecked(*this, kLinkage.tours[k]) ? 1 : 0;
        }
    }
    h.recordDelay = EditNumber(*this, kLinkage.recordDelay, kDelayMin, kDelayMax);
    SetFlag(h.flags, kActPrompt, IsChecked(*this, kLinkage.prompt));
    SetFlag(h.flags, kActMail, IsChecked(*this, kLinkage.mail));
    SetFlag(h.flags, kActPtz, IsChecked(*this, kLinkage.ptzWord));
    bool snapshot = IsChecked(*this, kLinkage.snapshotWord);
    SetFlag(h.flags, kActSnapshot, snapshot);
    if (snapshot) {
        for (int k = 0; k < kFullChannels; ++k) {
            h.snapshots[k] = IsChecked(*this, kLinkage.snapshots[k]) ? 1 : 0;
        }
    }
    SetFlag(h.flags, kActBuzzer, IsChecked(*this, kLinkage.buzzer));
}

void CDlgAlarmCfg::GatherMaskBoxes(SDK_EVENT_HANDLER_EX& handler) {
    int listed = std::min<int>(m_channels, kFullChannels);
    bool record = IsChecked(*this, kLinkage.recordWord);
    bool tour = IsChecked(*this, kLinkage.tourWord);
    for (int k = listed; k < AllChannels(); ++k) {
        uint32_t bit = 1u << k;
        if (record) {
            handler.recordMask = IsChecked(*this, kLinkage.records[k]) ? handler.recordMask | bit
                                                                       : handler.recordMask & ~bit;
        }
        if (tour) {
            handler.tourMask = IsChecked(*this, kLinkage.tours[k]) ? handler.tourMask | bit
                                                                   : handler.tourMask & ~bit;
        }
    }
}

int CDlgAlarmCfg::ReadScratch(SDK_ALARM_CFG_ALL& scratch, SDK_ALARM_CFG_EX& compact) {
    IPageControl* control = Control();
    int returned = 0;
    if (control == nullptr) {
        return -1;
    }
    if (m_compactForm) {
        if (control->GetDevConfig(Login(), m_command, -1, &compact, sizeof(compact), &returned,
                                  nullptr, 0, kReadWaitMs) != 1) {
            return -1;
        }
        AlarmInputsToFull(compact, scratch, FlagWord::Merge, kEntries);
        return 1;
    }
    return control->AdapterGetDevConfig(Login(), kCmdAlarmAll, -1, &scratch, sizeof(scratch),
                                        &returned, kReadWaitMs) == 1
               ? 1
               : -1;
}

int CDlgAlarmCfg::Save() {
    IPageControl* control = Control();
    LinkageCounts counts;
    counts.records = AllChannels();
    counts.tours = AllChannels();
    if (const char* key = FailedListCheck(*this, kLinkage, counts)) {
        RefuseSave(key);
        return 0;
    }
    int i = SelectedInput();
    if (i < 0 || i >= kEntries) {
        return 0;
    }
    ReportProgress(1, 0);
    GatherInput(i);
    ReportProgress(2, 33);
    auto scratch = ZeroedRecord<SDK_ALARM_CFG_ALL>();
    auto compact = ZeroedRecord<SDK_ALARM_CFG_EX>();
    if (ReadScratch(*scratch, *compact) != 1) {
        ReportProgress(3, -1);
        if (m_compactForm) {
            Enable(*this, kCopy, false);
        }
        return 0;
    }
    ReportProgress(2, 66);
    scratch->inputs[i] = m_full->inputs[i];
    int result = -1;
    if (m_compactForm) {
        // Into the record as read: what the full form cannot hold stays.
        SDK_ALARM_IN_CFG_EX& entry = compact->inputs[i];
        IntoCompactKeeping(scratch->inputs[i], entry);
        GatherMaskBoxes(entry.handler);
        result =
            control->SetDevConfig(Login(), m_command, i, compact.get(), sizeof(SDK_ALARM_CFG_EX));
    } else {
        result = control->SetDevConfig(Login(), kCmdAlarmAll, -1, scratch.get(),
                                       sizeof(SDK_ALARM_CFG_ALL));
    }
    return EndWrite(result);
}

int CDlgAlarmCfg::Copy() {
    IPageControl* control = Control();
    int from = SelectedInput();
    int count = std::min(InputCount(), kEntries);
    if (from < 0 || from >= count || control == nullptr) {
        return 0;
    }
    CDlgChanSel dialog(this);
    dialog.m_control = control;
    dialog.m_channelCount = InputCount();
    dialog.m_ownChannel = from;
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    std::vector<int> targets;
    for (int j = 0; j < count; ++j) {
        if (j != from && dialog.m_checked[j] != 0) {
            targets.push_back(j);
            m_full->inputs[j] = m_full->inputs[from];
        }
    }
    ReportProgress(1, 0);
    auto scratch = ZeroedRecord<SDK_ALARM_CFG_ALL>();
    auto compact = ZeroedRecord<SDK_ALARM_CFG_EX>();
    if (ReadScratch(*scratch, *compact) != 1) {
        ReportProgress(3, 0);
        return 0;
    }
    ReportProgress(2, 50);
    // Only the copied entries go over the record the device holds now.
    for (int j : targets) {
        scratch->inputs[j] = m_full->inputs[j];
    }
    int result = -1;
    if (m_compactForm) {
        const SDK_EVENT_HANDLER_EX& source = m_compact->inputs[from].handler;
        for (int j : targets) {
            IntoCompactKeeping(scratch->inputs[j], compact->inputs[j], source.recordMask,
                               source.tourMask);
        }
        result =
            control->SetDevConfig(Login(), m_command, -1, compact.get(), sizeof(SDK_ALARM_CFG_EX));
    } else {
        result = control->SetDevConfig(Login(), kCmdAlarmAll, -1, scratch.get(),
                                       sizeof(SDK_ALARM_CFG_ALL));
    }
    return EndWrite(result);
}

void CDlgAlarmCfg::EditPtz() {
    int i = SelectedInput();
    if (i < 0 || i >= kEntries) {
        return;
    }
    CDlgYuntaiPeizhi::Edit(this, Control(), m_info, m_channels, m_owner, m_digitalChannels,
                           m_full->inputs[i].handler.ptz);
}

void CDlgAlarmCfg::EditSchedule() {
    const int i = SelectedInput();
    if (i < 0 || i >= kEntries) {
        return;
    }
    alarm::EditSchedule(this, Control(), m_full->inputs[i].schedule);
}

BOOL CDlgAlarmCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (nCode == CBN_SELCHANGE && id == kKindCombo) {
            SelectKind();
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kInputCombo) {
            ShowInput();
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
        if (nCode == EN_CHANGE && id == kDebounce) {
            ClampEditValue(*GetDlgItem(kDebounce), kDebounceMin, kDebounceMax);
        }
        FilterDelayEdit(*this, kLinkage, id, nCode);
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
