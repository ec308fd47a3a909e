#include "browserctl/pages/system/CDlgCommCfg.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/CDlgDst.h"
#include "browserctl/pages/system/DiskRecords.h"
#include "browserctl/pages/system/PickerTime.h"
#include "browserctl/pages/system/SysPageControls.h"
#include "browserctl/pages/system/SystemRecord.h"

namespace {

using namespace pages;

enum Record : int {
    kGeneral,
    kDiskState,
    kDiskInfo,
    kSystem,
    kVideoFormat,
    kKind,
    kDecoder,
    kDaylightAbility,
    kOutputs,
    kFormats,
};

// Controls.
constexpr int kDate = 308, kTime = 309, kSaveTime = 310, kDaylightCheck = 311, kSyncPc = 312,
              kDaylightSet = 313, kDateFormat = 314, kSeparator = 315, kTimeFormat = 316,
              kLanguage = 317, kDiskFull = 318, kStandard = 319, kMachine = 320, kSave = 321,
              kRefresh = 322, kDiskFullLabel = 328, kLanguageLabel = 327, kMachineLabel = 331,
              kStandardLabel = 332, kVideoFormatList = 336, kMenuOutput = 1094, kResolution = 1095;

using namespace syspages;
constexpr int kSysDaylight = kDaylightOffset;
constexpr int kSysDaylightSwitch = kDaylightSwitch;

constexpr int kMaxMachineNumber = 998;
constexpr int kMinYear = 1980, kMaxYear = 2080;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("general", 1, kGeneralSize).In(Slot::General).InForm(Form::Older),
    State("disk state", syspages::kDiskStateType, syspages::kDiskStateSize)
        .In(Slot::DiskState)
        .InForm(Form::Older),
    AdapterRecord("disk information", syspages::kDiskInfoCommand, syspages::kDiskInfoSize)
        .InForm(Form::Newer),
    AdapterRecord("system", kSystemCommand, kSystemSize).InForm(Form::Newer),
    AdapterRecord("output video format", 0x8000025F, 16).InForm(Form::Newer),
    Ability("device kind", 59, 4),
    Ability("decoder", 41, 24),
    Ability("daylight saving", 56, 12),
    Ability("outputs", 52, 16),
    Ability("output video formats", 704, 16),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 381),
    TextId(323, 448),
    TextId(kSaveTime, 449),
    TextId(kSyncPc, 450),
    TextId(324, 451),
    TextId(325, 455),
    TextId(326, 459),
    TextId(kLanguageLabel, 462),
    TextId(kMachineLabel, 471),
    TextId(kStandardLabel, 472),
    TextId(kDaylightCheck, 473),
    TextId(kDaylightSet, 474),
    TextId(kSave, 409),
    TextId(kRefresh, 410),
};

constexpr ComboItem kDateFormats[] = {ItemId(452, 452), ItemId(453, 453), ItemId(454, 454)};
constexpr ComboItem kSeparators[] = {ItemId(456, 456), ItemId(457, 457), ItemId(458, 458)};
constexpr ComboItem kTimeFormats[] = {ItemId(460, 460), ItemId(461, 461)};
constexpr ComboItem kDiskFullItems[] = {ItemId(467), ItemId(468)};
constexpr ComboItem kStartLanguages[] = {ItemText("English", 0), ItemText("简体中文", 1)};
constexpr ComboItem kMenuOutputs[] = {ItemText("HDMI"), ItemText("VGA"), ItemText("TV")};

constexpr ComboFill kCombos[] = {
    ComboItems(kDateFormat, kDateFormats),  ComboItems(kSeparator, kSeparators),
    ComboItems(kTimeFormat, kTimeFormats),  ComboItems(kDiskFull, kDiskFullItems),
    ComboItems(kLanguage, kStartLanguages), ComboItems(kMenuOutput, kMenuOutputs),
};

