#include "browserctl/pages/alarm/CDlgEptDealCfg.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/alarm/AlarmConversion.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/AlarmPageSupport.h"
#include "browserctl/pages/alarm/AlarmTexts.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"

using namespace pages;
using namespace pages::alarm;

namespace {

constexpr int kKindCombo = 440;
constexpr int kEnable = 614;
constexpr int kLimitLabel = 442;
constexpr int kLimit = 615;
constexpr int kLimitRange = 637;
constexpr int kSave = 321;
constexpr int kRefresh = 322;
constexpr int kRecordDelayRow[] = {513, 465, 457, 466};

constexpr LinkageIds kLinkage = {
    448,
    {450, 451, 468, 469},
    514,
    515,
    467,
    455,
    {456, 458, 459, 460, 461, 462, 463, 464, 487, 488, 489, 490, 491, 492, 493, 494,
     470, 471, 472, 473, 474, 475, 476, 495, 477, 496, 497, 498, 499, 500, 501, 502},
    513,
    0,
    0,
    {},
    0,
    {},
    516,
    0,
};

struct Kind {
    const char* key;
    const char* secondKey;  // device kinds 101 and 104
};
constexpr Kind kKinds[kExceptionKinds] = {{"strWYP", "strWYP2"},
                                          {"strYPCW", "strYPCW2"},
                                          {"strRLBX", "strRLBX2"},
                                          {"strDWSJ", "strDWSJ"},
                                          {"strWLYC", "strWLYC"}};

constexpr KeyedText kTexts[] = {
    {0, "treeExpDeal"},
    {303, "treeExpDeal"},
    {441, "str_SHIJIANLEIXING"},
    {614, "strShineng"},
    {442, "strXiaxian"},
    {448, "str_BAOJINGSHUCHU"},
    {452, "str_SHUCHUYANSHI"},
    {453, "strMiao"},
    {515, "str_PINGMUTISHI"},
    {467, "str_FASONGYOUJIAN"},
    {455, "str_LUXIANGTONGDAO"},
    {465, "str_LUXIANGYANSHI"},
    {457, "strMiao"},
    {516, "str_FENGMINGQIBAOJING"},
    {321, "ctlSave"},
    {322, "ctlRefresh"},
};

constexpr PageDescription kDescription = PageDescription("CDlgEptDealCfg", CDlgEptDealCfg::IDD)
                                             .Buttons(kSave, kRefresh)
                                             .StartFocus(WM_USER + 31, kKindCombo);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgEptDealCfg>(28, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner |
                                                       kHandInfo));

CDlgEptDealCfg::CDlgEptDealCfg()
    : CAlarmCfgPage(&kDescription),
      m_compact(ZeroedRecord<SDK_ALARM_CFG_EX>()),
      m_full(ZeroedRecord<SDK_ALARM_CFG_ALL>()),
      m_exception(ZeroedRecord<SDK_EXCEPTION_CFG>()) {}

CDlgEptDealCfg::~CDlgEptDealCfg() = default;

int CDlgEptDealCfg::RecordChannels() const {
    return m_channels + m_digitalChannels;
}

void CDlgEptDealCfg::OnOpening() {
    IPageControl* control = Control();
    if (control == nullptr) {
        return;
    }
    uint8_t digital[24];
    if (QueryAbility(control, Login(), 41, digital, sizeof(digital))) {
        m_digitalChannels = ORLEX::Bytes::loadLE16(digital);
    }
    uint8_t kind[4];
    m_deviceKindKnown = QueryAbility(control, Login(), 59, kind, sizeof(kind));
    m_deviceKind = m_deviceKindKnown ? static_cast<int>(ORLEX::Bytes::loadLE32(kind)) : 0;
    ApplyKeyedTexts(*this, control, kTexts);
    bool second = m_deviceKindKnown && (m_deviceKind == 101 || m_deviceKind == 104);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
    combo->ResetContent();
    for (const Kind& k : kKinds) {
        combo->AddString(TextOfKey(control, second ? k.secondKey : k.key));
    }
    combo->SetCurSel(0);
    ShowBoxesFrom(*this, kLinkage.outputs, kOutputBoxes, m_info[49], false);

    if (m_deviceKindKnown) {
        bool quiet = m_deviceKind == 101 || m_deviceKind == 104;
        Enable(*this, kLinkage.prompt, !quiet && m_deviceKind != 102);
        Enable(*this, kLinkage.buzzer, !quiet);
    }
    uint8_t features[128];
    if (QueryAbility(control, Login(), 112, features, sizeof(features))) {
        Enable(*this, kLinkage.mail, (features[0] & 0x08) != 0);
        Show(*this, kLinkage.prompt, (features[0] & 0x20) != 0);
    }
}

int CDlgEptDealCfg::SelectedKind() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kKindCombo));
    int kind = combo->GetCurSel();
    if (kind < 0 || kind >= kExceptionKinds) {
        combo->SetCurSel(0);
        kind = 0;
    }
    return kind;
}

