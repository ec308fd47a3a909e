#include "browserctl/pages/decoder/CDlgDecoderAlarmCfg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmSchedule.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/decoder/DecoderAlarmEntries.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;
using namespace pages::alarm;
using namespace pages::decoder;

namespace {

constexpr int kGroup = 303;
constexpr int kChannelLabel = 516;
constexpr int kEnable = 543;
constexpr int kScheduleButton = 308;
constexpr int kPtzButton = 311;
constexpr int kEventType = 440;
constexpr int kSensitivity = 544;
constexpr int kDebounce = 512;
constexpr int kSave = 321;
constexpr int kRefresh = 322;
constexpr int kCopy = 360;
constexpr int kRecordRow[] = {513, 465, 457, 466};  // the record delay's edit and labels

// The page's linkage block: 32 boxes a list, outputs 3 and 4, the buzzer, no FTP box.
constexpr LinkageIds kLinkage = InputPageLinkage(520, 521, 519, 0);

// Texts by id (control 0: the caption).
struct IdText {
    int control;
    int id;
};
constexpr IdText kTexts[] = {
    {0, 764},        {kChannelLabel, 128}, {kEnable, 189}, {511, 123},   {kScheduleButton, 139},
    {448, 957},      {452, 958},           {453, 127},     {515, 964},   {455, 959},
    {465, 960},      {457, 127},           {467, 961},     {477, 963},   {kPtzButton, 139},
    {468, 962},      {519, 965},           {478, 141},     {kCopy, 138}, {kSave, 409},
    {kRefresh, 410}, {441, 955},           {517, 164},     {518, 165},   {545, 139},
    {447, 163},      {446, 127},
};
constexpr int kEventTypes[] = {160, 161, 162};
constexpr int kSensitivities[] = {232, 233, 230, 234, 235, 236};

// Ability 59: what the device kind leaves usable.
constexpr uint32_t kKindAll = 100;
constexpr uint32_t kKindNoTourNoLabel = 101;
constexpr uint32_t kKindNoTour = 102;
constexpr uint32_t kKindNoRecord = 103;
constexpr uint32_t kKindNoPrompt = 104;

constexpr PageDescription kDescription =
    PageDescription("CDlgDecoderAlarmCfg", CDlgDecoderAlarmCfg::IDD).Buttons(kSave, kRefresh);
PAGES_CHECK_DESCRIPTION(kDescription);

CComboBox* Combo(const CWnd& page, int id) {
    return static_cast<CComboBox*>(const_cast<CWnd&>(page).GetDlgItem(id));
}

// Boxes 0..shown-1 of a list shown, the others hidden.
void ShowFirstBoxes(CWnd& page, const int* ids, int shown) {
    ShowBoxesFrom(page, ids, kChannelBoxes, 0, true);
    ShowBoxesFrom(page, ids, kChannelBoxes, shown, false);
}

void EnableTour(CWnd& page, bool enable) {
    EnableItem(page, kLinkage.tourWord, enable);
    EnableBoxes(page, kLinkage.tours, kChannelBoxes, enable);
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDecoderAlarmCfg>(CDlgDecoderAlarmCfg::kPageId, kDescription,
                                                        kHandLogin | kHandControl | kHandOwner |
                                                            kHandInfo));

CDlgDecoderAlarmCfg::CDlgDecoderAlarmCfg()
    : CAlarmCfgPage(&kDescription), m_record(new uint8_t[kDecoderAlarmSize]()) {}

CDlgDecoderAlarmCfg::~CDlgDecoderAlarmCfg() = default;

void CDlgDecoderAlarmCfg::ApplyTexts() {
    for (const IdText& t : kTexts) {
        if (t.control == 0) {
            SetWindowText(Text(t.id));
        } else {
            SetDlgItemText(t.control, Text(t.id));
        }
    }
    CString group = Text(764);
    if (m_digital) {
        group += "(" + Text(1120) + ")";
    }
    SetDlgItemText(kGroup, group);
    FillTexts(kEventType, kEventTypes);
    FillTexts(kSensitivity, kSensitivities);
}

template <size_t N>
void CDlgDecoderAlarmCfg::FillTexts(int combo, const int (&ids)[N]) {
    CComboBox* list = Combo(*this, combo);
    list->ResetContent();
    for (int id : ids) {
        list->AddString(Text(id));
    }
}

void CDlgDecoderAlarmCfg::OnOpening() {
    IPageControl* control = Control();
    m_snapshotAnswered =
        QueryAbility(control, Login(), 48, m_snapshotAbility, sizeof(m_snapshotAbility));
    const DecoderAbility first = ParseDecoderAbility(
        QueryAbility(control, Login(), kDecoderAbility, m_decoderAbility, sizeof(m_decoderAbility)),
        m_decoderAbility, sizeof(m_decoderAbility));
    m_digital = first.NamesMode();
    // The device's count indexes 32 entries and boxes.
    m_decodeChannels = m_digital ? std::min(first.decodeChannels, kAlarmEntries) : 0;
    ApplyTexts();

    const int local = std::min<int>(m_channels, kChannelBoxes);
    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);
    ShowBoxesFrom(*this, kLinkage.records, kChannelBoxes, local, false);
    ShowBoxesFrom(*this, kLinkage.tours, kChannelBoxes, local, false);
    ShowBoxesFrom(*this, kLinkage.snapshots, kChannelBoxes, local, false);
    if (local == 0) {
        ShowItem(*this, kLinkage.snapshotWord, false);
        ShowBoxesFrom(*this, kLinkage.snapshots, kChannelBoxes, 0, false);
    } else if (m_snapshotAnswered && ORLEX::Bytes::loadLE32(m_snapshotAbility) != 0) {
        ShowItem(*this, kLinkage.snapshotWord, true);
        ShowBoxesFrom(*this, kLinkage.snapshots, local, 0, true);
    }