constexpr PageDescription kDescription = PageDescription("CDlgCommCfg", CDlgCommCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Buttons(kSave, kRefresh)
                                             .Translated()
                                             .StartFocus(WM_USER + 16, kDate);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgCommCfg>(CDlgCommCfg::kPageId, kDescription, kHandInfo,
                                                true));

// The language numbers of the offered-languages word, shown as written in every language.
const char* const kLanguages[32] = {
    "English",   "简体中文",
    "繁體中文",  "Italian",
    "Spanish",   "日本語",
    "Russian",   "French",
    "German",    "Portuguese",
    "Turkish",   "Polski",
    "Romanian",  "Hungarian",
    "Finnish",   "Estonian",
    "Korean",    "Farsi",
    "Danish",    "Thai",
    "Greek",     "Vietnamese",
    "Ukrainian", "Portuguese(BR)",
    "Hebrew",    "Bahasa Indonesia",
    "Arabic",    "Swedish",
    "Czech",     "Bulgarian",
    "Slovak",    "Nederlands",
};
const char* const kStandards[3] = {"PAL / 25P", "NTSC / 30P", "SECAM"};
const char* const kResolutions[4] = {"1920*1080", "1280*1024", "1280*720", "1024*768"};
const char* const kVideoFormats[6] = {"1080P@30fps", "1080P@25fps", "720P@30fps",
                                      "720P@25fps",  "720P@60fps",  "720P@50fps"};

int ItemCount(CWnd* combo) {
    return combo ? static_cast<int>(combo->SendMessage(CB_GETCOUNT)) : 0;
}

// Selects position when it is below the item count.
void SelectPosition(CWnd* combo, uint32_t position) {
    if (combo && position < static_cast<uint32_t>(ItemCount(combo))) {
        combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(position));
    }
}

SYSTEMTIME TimeOf(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

}  // namespace

CDlgCommCfg::CDlgCommCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgCommCfg::PageDescription() {
    return kDescription;
}

void CDlgCommCfg::EnableControl(int id, bool enabled) {
    if (CWnd* c = GetDlgItem(id)) {
        c->EnableWindow(enabled ? TRUE : FALSE);
    }
}

