#include "browserctl/pages/media/CDlgCodeCfgColor.h"

#include <cstring>
#include <string>

#include "browserctl/pages/engine/CfgControls.h"
#include "platform/mfc/CDateTimeCtrl.h"

namespace {

constexpr int kSliders = 7;
constexpr int kReadWaitMs = 5000;
constexpr size_t kPresetAt = 4;
constexpr size_t kPresetStride = 12;
// The schedule record: u32 channel, then per period (28 bytes apart)
// sharpness at 4 and colour type at 8.
constexpr size_t kScheduleSharpness = 4;
constexpr size_t kScheduleType = 8;
constexpr size_t kSchedulePeriod = 28;
constexpr const char* kTypeKeys[] = {"Sharp", "Bright", "CStandard",
                                     "CSoft", "Normal", "strZhidingyi"};

CString Key(IPageControl* control, const char* key) {
    return control ? control->GetLangString(key) : CString(key);
}

int Position(CWnd& dialog, int id) {
    CWnd* slider = dialog.GetDlgItem(id);
    return slider ? static_cast<int>(slider->SendMessage(TBM_GETPOS)) : 0;
}

void EnableItems(CWnd& dialog, std::initializer_list<int> ids, bool enable) {
    for (int id : ids) {
        if (CWnd* w = dialog.GetDlgItem(id)) {
            w->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

// The value a slider edits: one byte, or the schedule record's sharpness word.
uint8_t* SliderValue(ColourPeriod& p, int slider) {
    switch (slider) {
        case CDlgCodeCfgColor::kBrightness:
            return &p.brightness;
        case CDlgCodeCfgColor::kContrast:
            return &p.contrast;
        case CDlgCodeCfgColor::kSaturation:
            return &p.saturation;
        case CDlgCodeCfgColor::kHue:
            return &p.hue;
        case CDlgCodeCfgColor::kGain:
            return &p.gain;
        default:
            return &p.aperture;
    }
}

int32_t SectionField(const ColourPeriod& p, int index) {
    int32_t v = 0;
    std::memcpy(&v, p.section.data() + 4 * index, 4);
    return v;
}

void SetSectionField(ColourPeriod& p, int index, int32_t v) {
    std::memcpy(p.section.data() + 4 * index, &v, 4);
}

SYSTEMTIME PickerTime(int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = 2012;
    t.wMonth = 1;
    t.wDay = 1;
    t.wHour = static_cast<WORD>(hour >= 0 && hour <= 23 ? hour : 0);
    t.wMinute = static_cast<WORD>(minute >= 0 && minute <= 59 ? minute : 0);
    t.wSecond = static_cast<WORD>(second >= 0 && second <= 59 ? second : 0);
    return t;
}

}  // namespace

CDlgCodeCfgColor::CDlgCodeCfgColor(CWnd* parent) : CDialog(IDD, parent) {}

std::array<ColourPeriod, 2> CDlgCodeCfgColor::LoadPeriods(media::ConstSpan channelRecord,
                                                          const media::ConstSpan* schedule) {
    namespace c = media::colour;
    std::array<ColourPeriod, 2> periods{};
    for (size_t p = 0; p < 2; ++p) {
        const size_t b = media::cr::kColour + p * media::cr::kColourSize;
        ColourPeriod& v = periods[p];
        if (channelRecord.data && b + media::cr::kColourSize <= channelRecord.size) {
            std::memcpy(v.section.data(), channelRecord.data + b, v.section.size());
        }
        v.brightness = static_cast<uint8_t>(channelRecord.U8(b + c::kBrightness));
        v.contrast = static_cast<uint8_t>(channelRecord.U8(b + c::kContrast));
        v.saturation = static_cast<uint8_t>(channelRecord.U8(b + c::kSaturation));
        v.hue = static_cast<uint8_t>(channelRecord.U8(b + c::kHue));
        v.gainEnable = static_cast<uint8_t>(channelRecord.U8(b + c::kGainEnable));
        v.gain = static_cast<uint8_t>(channelRecord.U8(b + c::kGain));
        v.aperture = static_cast<uint8_t>(channelRecord.U8(b + c::kAperture));
        if (schedule) {
            v.sharpness = schedule->U32(kScheduleSharpness + p * kSchedulePeriod);
            v.type = schedule->U32(kScheduleType + p * kSchedulePeriod);
        }
    }
    return periods;
}

void CDlgCodeCfgColor::StorePeriods(const std::array<ColourPeriod, 2>& periods,
                                    media::Span channelRecord, media::Span schedule) {
    namespace c = media::colour;
    for (size_t p = 0; p < 2; ++p) {
        const size_t b = media::cr::kColour + p * media::cr::kColourSize;
        const ColourPeriod& v = periods[p];
        if (channelRecord.Fits(b, media::cr::kColourSize)) {
            std::memcpy(channelRecord.data + b, v.section.data(), v.section.size());
        }
        channelRecord.SetU8(b + c::kBrightness, v.brightness);
        channelRecord.SetU8(b + c::kContrast, v.contrast);
        channelRecord.SetU8(b + c::kSaturation, v.saturation);
        channelRecord.SetU8(b + c::kHue, v.hue);
        channelRecord.SetU8(b + c::kGainEnable, v.gainEnable);
        channelRecord.SetU8(b + c::kGain, v.gain);
        channelRecord.SetU8(b + c::kAperture, v.aperture);
        schedule.SetU32(kScheduleSharpness + p * kSchedulePeriod, v.sharpness);
        schedule.SetU32(kScheduleType + p * kSchedulePeriod, v.type);
    }
}

BOOL CDlgCodeCfgColor::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
        SetWindowText(m_control->GetLangString("codeClrWnd"));
    }
    m_filling = true;
    uint8_t ability[media::kColourAbilitySize] = {};
    int returned = 0;
    const bool answered =
        m_control && m_control->QueryDevAbility(m_login, media::kAbilityColour, ability,
                                                static_cast<int>(sizeof(ability)), &returned) == 1;
    const media::ConstSpan a(ability, sizeof(ability));
    const bool sharpness = answered && a.U8(2) != 0;
    const uint32_t types = answered ? a.U16(0) : 0;
    EnableItems(*this, {kSharpness, 1248, 1199, 393}, sharpness);
    EnableItems(*this, {kType, kTypeLabel, kAperture, 1249, 1200, 394}, types != 0);
    if (types != 0 && m_control) {
        m_presetsRead = m_control->GetDevConfig(m_login, kCmdPresets, -1, m_presets.data(),
                                                static_cast<int>(m_presets.size()), &returned,
                                                nullptr, 0, kReadWaitMs) == 1;
        if (!m_presetsRead) {
            m_presets.fill(0);
        }
    }
    if (CComboBox* type = static_cast<CComboBox*>(GetDlgItem(kType))) {
        for (int t = 0; t <= kCustomType; ++t) {
            // Presets only once they were read: a preset of zeros is no preset.
            if ((types >> t & 1u) == 0 || (t < kPresets && !m_presetsRead)) {
                continue;
            }
            const int item = type->AddString(Key(m_control, kTypeKeys[t]));
            type->SetItemData(item, static_cast<DWORD_PTR>(t));
        }
    }
    if (CComboBox* period = static_cast<CComboBox*>(GetDlgItem(kPeriod))) {
        const CString base = Key(m_control, "tmwkWnd");
        period->AddString(base + " 1");
        period->AddString(base + " 2");
        period->SetCurSel(0);
    }
    for (int id : {kSectionEnable, kStart, kEnd, kPeriod}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(SW_HIDE);
        }
    }
    m_period = 0;
    m_filling = false;
    ShowPeriod();
    return TRUE;
}

