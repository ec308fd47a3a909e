#include "browserctl/pages/alarm/CDlgInteredCfg.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmSchedule.h"
#include "browserctl/pages/alarm/AlarmTexts.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/analysis/CDLGFuzeView.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;
using namespace pages::alarm;

namespace {

constexpr int kChannelCombo = 542;
constexpr int kEnable = 543;
constexpr int kSensitivity = 544;
constexpr int kAreaButton = 545;
constexpr int kScheduleButton = 308;
constexpr int kPtzButton = 311;
constexpr int kDebounce = 512;
constexpr int kSave = 321;
constexpr int kRefresh = 322;
constexpr int kCopy = 360;
constexpr int kDetectionRows[] = {517, 544, 518, 545, 447, 512, 446, 449};
constexpr int kBoxes = 16;  // record, tour and snapshot boxes of the page

// The page's linkage block: sixteen boxes a list, no FTP box.
constexpr LinkageIds kLinkage{
    448,
    {450, 451, 520, 521},
    514,
    515,
    467,
    455,
    {456, 458, 459, 460, 461, 462, 463, 464, 487, 488, 489, 490, 491, 492, 493, 494},
    513,
    477,
    468,
    {469, 470, 471, 472, 476, 473, 474, 475, 495, 496, 497, 498, 499, 500, 501, 502},
    478,
    {479, 480, 481, 482, 486, 483, 484, 485, 503, 504, 505, 506, 507, 508, 509, 510},
    519,
    0,
};

struct TextPair {
    int control;  // 0: the caption
    const char* first;
    const char* second;  // appended when set
};
constexpr TextPair kTexts[] = {
    {0, "cfgTreeWireoload", nullptr},  {303, "cfgTreeWireoload", nullptr},
    {516, "strTongdao", nullptr},      {543, "strShineng", nullptr},
    {517, "strLMD", nullptr},          {518, "strQuYu", nullptr},
    {545, "strShezhi", nullptr},       {511, "strShijianduan", nullptr},
    {308, "strShezhi", nullptr},       {447, "strQDD", nullptr},
    {446, "strMiao", nullptr},         {448, "strBaojing", "strShuchu"},
    {452, "strShuchu", "strYanshi"},   {453, "strMiao", nullptr},
    {515, "strPingmu", "strTishi"},    {467, "strFasong", "strYoujian"},
    {455, "strLuXiang", "strTongdao"}, {465, "strLuXiang", "strYanshi"},
    {457, "strMiao", nullptr},         {477, "strYuntai", "strLiandong"},
    {311, "strShezhi", nullptr},       {468, "strLunxun", "strTongdao"},
    {519, "strFengMQ", "strBaojing"},  {478, "strZhuaTu", nullptr},
    {321, "ctlSave", nullptr},         {322, "ctlRefresh", nullptr},
    {360, "strFuzhi", nullptr},
};
constexpr const char* kSensitivityKeys[] = {"strZuiDi",   "strJiaoDi", "strZhong",
                                            "strJiaoGao", "strHenGao", "strZuiGao"};

constexpr PageDescription kDescription =
    PageDescription("CDlgInteredCfg", CDlgInteredCfg::IDD).Buttons(kSave, kRefresh);
PAGES_CHECK_DESCRIPTION(kDescription);

CComboBox* Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id));
}

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgInteredCfg>(CDlgInteredCfg::kPageId, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner |
                                                       kHandInfo));

CDlgInteredCfg::CDlgInteredCfg()
    : CAlarmCfgPage(&kDescription), m_record(ZeroedRecord<SDK_INTERFERE_CFG>()) {}

CDlgInteredCfg::~CDlgInteredCfg() = default;