void CDlgCommCfg::ShowControl(int id, bool shown) {
    if (CWnd* c = GetDlgItem(id)) {
        c->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

bool CDlgCommCfg::DecoderLayout() const {
    return Answered(kDecoder) && Byte(kDecoder, 8) == 1;
}

// ---- Opening ----

void CDlgCommCfg::OnOpening() {
    const uint32_t kind = U32(kKind, 0);
    const bool storage = Answered(kKind) && (kind == 101 || kind == 104);
    SetDlgItemText(kDiskFullLabel, Text(storage ? 900 : 466));
    if (InfoByte(kInfoBytes) != 0) {
        ShowControl(kStandardLabel, true);
        ShowControl(kStandard, true);
        AddComboItem(GetDlgItem(kStandard), kStandards[0], 0);
        AddComboItem(GetDlgItem(kStandard), kStandards[1], 1);
    }
    SetPickers(syspages::LocalNow());
    SetTimer(kClockTimer, 1000, nullptr);
    if (DecoderLayout()) {
        MoveDecoderRows();
    }
    const bool daylight = Answered(kDaylightAbility) && (Byte(kDaylightAbility, 0) & 1) != 0;
    ShowControl(kDaylightCheck, daylight);
    ShowControl(kDaylightSet, daylight);
    const uint32_t output = Answered(kOutputs) ? Byte(kOutputs, 14) : 0;
    EnableControl(kMenuOutput, (output & 1) != 0);
    EnableControl(kResolution, (output & 2) != 0);
    if (output & 2) {
        const uint32_t offered = Byte(kOutputs, 15);
        for (int n = 0; n < 4; ++n) {
            if (offered & (1u << n)) {
                AddComboItem(GetDlgItem(kResolution), kResolutions[n], n);
            }
        }
    }
    SelectPosition(GetDlgItem(kMenuOutput), 0);
    SelectPosition(GetDlgItem(kResolution), 0);
    const uint32_t formats = Answered(kFormats) ? U32(kFormats, 0) : 0;
    m_videoFormats = formats != 0;
    for (int n = 0; n < 6; ++n) {
        if (formats & (1u << n)) {
            AddComboItem(GetDlgItem(kVideoFormatList), kVideoFormats[n], n);
        }
    }
    ShowControl(kVideoFormatList, m_videoFormats);
}

void CDlgCommCfg::MoveDecoderRows() {
    ShowControl(kDiskFullLabel, false);
    ShowControl(kDiskFull, false);
    // Each row takes the place of the row above; the buttons that of the last row.
    const int rows[4][2] = {{kDiskFullLabel, kDiskFull},
                            {kLanguageLabel, kLanguage},
                            {kMachineLabel, kMachine},
                            {kStandardLabel, kStandard}};
    int tops[4][2];
    for (int r = 0; r < 4; ++r) {
        tops[r][0] = ChildRect(*this, rows[r][0]).top;
        tops[r][1] = ChildRect(*this, rows[r][1]).top;
    }
    for (int r = 1; r < 4; ++r) {
        MoveChildTop(*this, rows[r][0], tops[r - 1][0]);
        MoveChildTop(*this, rows[r][1], tops[r - 1][1]);
    }
    MoveChildTop(*this, kSave, tops[3][1]);
    MoveChildTop(*this, kRefresh, tops[3][1]);
}

// ---- Pickers and the clock ----

void CDlgCommCfg::SetPickers(const SYSTEMTIME& t) {
    for (int id : {kDate, kTime}) {
        if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) {
            picker->SetTime(&t);
        }
    }
}

SYSTEMTIME CDlgCommCfg::PickerTime() const {
    SYSTEMTIME date = syspages::LocalNow();
    SYSTEMTIME time = date;
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) {
        picker->GetTime(&date);
    }
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
        picker->GetTime(&time);
    }
    return TimeOf(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond);
}

void CDlgCommCfg::Tick() {
    SYSTEMTIME t = PickerTime();
    t.wYear = static_cast<WORD>(std::min<int>(std::max<int>(t.wYear, kMinYear), kMaxYear));
    SetPickers(syspages::AddSeconds(t, 1));
}

void CDlgCommCfg::ClampYear() {
    auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate));
    if (!picker) {
        return;
    }
    SYSTEMTIME t;
    picker->GetTime(&t);
    if (t.wYear < kMinYear || t.wYear > kMaxYear) {
        t.wYear = static_cast<WORD>(t.wYear < kMinYear ? kMinYear : kMaxYear);
        picker->SetTime(&t);
    }
}

void CDlgCommCfg::SetClock(const SYSTEMTIME& t) {
    ReportProgress(1, 0);
    const SYSTEMTIME next = syspages::AddSeconds(t, 1);
    SDK_TIME time{next.wYear, next.wMonth, next.wDay, next.wHour, next.wMinute, next.wSecond};
    ReportProgress(2, 50);
    const int result = Control() ? Control()->DeviceTime(2, Login(), &time) : -1;
    ReportProgress(2, 100);
    ReportProgress(3, result == 1 ? 1 : -1);
    Refresh();
}

// ---- Machine number ----

void CDlgCommCfg::NormaliseMachineNumber() {
    CWnd* edit = GetDlgItem(kMachine);
    if (!edit || m_normalising) {
        return;
    }
    CString text;
    edit->GetWindowText(text);
    const std::string s = text.str();
    const long v = std::strtol(s.c_str(), nullptr, 10);
    std::string shown = s;
    if (s.empty()) {
        shown = "0";
    } else if (v < 0) {
        shown = "0";
    } else if (v > kMaxMachineNumber) {
        shown = std::to_string(kMaxMachineNumber);
    } else if (s.size() > 1 && s[0] == '0') {
        shown = std::to_string(v);
    }
    if (shown != s) {
        m_normalising = true;
        edit->SetWindowText(shown.c_str());
        const auto end = static_cast<LPARAM>(shown.size());
        edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(end), end);
        m_normalising = false;
    }
}