void CDlgCodeCfgColor::ShowPeriod() {
    m_filling = true;
    ColourPeriod& p = m_periods[static_cast<size_t>(m_period)];
    for (int s = 0; s < kSliders; ++s) {
        CWnd* slider = GetDlgItem(kBrightness + s);
        if (!slider) {
            continue;
        }
        slider->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        const uint32_t value =
            kBrightness + s == kSharpness ? p.sharpness : *SliderValue(p, kBrightness + s);
        if (value <= 100) {
            slider->SendMessage(TBM_SETPOS, TRUE, value);
        }
    }
    CheckDlgButton(kGainCheck, p.gainEnable != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableItems(*this, {kGain}, p.gainEnable != 0);
    ComboSelectByData(static_cast<int>(p.type), GetDlgItem(kType));
    CheckDlgButton(kSectionEnable, SectionField(p, 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
    const SYSTEMTIME start = PickerTime(SectionField(p, 1), SectionField(p, 2), SectionField(p, 3));
    const SYSTEMTIME end =
        SectionField(p, 4) == 24
            ? PickerTime(23, 59, 59)
            : PickerTime(SectionField(p, 4), SectionField(p, 5), SectionField(p, 6));
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kStart))) {
        picker->SetTime(&start);
    }
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kEnd))) {
        picker->SetTime(&end);
    }
    ShowLabels();
    m_filling = false;
}