int CDlgEptDealCfg::Refresh() {
    IPageControl* control = Control();
    int returned = 0;
    if (!m_compactForm) {
        m_compactForm = AskCompactForm(control, Login());
    }
    ReportProgress(1, 0);
    bool read = false;
    if (control != nullptr) {
        if (m_compactForm) {
            read =
                control->AdapterGetDevConfig(Login(), kCmdFirstException, -1, m_compact.get(),
                                             sizeof(SDK_ALARM_CFG_EX), &returned, kReadWaitMs) == 1;
        } else {
            read = control->AdapterGetDevConfig(Login(), kCmdAlarmAll, -1, m_full.get(),
                                                sizeof(SDK_ALARM_CFG_ALL), &returned,
                                                kReadWaitMs) == 1 &&
                   control->AdapterGetDevConfig(Login(), kCmdException, -1, m_exception.get(),
                                                sizeof(SDK_EXCEPTION_CFG), &returned,
                                                kReadWaitMs) == 1;
            if (read) {
                ExceptionsToCompact(*m_full, *m_exception, *m_compact);
            }
        }
    }
    if (!read) {
        ReportProgress(3, 0);
        Enable(*this, kSave, false);
        return 0;
    }
    ReportProgress(2, 50);
    Enable(*this, kSave, true);
    ShowKind();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgEptDealCfg::ShowKind() {
    int kind = SelectedKind();
    const SDK_ALARM_IN_CFG_EX& entry = m_compact->exceptions[kind];
    bool recordKinds = kind >= 3;
    int channels = m_channels;
    Show(*this, kLinkage.mail, !recordKinds);
    for (int k = 0; k < kChannelBoxes; ++k) {
        Show(*this, kLinkage.records[k], recordKinds && k < channels);
    }
    bool recordRow = recordKinds && channels != 0;
    Show(*this, kLinkage.recordWord, recordRow);
    for (int id : kRecordDelayRow) {
        Show(*this, id, recordRow);
    }

    SetCheck(*this, kEnable, entry.enable != 0);
    bool limit = kind == 2;
    if (limit) {
        CString text;
        text.Format("%d", entry.level);
        SetDlgItemText(kLimit, text);
    }
    for (int id : {kLimitLabel, kLimit, kLimitRange}) {
        Show(*this, id, limit);
    }
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = std::min(RecordChannels(), kChannelBoxes);
    ShowHandler(*this, kLinkage, entry.handler, counts);
}

void CDlgEptDealCfg::GatherKind(int kind) {
    SDK_ALARM_IN_CFG_EX& entry = m_compact->exceptions[kind];
    entry.enable = IsChecked(*this, kEnable) ? 1 : 0;
    if (kind == 2) {
        entry.level = EditNumber(*this, kLimit, kLimitMin, kLimitMax);
    }
    LinkageCounts counts;
    counts.outputs = std::min<int>(m_info[49], kOutputBoxes);
    counts.records = std::min(RecordChannels(), kChannelBoxes);
    GatherHandler(*this, kLinkage, entry.handler, counts);
}

int CDlgEptDealCfg::Save() {
    IPageControl* control = Control();
    LinkageCounts counts;
    counts.records = std::min(RecordChannels(), kChannelBoxes);
    if (const char* key = FailedListCheck(*this, kLinkage, counts)) {
        RefuseSave(key);
        return 0;
    }
    int kind = SelectedKind();
    ReportProgress(1, 0);
    ReportProgress(2, 20);
    GatherKind(kind);
    ReportProgress(2, 33);
    int result = -1;
    if (control != nullptr) {
        if (m_compactForm) {
            result = control->SetDevConfig(Login(), kCmdFirstException + kind, -1, m_compact.get(),
                                           sizeof(SDK_ALARM_CFG_EX));
        } else {
            result = WriteFullForm(kind);
        }
    }
    return EndWrite(result);
}

// The record the device holds now, with only the saved kind converted into it.
int CDlgEptDealCfg::WriteFullForm(int kind) {
    IPageControl* control = Control();
    int returned = 0;
    bool kind4 = kind == 4;
    uint32_t command = kind4 ? kCmdException : kCmdAlarmAll;
    void* fresh = kind4 ? static_cast<void*>(m_exception.get()) : m_full.get();
    int size = kind4 ? static_cast<int>(sizeof(SDK_EXCEPTION_CFG))
                     : static_cast<int>(sizeof(SDK_ALARM_CFG_ALL));
    if (control->AdapterGetDevConfig(Login(), command, -1, fresh, size, &returned, kReadWaitMs) !=
        1) {
        return -1;
    }
    ExceptionToFull(*m_compact, kind, *m_full, *m_exception, FlagWord::Merge);
    return control->SetDevConfig(Login(), command, -1, fresh, size);
}

BOOL CDlgEptDealCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (id == kKindCombo && nCode == CBN_SELCHANGE) {
            ShowKind();
            return TRUE;
        }
        if (id == kLimit && nCode == EN_CHANGE) {
            ClampEditValue(*GetDlgItem(kLimit), kLimitMin, kLimitMax);
        }
        FilterDelayEdit(*this, kLinkage, id, nCode);
    }
    return CAlarmCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