// ---- Refresh ----

void CDlgCommCfg::CopySystemToGeneral(bool withDaylight) {
    SystemToGeneral(RecordData(kSystem), RecordData(kGeneral), withDaylight);
}

void CDlgCommCfg::FillLanguages() {
    CWnd* list = GetDlgItem(kLanguage);
    if (!list) {
        return;
    }
    list->SendMessage(CB_RESETCONTENT);
    const uint32_t offered = U32(kSystem, kSysLanguages);
    for (int n = 0; n < 32; ++n) {
        if (offered & (1u << n)) {
            AddComboItem(list, kLanguages[n], n);
        }
    }
}

void CDlgCommCfg::FillVideoStandards() {
    const bool shown = InfoByte(kInfoBytes) != 0 && !m_videoFormats;
    ShowControl(kStandardLabel, shown);
    ShowControl(kStandard, shown);
    CWnd* list = GetDlgItem(kStandard);
    if (!shown || !list) {
        return;
    }
    list->SendMessage(CB_RESETCONTENT);
    const uint32_t offered = Byte(kSystem, kSysStandards);
    for (int n = 0; n < 3; ++n) {
        if (offered & (1u << n)) {
            AddComboItem(list, kStandards[n], n);
        }
    }
}

int CDlgCommCfg::Refresh() {
    AskNewer();
    ReportProgress(1, 0);
    EnableControl(kDiskFull, false);
    auto failed = [&](bool disableSave) {
        if (disableSave) {
            EnableControl(kSave, false);
        }
        ReportProgress(3, 0);
        return 0;
    };
    if (!Newer()) {
        if (ReadRecord(kDiskState) != 1) {
            return failed(false);
        }
        ReportProgress(2, 50);
        EnableControl(kDiskFull, U32(kDiskState, 0) > 0);
        SDK_TIME clock{};
        if (!Control() || Control()->DeviceTime(1, Login(), &clock) != 1) {
            return failed(true);
        }
        SetPickers(
            TimeOf(clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second));
        ReportProgress(2, 25);
        if (ReadRecord(kGeneral) != 1) {
            return failed(true);
        }
    } else {
        if (ReadRecord(kDiskInfo) != 1) {
            return failed(false);
        }
        EnableControl(kDiskFull, U32(kDiskInfo, 4) > 0);
        if (ReadRecord(kSystem) != 1) {
            return failed(true);
        }
        const int year = I32(kSystem, kSysYear);
        const int month = I32(kSystem, kSysMonth);
        const int day = I32(kSystem, kSysDay);
        int hour = I32(kSystem, kSysHour);
        // A clock that never ran (the epoch's first morning) shows noon.
        if (year <= 1970 && month <= 1 && day <= 1 && hour <= 12) {
            hour = 12;
        }
        SetPickers(
            TimeOf(year, month, day, hour, I32(kSystem, kSysMinute), I32(kSystem, kSysSecond)));
        CopySystemToGeneral(true);
        FillLanguages();
        FillVideoStandards();
        if (CWnd* menu = GetDlgItem(kMenuOutput); menu && menu->IsWindowEnabled()) {
            SelectPosition(menu, Byte(kSystem, kSysMenuOutput));
        }
        if (CWnd* resolution = GetDlgItem(kResolution);
            resolution && resolution->IsWindowEnabled()) {
            const int n = std::min(ItemCount(resolution), 4);
            for (int i = 0; i < n; ++i) {
                if (static_cast<uint32_t>(resolution->SendMessage(CB_GETITEMDATA, i)) ==
                    Byte(kSystem, kSysResolution)) {
                    resolution->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
                    break;
                }
            }
        }
        if (m_videoFormats && ReadRecord(kVideoFormat) == 1) {
            ComboSelectByData(static_cast<int>(U32(kVideoFormat, 0)), GetDlgItem(kVideoFormatList));
        }
    }
    ShowGeneral();
    return 1;
}