    // The list comes from a second answer of ability 41, through the window's control.
    IPageControl* ownerControl =
        m_owner != nullptr && m_owner->GetControl() != nullptr ? m_owner->GetControl() : control;
    uint8_t second[kDecoderAbilitySize] = {};
    const bool answered =
        QueryAbility(ownerControl, Login(), kDecoderAbility, second, sizeof(second));
    const std::vector<int> numbers = AlarmChannelNumbers(
        ParseDecoderAbility(answered, second, sizeof(second)), m_channels, m_decodeChannels);
    CComboBox* list = Combo(*this, kChannelList);
    list->ResetContent();
    const CString channel = Text(128);
    for (int n : numbers) {
        CString item;
        item.Format("%s %02d", channel.GetString(), n);
        list->AddString(item);
    }
    const int total = std::min(Total(), kChannelBoxes);
    if (!numbers.empty()) {
        ShowFirstBoxes(*this, kLinkage.records, total);
        ShowFirstBoxes(*this, kLinkage.tours, total);
    }

    uint8_t kind[4] = {};
    if (QueryAbility(control, Login(), 59, kind, sizeof(kind))) {
        switch (ORLEX::Bytes::loadLE32(kind)) {
            case kKindAll:
                break;
            case kKindNoTourNoLabel:
                EnableItem(*this, kLinkage.prompt, false);
                EnableItem(*this, kChannelLabel, false);
                EnableTour(*this, false);
                break;
            case kKindNoTour:
                EnableItem(*this, kLinkage.prompt, false);
                EnableTour(*this, false);
                break;
            case kKindNoRecord:
                EnableItem(*this, kLinkage.recordWord, false);
                EnableBoxes(*this, kLinkage.records, m_decodeChannels, false);
                for (int id : kRecordRow) {
                    EnableItem(*this, id, false);
                }
                break;
            case kKindNoPrompt:
                EnableItem(*this, kLinkage.prompt, false);
                EnableItem(*this, kChannelLabel, false);
                break;
            default:
                EnableItem(*this, kChannelLabel, true);
                EnableItem(*this, kLinkage.prompt, true);
                EnableTour(*this, true);
                break;
        }
    }
    if (Total() <= 1) {
        EnableItem(*this, kLinkage.tours[0], false);
        EnableItem(*this, kLinkage.tourWord, false);
    }
    uint8_t features[128] = {};
    if (QueryAbility(control, Login(), 112, features, sizeof(features))) {
        EnableItem(*this, kLinkage.mail, (features[0] & 0x08) != 0);
        ShowItem(*this, kLinkage.prompt, (features[0] & 0x20) != 0);
    }
}