void CDlgCodeCfgColor::ReadPeriod() {
    ColourPeriod& p = m_periods[static_cast<size_t>(m_period)];
    for (int s = 0; s < kSliders; ++s) {
        if (!GetDlgItem(kBrightness + s)) {
            continue;
        }
        const int position = Position(*this, kBrightness + s);
        if (kBrightness + s == kSharpness) {
            p.sharpness = static_cast<uint32_t>(position);
        } else {
            *SliderValue(p, kBrightness + s) = static_cast<uint8_t>(position);
        }
    }
    p.gainEnable = IsDlgButtonChecked(kGainCheck) == BST_CHECKED ? 1 : 0;
    const int type = ComboGetSelData(GetDlgItem(kType));
    if (type >= 0 && type <= kCustomType) {
        p.type = static_cast<uint32_t>(type);
    }
    SetSectionField(p, 0, IsDlgButtonChecked(kSectionEnable) == BST_CHECKED ? 1 : 0);
    const std::pair<int, int> pickers[] = {{kStart, 1}, {kEnd, 4}};
    for (auto [id, first] : pickers) {
        SYSTEMTIME t{};
        if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
            picker && picker->GetTime(&t) == GDT_VALID) {
            SetSectionField(p, first, t.wHour);
            SetSectionField(p, first + 1, t.wMinute);
            SetSectionField(p, first + 2, t.wSecond);
        }
    }
}

void CDlgCodeCfgColor::ShowLabels() {
    for (int s = 0; s < kSliders; ++s) {
        if (CWnd* label = GetDlgItem(kFirstValueLabel + s)) {
            label->SetWindowText(std::to_string(Position(*this, kBrightness + s)).c_str());
        }
    }
}

void CDlgCodeCfgColor::OnTypeChanged() {
    const int type = ComboGetSelData(GetDlgItem(kType));
    if (type < 0 || type >= kPresets) {
        return;
    }
    const size_t at = kPresetAt + static_cast<size_t>(type) * kPresetStride;
    ColourPeriod& p = m_periods[static_cast<size_t>(m_period)];
    p.brightness = m_presets[at + 2];
    p.contrast = m_presets[at + 3];
    p.saturation = m_presets[at + 4];
    p.hue = m_presets[at + 5];
    p.sharpness = m_presets[at + 6];
    p.type = static_cast<uint32_t>(type);
    ShowPeriod();
}

void CDlgCodeCfgColor::OnPeriodChanged() {
    CComboBox* period = static_cast<CComboBox*>(GetDlgItem(kPeriod));
    const int next = period ? period->GetCurSel() : 0;
    if (next < 0 || next > 1 || next == m_period) {
        return;
    }
    ReadPeriod();
    m_period = next;
    ShowPeriod();
}

void CDlgCodeCfgColor::OnOK() {
    ReadPeriod();
    CDialog::OnOK();
}

BOOL CDlgCodeCfgColor::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (!m_filling && GetSafeHwnd()) {
        if (nCode == CBN_SELCHANGE && id == kType) {
            OnTypeChanged();
            return TRUE;
        }
        if (nCode == CBN_SELCHANGE && id == kPeriod) {
            OnPeriodChanged();
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kGainCheck) {
            // The check enables the slider only; the value is read at OK.
            EnableItems(*this, {kGain}, IsDlgButtonChecked(kGainCheck) == BST_CHECKED);
            return TRUE;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgCodeCfgColor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_HSCROLL && !m_filling) {
        ShowLabels();
        // Any slider move makes the colour type custom.
        ComboSelectByData(kCustomType, GetDlgItem(kType));
    }
    return r;
}