void CDlgCommCfg::ShowGeneral() {
    const uint8_t* general = RecordData(kGeneral);
    ReportProgress(2, 50);
    EnableControl(kSave, true);
    CheckDlgButton(kDaylightCheck, general[kGenDaylight] == 1 ? BST_CHECKED : BST_UNCHECKED);
    SelectPosition(GetDlgItem(kDateFormat), general[kGenDateFormat]);
    SelectPosition(GetDlgItem(kSeparator), general[kGenSeparator]);
    SelectPosition(GetDlgItem(kTimeFormat), general[kGenTimeFormat]);
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
        picker->SetFormat(general[kGenTimeFormat] == 1 ? "hh:mm:ss" : "HH:mm:ss");
    }
    ComboSelectByData(general[kGenLanguage], GetDlgItem(kLanguage));
    SelectPosition(GetDlgItem(kDiskFull), general[kGenDiskFull]);
    m_normalising = true;
    SetDlgItemText(kMachine, std::to_string(U16(kGeneral, kGenMachine)).c_str());
    m_normalising = false;
    ComboSelectByData(general[kGenStandard], GetDlgItem(kStandard));
    ReportProgress(2, 100);
    ReportProgress(3, 0);
}

// ---- Save ----

int CDlgCommCfg::AskYesNo(const CString& text) {
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    return over->MessageBox(text, "", MB_YESNO);
}