int CDlgDecoderAlarmCfg::SelectedEntry() const {
    const CComboBox* list = Combo(*this, kChannelList);
    const int c = list != nullptr ? list->GetCurSel() : -1;
    return c >= 0 && c < list->GetCount() && c < kAlarmEntries ? c : -1;
}

SDK_ALARM_IN_CFG_EX CDlgDecoderAlarmCfg::Entry(int c) const {
    SDK_ALARM_IN_CFG_EX entry{};
    DecodeRecord(m_record.get() + kAlarmEntrySize * static_cast<size_t>(c), kAlarmEntrySize, entry);
    return entry;
}

void CDlgDecoderAlarmCfg::StoreEntry(int c, const SDK_ALARM_IN_CFG_EX& entry) {
    EncodeRecord(entry, m_record.get() + kAlarmEntrySize * static_cast<size_t>(c), kAlarmEntrySize);
}

LinkageCounts CDlgDecoderAlarmCfg::Counts() const {
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = std::min(Total(), kChannelBoxes);
    counts.tours = counts.records;
    counts.snapshots = kChannelBoxes;
    return counts;
}

int CDlgDecoderAlarmCfg::Refresh() {
    EnableItem(*this, kSave, false);
    EnableItem(*this, kCopy, false);
    if (Combo(*this, kChannelList)->GetCount() == 0) {
        return 0;  // no channel list: nothing is read or written
    }
    ReportProgress(1, 0);
    // A failed read keeps the page's copy and the controls.
    std::unique_ptr<uint8_t[]> fresh(new uint8_t[kDecoderAlarmSize]());
    IPageControl* control = Control();
    int returned = 0;
    if (control == nullptr ||
        control->AdapterGetDevConfig(Login(), kCmdDecoderAlarm, -1, fresh.get(),
                                     static_cast<int>(kDecoderAlarmSize), &returned,
                                     kReadWaitMs) != 1) {
        ReportProgress(3, 0);
        return 0;
    }
    m_record = std::move(fresh);
    return EndRefresh(kChannelList, kSave, kCopy, [this] { ShowChannel(); });
}

void CDlgDecoderAlarmCfg::ShowChannel() {
    const int c = SelectedEntry();
    if (c < 0) {
        return;
    }
    const SDK_ALARM_IN_CFG_EX entry = Entry(c);
    SetItemCheck(*this, kEnable, entry.enable != 0);
    ShowHandler(*this, kLinkage, entry.handler, Counts());
}

