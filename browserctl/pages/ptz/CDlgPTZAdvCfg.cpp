#include "browserctl/pages/ptz/CDlgPTZAdvCfg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/PageItems.h"

using namespace pages::ptz;

namespace {

constexpr int kReadTries = 4;
constexpr int kReadWaitMs = 5000;
constexpr int kLineScans = 4;

struct ControlText {
    int control;  // 0: the caption
    int textId;
};
constexpr ControlText kTexts[] = {
    {0, 584},   {648, 585}, {649, 586}, {650, 587}, {660, 595}, {661, 596}, {662, 597}, {664, 598},
    {651, 588}, {971, 826}, {972, 827}, {652, 589}, {653, 590}, {655, 591}, {856, 591}, {857, 588},
    {859, 829}, {858, 828}, {656, 592}, {657, 593}, {659, 594}, {322, 410},
};
struct Column {
    int textId;
    int width;
};
constexpr Column kPresetColumns[] = {{826, 64}, {827, 96}};
constexpr Column kPointColumns[] = {{826, 64}, {827, 96}, {828, 64}, {829, 64}};

constexpr int kTourSection[] = {648, 1123, 649, 650, 660, 663, 661, 662, 664, 655, 856,
                                843, 857,  844, 859, 846, 858, 845, 656, 657, 659, 547};
constexpr int kPresetSection[] = {651, 654, 971, 1063, 972, 652, 653, 866};

CComboBox* Combo(CWnd& w, int id) {
    return static_cast<CComboBox*>(w.GetDlgItem(id));
}
CListCtrl* List(CWnd& w, int id) {
    return static_cast<CListCtrl*>(w.GetDlgItem(id));
}
CString Number(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

}  // namespace

CDlgPTZAdvCfg::CDlgPTZAdvCfg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDlgPTZAdvCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {IDOK, IDCANCEL}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(SW_HIDE);
        }
    }
    uint8_t ability[20] = {};
    int returned = 0;
    m_maxPresets = 64;
    if (m_control != nullptr &&
        m_control->QueryDevAbility(m_login, 45, ability, sizeof(ability), &returned) == 1) {
        m_maxPresets = ORLEX::Bytes::loadLE16(ability);
    }
    m_maxPresets = std::min(m_maxPresets, kMaxPresets);
    ApplyTexts();
    SetDlgItemText(kLineScanNumber, "1");
    SetDlgItemText(kPatternNumber, "1");
    m_tourPosition = 0;
    uint8_t kind[16] = {};
    m_presetsOnly = m_control != nullptr &&
                    m_control->QueryDevAbility(m_login, 704, kind, sizeof(kind), &returned) == 1 &&
                    (kind[4] & 0x02) != 0;
    Refresh();
    if (m_presetsOnly) {
        ApplyPresetsOnlyLayout();
    }
    return TRUE;
}

void CDlgPTZAdvCfg::ApplyTexts() {
    if (m_control == nullptr) {
        return;
    }
    for (const ControlText& t : kTexts) {
        const CString text = m_control->GetLangTextById(t.textId);
        if (t.control == 0) {
            SetWindowText(text);
        } else if (CWnd* c = GetDlgItem(t.control)) {
            c->SetWindowText(text);
        }
    }
    auto columns = [this](int list, const Column* cols, int count) {
        CListCtrl* l = List(*this, list);
        l->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (int i = 0; i < count; ++i) {
            l->InsertColumn(i, m_control->GetLangTextById(cols[i].textId), LVCFMT_LEFT,
                            cols[i].width);
        }
    };
    columns(kPresetList, kPresetColumns, 2);
    columns(kPointList, kPointColumns, 4);
}

void CDlgPTZAdvCfg::ApplyPresetsOnlyLayout() {
    for (int id : kTourSection) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(SW_HIDE);
        }
    }
    for (int id : kPresetSection) {
        if (CWnd* c = GetDlgItem(id)) {
            CRect r;
            c->GetWindowRect(&r);
            ScreenToClient(&r);
            r.OffsetRect(0, -kPresetsOnlyShift);
            c->MoveWindow(&r);
        }
    }
    CRect window;
    GetWindowRect(&window);
    window.bottom -= kPresetsOnlyShrink;
    MoveWindow(&window);
    CRect client;
    GetClientRect(&client);
    if (CWnd* refresh = GetDlgItem(kRefresh)) {
        CRect r;
        refresh->GetWindowRect(&r);
        ScreenToClient(&r);
        r.OffsetRect(0, client.bottom - kRefreshAboveBottom - r.top);
        refresh->MoveWindow(&r);
    }
}