int CDlgCommCfg::Save() {
    ReportProgress(1, 0);
    uint8_t daylight[kDaylightSize];
    std::memcpy(daylight, RecordData(kSystem) + kSysDaylight, sizeof daylight);
    const bool newer = Newer();
    if (!newer) {
        if (ReadRecord(kGeneral) != 1) {
            ReportProgress(3, -1);
            return 0;
        }
    } else {
        if (ReadRecord(kSystem) != 1) {
            ReportProgress(3, -1);
            return 0;
        }
        CopySystemToGeneral(false);
    }
    uint8_t* general = RecordData(kGeneral);
    bool restart = false;

    CWnd* languages = GetDlgItem(kLanguage);
    if (ComboPosition(languages) < 0) {
        SelectPosition(languages, 0);
    }
    const int language = ComboGetSelData(languages);
    if (language != general[kGenLanguage]) {
        if (AskYesNo(Text(359)) != IDYES) {
            Refresh();
            return 0;
        }
        restart = true;
    }
    CWnd* standards = GetDlgItem(kStandard);
    const bool standardShown = standards && standards->IsWindowVisible();
    if (standardShown && !restart && ComboGetSelData(standards) != general[kGenStandard]) {
        const bool dome = Answered(kKind) && U32(kKind, 0) == 104;
        if (AskYesNo(Text(dome ? 360 : 359)) != IDYES) {
            Refresh();
            return 0;
        }
        restart = true;
    }

    ReportProgress(2, 50);
    const int positions[3][2] = {
        {kDateFormat, kGenDateFormat}, {kSeparator, kGenSeparator}, {kTimeFormat, kGenTimeFormat}};
    for (const auto& p : positions) {
        if (ComboPosition(GetDlgItem(p[0])) >= 0) {
            general[p[1]] = static_cast<uint8_t>(ComboPosition(GetDlgItem(p[0])));
        }
    }
    if (language >= 0) {
        general[kGenLanguage] = static_cast<uint8_t>(language);
    }
    if (ComboPosition(GetDlgItem(kDiskFull)) >= 0) {
        general[kGenDiskFull] = static_cast<uint8_t>(ComboPosition(GetDlgItem(kDiskFull)));
    }
    const long machine = std::strtol(ControlText(kMachine).GetString(), nullptr, 10);
    ORLEX::Bytes::storeLE16(
        general + kGenMachine,
        static_cast<uint16_t>(std::min<long>(std::max<long>(machine, 0), kMaxMachineNumber)));
    if (standardShown && ComboGetSelData(standards) >= 0) {
        general[kGenStandard] = static_cast<uint8_t>(ComboGetSelData(standards));
    }
    const bool daylightOn = Checked(kDaylightCheck);
    general[kGenDaylight] = daylightOn ? 1 : 0;

    int result = 1;
    if (!newer) {
        result = WriteRecord(kGeneral);
    } else {
        uint8_t* system = RecordData(kSystem);
        // The fresh read must not undo what the daylight-saving dialog edited.
        std::memcpy(system + kSysDaylight, daylight, sizeof daylight);
        system[kSysDaylightSwitch] = daylightOn ? 1 : 0;
        GeneralToSystem(general, system);
        CWnd* menu = GetDlgItem(kMenuOutput);
        if (menu && menu->IsWindowEnabled() && ComboPosition(menu) >= 0) {
            system[kSysMenuOutput] = static_cast<uint8_t>(ComboPosition(menu));
        }
        CWnd* resolution = GetDlgItem(kResolution);
        if (resolution && resolution->IsWindowEnabled() && ComboPosition(resolution) >= 0) {
            const int chosen = ComboGetSelData(resolution);
            if (chosen != system[kSysResolution]) {
                if (AskYesNo(Text(0, "HD1Reboot")) != IDYES) {
                    Refresh();
                    return 0;
                }
                restart = true;
            }
            system[kSysResolution] = static_cast<uint8_t>(chosen);
        }
        result = WriteRecord(kSystem);
        CWnd* formats = GetDlgItem(kVideoFormatList);
        const int format = ComboPosition(formats) >= 0 ? ComboGetSelData(formats) : -1;
        if (m_videoFormats && static_cast<uint32_t>(format) != U32(kVideoFormat, 0)) {
            ORLEX::Bytes::storeLE32(RecordData(kVideoFormat), static_cast<uint32_t>(format));
            // Both writes count: a failed system record is not hidden by a good format write.
            if (WriteRecord(kVideoFormat) != 1) {
                result = -1;
            }
            restart = true;
        }
    }
    if (result != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    if (restart) {
        if (Control()) {
            Control()->FireCloseIE(3);
        }
        return 1;
    }
    ReportProgress(2, 100);
    ReportProgress(3, 1);
    Refresh();
    return 1;
}

// ---- Daylight saving ----

void CDlgCommCfg::EditDaylight() {
    CDlgDst dialog(Control(), Text(365), Text(366), this);
    uint8_t* block = RecordData(kSystem) + kSysDaylight;
    dialog.SetBlock(block);
    if (dialog.DoModal() == IDOK) {
        dialog.GetBlock(block);
    }
}

// ---- Messages ----

BOOL CDlgCommCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (nCode == BN_CLICKED) {
            switch (id) {
                case kSaveTime:
                    SetClock(PickerTime());
                    return TRUE;
                case kSyncPc:
                    SetClock(syspages::LocalNow());
                    return TRUE;
                case kDaylightSet:
                    EditDaylight();
                    return TRUE;
                default:
                    break;
            }
        }
        if (nCode == EN_CHANGE && id == kMachine) {
            NormaliseMachineNumber();
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgCommCfg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kClockTimer) {
                Tick();
                return 0;
            }
            break;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kDate) &&
                hdr->code == DTN_DATETIMECHANGE) {
                ClampYear();
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            KillTimer(kClockTimer);
            break;
        default:
            break;
    }
    return CFixedCfgPage::WindowProc(message, wParam, lParam);
}