int CDlgDecoderAlarmCfg::Save() {
    const int c = SelectedEntry();
    IPageControl* control = Control();
    if (c < 0 || control == nullptr) {
        return 0;
    }
    ReportProgress(1, 0);
    SDK_ALARM_IN_CFG_EX entry = Entry(c);
    entry.enable = IsItemChecked(*this, kEnable) ? 1 : 0;
    // A list whose word is unchecked keeps its mask as read.
    const SDK_EVENT_HANDLER_EX before = entry.handler;
    GatherHandler(*this, kLinkage, entry.handler, Counts());
    SDK_EVENT_HANDLER_EX& h = entry.handler;
    h.outputMask = h.outputs != 0 ? h.outputMask : before.outputMask;
    h.recordMask = h.record != 0 ? h.recordMask : before.recordMask;
    h.tourMask = h.tour != 0 ? h.tourMask : before.tourMask;
    h.snapshotMask = h.snapshot != 0 ? h.snapshotMask : before.snapshotMask;
    StoreEntry(c, entry);
    ReportProgress(2, 33);
    // The record as the device holds it now, with only entry c's bytes replaced.
    std::unique_ptr<uint8_t[]> fresh(new uint8_t[kDecoderAlarmSize]());
    int returned = 0;
    if (control->AdapterGetDevConfig(Login(), kCmdDecoderAlarm, -1, fresh.get(),
                                     static_cast<int>(kDecoderAlarmSize), &returned,
                                     kReadWaitMs) != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 66);
    CopyAlarmEntry(m_record.get(), kDecoderAlarmSize, c, fresh.get(), kDecoderAlarmSize, c);
    return EndWrite(control->SetDevConfig(Login(), kCmdDecoderAlarm, c, fresh.get(),
                                          static_cast<int>(kDecoderAlarmSize)));
}

int CDlgDecoderAlarmCfg::Copy() {
    const int c = SelectedEntry();
    const int count =
        std::min(m_digital ? m_decodeChannels : static_cast<int>(m_channels), kAlarmEntries);
    IPageControl* control = Control();
    if (c < 0 || c >= count || control == nullptr) {
        return 0;
    }
    CDlgChanSel select(this);
    select.m_control = control;
    select.m_ownChannel = c;
    select.m_channelCount = count;
    if (m_digital) {
        select.m_mode = 1;
        select.m_subMode = 1;  // boxes numbered from local + 1
        select.m_total = m_channels + m_decodeChannels;
    }
    if (select.DoModal() != IDOK) {
        return 0;
    }
    // The entry as last read or edited in the dialogs, not from the controls.
    for (int m = 0; m < count && m < CDlgChanSel::kBoxes; ++m) {
        if (select.m_checked[m] == 1 && m != c) {
            CopyAlarmEntry(m_record.get(), kDecoderAlarmSize, c, m_record.get(), kDecoderAlarmSize,
                           m);
        }
    }
    ReportProgress(1, 0);
    return EndWrite(control->SetDevConfig(Login(), kCmdDecoderAlarm, -1, m_record.get(),
                                          static_cast<int>(kDecoderAlarmSize)));
}

void CDlgDecoderAlarmCfg::EditSchedule() {
    const int c = SelectedEntry();
    if (c < 0) {
        return;
    }
    SDK_ALARM_IN_CFG_EX entry = Entry(c);
    if (alarm::EditSchedule(this, Control(), entry.schedule)) {
        StoreEntry(c, entry);  // written with the next Save
    }
}

void CDlgDecoderAlarmCfg::EditPtz() {
    const int c = SelectedEntry();
    if (c < 0) {
        return;
    }
    SDK_ALARM_IN_CFG_EX entry = Entry(c);
    if (CDlgYuntaiPeizhi::Edit(this, Control(), m_info, m_channels, m_owner, m_decodeChannels,
                               entry.handler.ptz)) {
        StoreEntry(c, entry);  // written with the next Save
    }
}

BOOL CDlgDecoderAlarmCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (nCode == CBN_SELCHANGE && id == kChannelList) {
            ShowChannel();
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kEventType) {
            return TRUE;  // a hidden list the page never reads
        }
        if (nCode == BN_CLICKED) {
            switch (id) {
                case kScheduleButton:
                    EditSchedule();
                    return TRUE;
                case kPtzButton:
                    EditPtz();
                    return TRUE;
                case kCopy:
                    Copy();
                    return TRUE;
                case IDOK:
                case IDCANCEL:
                    return TRUE;
                default:
                    break;
            }
        }
        if (nCode == EN_CHANGE && id == kDebounce) {
            ClampEditValue(*GetDlgItem(kDebounce), kDebounceMin, kDebounceMax);
        }
        FilterDelayEdit(*this, kLinkage, id, nCode);
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