bool CDlgPTZAdvCfg::ReadTable(uint32_t command, int size, std::vector<uint8_t>& out) {
    if (m_control == nullptr) {
        return false;
    }
    out.assign(static_cast<size_t>(size), 0);
    for (int i = 0; i < kReadTries; ++i) {
        int returned = 0;
        if (m_control->AdapterGetDevConfig(m_login, command, m_channel, out.data(), size, &returned,
                                           kReadWaitMs) == 1) {
            return true;
        }
    }
    return false;
}

void CDlgPTZAdvCfg::Refresh() {
    for (int id : {kTourPreset, kTourList, kDwellList, kSpeedList}) {
        Combo(*this, id)->ResetContent();
    }
    List(*this, kPresetList)->DeleteAllItems();
    List(*this, kPointList)->DeleteAllItems();
    SetDlgItemText(kPresetName, "");
    for (int i = 1; i <= 15; ++i) {
        Combo(*this, kSpeedList)->AddString(Number(i));
    }
    Combo(*this, kSpeedList)->SetCurSel(0);
    for (int i = 1; i <= 255; ++i) {
        Combo(*this, kDwellList)->AddString(Number(i));
    }
    Combo(*this, kDwellList)->SetCurSel(3);

    std::vector<uint8_t> image;
    if (ReadTable(kCmdPresets, kPresetTableBytes, image)) {
        DecodePresetTable(image.data(), image.size(), m_presets);
    }
    m_presetNumber = 1;
    m_pickedPreset = 0;
    pages::EnableItem(*this, kPresetDelete, false);
    const int listed = std::min<int>(static_cast<int>(m_presets.presets.size()), m_maxPresets);
    for (int i = 0; i < listed; ++i) {
        const Preset& p = m_presets.presets[static_cast<size_t>(i)];
        const CString name(p.name.c_str());
        const int item = Combo(*this, kTourPreset)->AddString(name);
        Combo(*this, kTourPreset)->SetItemData(item, p.number);
        CListCtrl* list = List(*this, kPresetList);
        const int row = list->InsertItem(list->GetItemCount(), Number(p.number));
        list->SetItemText(row, 1, name);
        list->SetItemData(row, p.number);
    }
    if (m_presetsOnly) {
        SetDlgItemText(kPresetNumber, Number(m_presetNumber));
        return;
    }
    if (ReadTable(kCmdTours, kTourTableBytes, image)) {
        DecodeTourTable(image.data(), image.size(), m_tours);
    }
    Combo(*this, kTourPreset)->SetCurSel(0);
    for (int i = 1; i <= kMaxTours; ++i) {
        const int item = Combo(*this, kTourList)->AddString(Number(i));
        Combo(*this, kTourList)->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    Combo(*this, kTourList)->SetCurSel(m_tourPosition);
    ShowTour();
    SetDlgItemText(kPresetNumber, Number(m_presetNumber));
}

int CDlgPTZAdvCfg::SelectedTour() {
    CComboBox* tours = Combo(*this, kTourList);
    if (tours->GetCount() <= 0) {
        return 0;
    }
    if (tours->GetCurSel() < 0) {
        tours->SetCurSel(0);
    }
    return static_cast<int>(tours->GetItemData(tours->GetCurSel()));
}

void CDlgPTZAdvCfg::ShowTour() {
    CListCtrl* points = List(*this, kPointList);
    points->DeleteAllItems();
    const int number = SelectedTour();
    if (number == 0) {
        return;
    }
    if (const Tour* tour = FindTour(m_tours, static_cast<uint8_t>(number))) {
        const size_t counted = std::min<size_t>(m_presets.presets.size(), kMaxPresets);
        for (uint8_t point : tour->points) {
            const Preset* preset = nullptr;
            for (size_t i = 0; i < counted && preset == nullptr; ++i) {
                if (m_presets.presets[i].number == point) {
                    preset = &m_presets.presets[i];
                }
            }
            if (preset == nullptr) {
                continue;
            }
            const int row = points->InsertItem(points->GetItemCount(), Number(preset->number));
            points->SetItemText(row, 1, CString(preset->name.c_str()));
            points->SetItemText(row, 2, Number(preset->speed));
            points->SetItemText(row, 3, Number(preset->dwell));
            points->SetItemData(row, preset->number);
        }
    }
    Combo(*this, kTourPreset)->SetCurSel(0);
}

void CDlgPTZAdvCfg::PickPreset(int row) {
    CListCtrl* list = List(*this, kPresetList);
    if (row < 0 || row >= list->GetItemCount()) {
        return;
    }
    m_presetNumber = static_cast<int>(list->GetItemData(row));
    m_pickedPreset = m_presetNumber;
    SetDlgItemText(kPresetName, list->GetItemText(row, 1));
    SetDlgItemText(kPresetNumber, Number(m_presetNumber));
    pages::EnableItem(*this, kPresetDelete, true);
}

int CDlgPTZAdvCfg::EditNumber(int id) {
    CString text;
    GetDlgItemText(id, text);
    return static_cast<int>(std::strtol(text.str().c_str(), nullptr, 10));
}

void CDlgPTZAdvCfg::ShowError() {
    CString text;
    if (m_control != nullptr) {
        m_control->LastErrorText(text);
    }
    MessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

bool CDlgPTZAdvCfg::Confirm(const char* key) {
    const CString text = m_control != nullptr ? m_control->GetLangString(key) : CString(key);
    return MessageBox(text, "", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int CDlgPTZAdvCfg::Write(uint32_t command, const std::vector<uint8_t>& record) {
    if (m_control == nullptr) {
        return -1;
    }
    const int r = m_control->SetDevConfig(m_login, command, m_channel, record.data(),
                                          static_cast<int>(record.size()));
    if (r != 1) {
        ShowError();
    }
    return r;
}

void CDlgPTZAdvCfg::AddPreset() {
    const int number = EditNumber(kPresetNumber);
    if (number < 1 || number > 255) {
        return;
    }
    m_presetNumber = number;
    CString text;
    GetDlgItemText(kPresetName, text);
    const std::string name = CutUtf8(text.str(), kNameBytes);
    int refused = 0;
    if (name.empty()) {
        refused = 838;
    } else {
        CListCtrl* list = List(*this, kPresetList);
        for (int i = 0; i < list->GetItemCount() && refused == 0; ++i) {
            if (list->GetItemText(i, 1).str() == name) {
                refused = 839;
            }
        }
    }
    if (refused != 0) {
        MessageBox(m_control ? m_control->GetLangTextById(refused) : CString(), "Error",
                   MB_OK | MB_ICONERROR);
        return;
    }
    Preset preset;
    preset.channel = static_cast<uint8_t>(m_channel);
    preset.number = static_cast<uint8_t>(number);
    preset.speed = 1;
    preset.dwell = 1;
    preset.name = name;
    if (Write(kCmdSetPreset, PresetRecord(preset)) == 1) {
        KeepPreset(m_presets, preset, static_cast<size_t>(m_maxPresets));
    }
    Refresh();
}

void CDlgPTZAdvCfg::DeletePreset() {
    if (m_pickedPreset < 1 || m_pickedPreset > 255 || !Confirm("ptzAdvAskDelPreset")) {
        return;
    }
    CString text;
    GetDlgItemText(kPresetName, text);
    Preset preset;
    preset.channel = static_cast<uint8_t>(m_channel);
    preset.number = static_cast<uint8_t>(m_pickedPreset);
    preset.name = CutUtf8(text.str(), kNameBytes);
    if (Write(kCmdDeletePreset, PresetRecord(preset)) == 1) {
        ForgetPreset(m_presets, m_tours, preset.number);
    }
    Refresh();
}

void CDlgPTZAdvCfg::AddPoint() {
    const int tour = SelectedTour();
    CComboBox* presets = Combo(*this, kTourPreset);
    const int preset = presets->GetCurSel();
    if (tour == 0 || preset < 0) {
        return;
    }
    m_tourPosition = Combo(*this, kTourList)->GetCurSel();
    TourPoint point;
    point.channel = static_cast<uint16_t>(m_channel);
    point.tour = static_cast<uint16_t>(tour);
    point.presetChannel = static_cast<uint8_t>(m_channel);
    point.preset = static_cast<uint8_t>(presets->GetItemData(preset));
    CString name;
    presets->GetLBText(preset, name);
    point.name = name.str();
    point.speed = static_cast<uint8_t>(Combo(*this, kSpeedList)->GetCurSel() + 1);
    point.dwell = static_cast<uint8_t>(Combo(*this, kDwellList)->GetCurSel() + 1);
    if (Write(kCmdAddPoint, TourPointRecord(point)) == 1) {
        KeepTourPoint(m_tours, m_presets, point);
    }
    Refresh();
}

void CDlgPTZAdvCfg::DeletePoint() {
    const int tour = SelectedTour();
    CListCtrl* points = List(*this, kPointList);
    const int row = points->GetNextItem(-1, LVNI_SELECTED);
    if (tour == 0 || row < 0) {
        return;
    }
    m_tourPosition = Combo(*this, kTourList)->GetCurSel();
    TourPoint point;
    point.channel = static_cast<uint16_t>(m_channel);
    point.tour = static_cast<uint16_t>(tour);
    point.preset = static_cast<uint8_t>(points->GetItemData(row));
    if (Write(kCmdDeletePoint, TourPointRecord(point)) == 1) {
        ForgetTourPoint(m_tours, static_cast<uint8_t>(tour), point.preset);
    }
    Refresh();
}

void CDlgPTZAdvCfg::DeleteTour() {
    const int tour = SelectedTour();
    if (tour == 0 || !Confirm("ptzAdvAskDelTour")) {
        return;
    }
    m_tourPosition = Combo(*this, kTourList)->GetCurSel();
    if (Write(kCmdDeleteTour, TourDeleteRecord(static_cast<uint16_t>(m_channel),
                                               static_cast<uint16_t>(tour))) == 1) {
        ForgetTour(m_tours, static_cast<uint8_t>(tour));
    }
    Refresh();
}

void CDlgPTZAdvCfg::LineScan(bool left) {
    int n = EditNumber(kLineScanNumber);
    if (n < 1 || n > kLineScans) {
        SetDlgItemText(kLineScanNumber, "1");
        n = 1;
    }
    const int r = m_control != nullptr
                      ? m_control->PTZControlAdv(m_login, m_channel, left ? 109 : 110, n, 0, 0, 0)
                      : -1;
    if (r == -1) {
        ShowError();
    }
    const bool locked = left && r != -1;
    pages::EnableItem(*this, kLeftLimit, !locked);
    pages::EnableItem(*this, kLineScanNumber, !locked);
}

void CDlgPTZAdvCfg::Pattern(int command) {
    const int n = EditNumber(kPatternNumber);
    if (n < 0 || (command == 117 && !Confirm("ptzAdvAskDelPattern"))) {
        return;
    }
    const int r = m_control != nullptr
                      ? m_control->PTZControlAdv(m_login, m_channel, command, n, 0, 0, 0)
                      : -1;
    if (r == -1) {
        ShowError();
        return;
    }
    if (command == 113 || command == 114) {
        for (int id : {kPatternNumber, kPatternStart, kPatternDelete}) {
            pages::EnableItem(*this, id, command == 114);
        }
    }
}

void CDlgPTZAdvCfg::LimitName() {
    CString text;
    GetDlgItemText(kPresetName, text);
    const std::string s = text.str();
    if (s.size() > static_cast<size_t>(kNameBytes)) {
        const std::string cut = CutUtf8(s, kNameBytes);
        SetDlgItemText(kPresetName, CString(cut.c_str()));
        const int end = CString(cut.c_str()).GetLength();
        static_cast<CEdit*>(GetDlgItem(kPresetName))->SetSel(end, end);
    }
}

void CDlgPTZAdvCfg::OnCancel() {
    DestroyWindow();
}

BOOL CDlgPTZAdvCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (nCode == BN_CLICKED) {
            switch (id) {
                case kRefresh:
                    Refresh();
                    return TRUE;
                case kPresetAdd:
                    AddPreset();
                    return TRUE;
                case kPresetDelete:
                    DeletePreset();
                    return TRUE;
                case kPointAdd:
                    AddPoint();
                    return TRUE;
                case kPointDelete:
                    DeletePoint();
                    return TRUE;
                case kTourDelete:
                    DeleteTour();
                    return TRUE;
                case kLeftLimit:
                case kRightLimit:
                    LineScan(id == kLeftLimit);
                    return TRUE;
                case kPatternStart:
                    Pattern(113);
                    return TRUE;
                case kPatternStop:
                    Pattern(114);
                    return TRUE;
                case kPatternDelete:
                    Pattern(117);
                    return TRUE;
                default:
                    break;
            }
        }
        if (id == kTourList && nCode == CBN_SELCHANGE) {
            ShowTour();
            return TRUE;
        }
        if (id == kPresetNumber && nCode == EN_CHANGE) {
            ClampEditValue(*GetDlgItem(kPresetNumber), 1, 255);
            return TRUE;
        }
        if (id == kPresetName && nCode == EN_CHANGE) {
            LimitName();
            return TRUE;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDlgPTZAdvCfg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && static_cast<int>(header->idFrom) == kPresetList &&
        header->code == NM_CLICK) {
        PickPreset(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