void CDlgInteredCfg::OnOpening() {
    IPageControl* control = Control();
    for (const TextPair& t : kTexts) {
        CString text = TextOfKey(control, t.first);
        if (t.second != nullptr) {
            text += TextOfKey(control, t.second);
        }
        if (t.control == 0) {
            SetWindowText(text);
        } else {
            SetDlgItemText(t.control, text);
        }
    }
    const int channels = std::min<int>(m_channels, kInterferenceSlots);
    CComboBox* list = Combo(*this, kChannelCombo);
    list->ResetContent();
    const CString channelText = TextOfKey(control, "strTongdao");
    for (int c = 0; c < channels; ++c) {
        CString item;
        item.Format("%s %02d", channelText.GetString(), c + 1);
        list->AddString(item);
    }
    CComboBox* sensitivity = Combo(*this, kSensitivity);
    sensitivity->ResetContent();
    for (const char* key : kSensitivityKeys) {
        sensitivity->AddString(TextOfKey(control, key));
    }
    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);
    ShowBoxesFrom(*this, kLinkage.records, kBoxes, channels, false);
    ShowBoxesFrom(*this, kLinkage.tours, kBoxes, channels, false);
    ShowBoxesFrom(*this, kLinkage.snapshots, kBoxes, channels, false);
    m_snapshotAnswered =
        QueryAbility(control, Login(), 48, m_snapshotAbility, sizeof(m_snapshotAbility));
    if (m_snapshotAnswered && m_snapshotAbility[0] != 0) {
        Show(*this, kLinkage.snapshotWord, true);
        for (int k = 0; k < std::min(channels, kBoxes); ++k) {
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
    if (m_channels < 2) {
        Show(*this, kLinkage.tourWord, false);
        Show(*this, kLinkage.tours[0], false);
    }
}

LinkageCounts CDlgInteredCfg::Counts() const {
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = std::min<int>(m_channels, kBoxes);
    counts.tours = counts.records;
    counts.snapshots = kBoxes;
    return counts;
}

int CDlgInteredCfg::SelectedChannel() const {
    const int c = Combo(*const_cast<CDlgInteredCfg*>(this), kChannelCombo)->GetCurSel();
    return c >= 0 && c < std::min<int>(m_channels, kInterferenceSlots) ? c : -1;
}

int CDlgInteredCfg::Refresh() {
    IPageControl* control = Control();
    if (!m_newer) {
        m_newer = AskCompactForm(control, Login());
    }
    Enable(*this, kSave, false);
    Enable(*this, kCopy, false);
    if (Combo(*this, kChannelCombo)->GetCount() == 0) {
        return 0;
    }
    ReportProgress(1, 0);
    if (m_newer) {
        int returned = 0;
        if (control == nullptr ||
            control->AdapterGetDevConfig(Login(), kCmdInterference, -1, m_record.get(),
                                         sizeof(SDK_INTERFERE_CFG), &returned, kReadWaitMs) != 1) {
            ReportProgress(3, 0);
            return 0;
        }
    }
    return EndRefresh(kChannelCombo, kSave, kCopy, [this] { ShowChannel(); });
}

void CDlgInteredCfg::ShowChannel() {
    const int c = SelectedChannel();
    if (c < 0) {
        return;
    }
    for (int id : kDetectionRows) {
        Show(*this, id, true);
    }
    const SDK_INTERFERE_CHANNEL& slot = m_record->channels[c];
    CString debounce;
    debounce.Format("%d", slot.handler.debounce);
    SetDlgItemText(kDebounce, debounce);
    SetCheck(*this, kEnable, slot.enable != 0);
    const bool valid = slot.sensitivity >= 1 && slot.sensitivity <= 6;
    Combo(*this, kSensitivity)->SetCurSel(valid ? slot.sensitivity - 1 : 0);
    const LinkageCounts counts = Counts();
    ShowHandler(*this, kLinkage, slot.handler, counts);
}

void CDlgInteredCfg::Gather(SDK_INTERFERE_CHANNEL& slot) {
    slot.enable = IsChecked(*this, kEnable) ? 1 : 0;
    const int selected = Combo(*this, kSensitivity)->GetCurSel();
    slot.sensitivity = selected >= 0 ? selected + 1 : 1;
    slot.handler.debounce = EditNumber(*this, kDebounce, kDebounceMin, kDebounceMax);
    // A list whose flag is cleared keeps its mask as read.
    const SDK_EVENT_HANDLER_EX before = slot.handler;
    const LinkageCounts counts = Counts();
    GatherHandler(*this, kLinkage, slot.handler, counts);
    if (slot.handler.outputs == 0) {
        slot.handler.outputMask = before.outputMask;
    }
    if (slot.handler.record == 0) {
        slot.handler.recordMask = before.recordMask;
    }
    if (slot.handler.tour == 0) {
        slot.handler.tourMask = before.tourMask;
    }
    if (slot.handler.snapshot == 0) {
        slot.handler.snapshotMask = before.snapshotMask;
    }
}

int CDlgInteredCfg::Save() {
    const LinkageCounts counts = Counts();
    if (const char* key = FailedListCheck(*this, kLinkage, counts)) {
        RefuseSave(key);
        return 0;
    }
    const int c = SelectedChannel();
    if (c < 0) {
        return 0;
    }
    ReportProgress(1, 0);
    Gather(m_record->channels[c]);
    ReportProgress(2, 33);
    IPageControl* control = Control();
    if (!m_newer || control == nullptr) {
        return EndWrite(-1);
    }
    // The record as the device holds it now, with only this channel's slot replaced.
    auto fresh = ZeroedRecord<SDK_INTERFERE_CFG>();
    int returned = 0;
    if (control->AdapterGetDevConfig(Login(), kCmdInterference, -1, fresh.get(),
                                     sizeof(SDK_INTERFERE_CFG), &returned, kReadWaitMs) != 1) {
        return EndWrite(-1);
    }
    fresh->channels[c] = m_record->channels[c];
    *m_record = *fresh;
    return EndWrite(control->SetDevConfig(Login(), kCmdInterference, c, m_record.get(),
                                          sizeof(SDK_INTERFERE_CFG)));
}

void CDlgInteredCfg::EditAreas() {
    const int c = SelectedChannel();
    if (c < 0) {
        return;
    }
    CDLGFuzeView editor(this);
    editor.m_control = Control();
    editor.m_login = Login();
    editor.m_channel = c;
    editor.m_area = m_record->channels[c].area;
    AreasToCanvas(editor.m_area);
    if (editor.DoModal() != IDOK) {
        return;
    }
    m_record->channels[c].area = editor.m_area;
    AreasToDevice(m_record->channels[c].area);
}

void CDlgInteredCfg::EditSchedule() {
    const int c = SelectedChannel();
    if (c >= 0) {
        alarm::EditSchedule(this, Control(), m_record->channels[c].schedule);
    }
}

void CDlgInteredCfg::EditPtz() {
    const int c = SelectedChannel();
    if (c < 0) {
        return;
    }
    CDlgYuntaiPeizhi::Edit(this, Control(), m_info, m_channels, m_owner,
                           DigitalChannelCount(Control(), Login()),
                           m_record->channels[c].handler.ptz);
}

BOOL CDlgInteredCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr && nCode == CBN_SELCHANGE && id == kChannelCombo) {
        ShowChannel();
        return TRUE;
    }
    if (GetSafeHwnd() != nullptr && nCode == BN_CLICKED) {
        switch (id) {
            case kAreaButton:
                EditAreas();
                return TRUE;
            case kScheduleButton:
                EditSchedule();
                return TRUE;
            case kPtzButton:
                EditPtz();
                return TRUE;
            case kCopy:
            case IDOK:
            case IDCANCEL:
                return TRUE;  // no action on this page
            default:
                break;
        }
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
