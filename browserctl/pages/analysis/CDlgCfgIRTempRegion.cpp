#include "browserctl/pages/analysis/CDlgCfgIRTempRegion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "browserctl/pages/analysis/ThermalImage.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageItems.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/media/CDlgPopIRTmp.h"
#include "browserctl/panel/CXRectTacker.h"
#include "platform/mfc/CListCtrl.h"

using namespace pages;
using namespace pages::analysis;

namespace {

constexpr RecordSpec kRecords[] = {
    EngineRecord("temperature matrix", kIrMatrixCommand, kIrMatrixSize)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgIRTempRegion", CDlgCfgIRTempRegion::IDD).Records(kRecords);
PAGES_CHECK_DESCRIPTION(kDescription);

constexpr int kDeviceChannel = 0;

struct Column {
    int textId;  // 0: the literal
    const char* literal;
    int width;
};
constexpr Column kColumns[] = {
    {1174, "", 46}, {0, "ID", 40}, {1175, "", 120}, {1176, "", 120}, {685, "", 60}, {1177, "", 60},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgIRTempRegion, CDescribedCfgPage)
ON_BN_CLICKED(CDlgCfgIRTempRegion::kClear, &CDlgCfgIRTempRegion::OnClear)
ON_BN_CLICKED(CDlgCfgIRTempRegion::kSave, &CDlgCfgIRTempRegion::OnSave)
ON_BN_CLICKED(CDlgCfgIRTempRegion::kRefresh, &CDlgCfgIRTempRegion::OnRefresh)
ON_CBN_SELCHANGE(CDlgCfgIRTempRegion::kUnit, &CDlgCfgIRTempRegion::OnUnitChanged)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_NOTIFY(NM_DBLCLK, CDlgCfgIRTempRegion::kRules, &CDlgCfgIRTempRegion::OnRuleDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, CDlgCfgIRTempRegion::kRules, &CDlgCfgIRTempRegion::OnRuleChanged)
END_MESSAGE_MAP()

CDlgCfgIRTempRegion::CDlgCfgIRTempRegion(bool withTemplate)
    : CDescribedCfgPage(kDescription, withTemplate) {}

CDlgCfgIRTempRegion::~CDlgCfgIRTempRegion() = default;

const pages::PageDescription& CDlgCfgIRTempRegion::PageDescription() {
    return kDescription;
}

void CDlgCfgIRTempRegion::InitPage() {
    CDescribedCfgPage::InitPage();  // the matrix record, channel -1, its two copies
    m_min = m_max = m_average = 0.0F;
    m_showCount = 0;
    std::fill(m_paramDevice.begin(), m_paramDevice.end(), 0);
    std::fill(m_paramEdit.begin(), m_paramEdit.end(), 0);
    std::fill(m_rulesDevice.begin(), m_rulesDevice.end(), 0);
    std::fill(m_rulesEdit.begin(), m_rulesEdit.end(), 0);
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kRules))) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                               LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
        int c = 0;
        for (const Column& column : kColumns) {
            const CString title = column.textId != 0 && m_control
                                      ? m_control->GetLangTextById(column.textId)
                                      : CString(column.literal);
            list->InsertColumn(c++, title, LVCFMT_LEFT, column.width);
        }
        m_filling = true;
        for (int i = 0; i < kIrRuleCount; ++i) {
            list->InsertItem(i, "");
        }
        m_filling = false;
    }
    for (int id : {kCapture, kLine, kDelete}) {
        ShowItem(*this, id, false);
    }
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(kUnit))) {
        units->ResetContent();
        const char* keys[] = {"str_IRTempCelsius", "str_IRTempFahrenheit"};
        for (int i = 0; i < 2; ++i) {
            units->SetItemData(units->AddString(LangText(keys[i])), static_cast<DWORD_PTR>(i));
        }
    }
    CheckRadioButton(kManual, kRect, kManual);
    Refresh();
}

CRect CDlgCfgIRTempRegion::CanvasRect() const {
    CRect r;
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        canvas->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

void CDlgCfgIRTempRegion::InvalidateCanvas() {
    if (GetSafeHwnd()) {
        const CRect c = CanvasRect();
        InvalidateRect(&c, TRUE);
    }
}

void CDlgCfgIRTempRegion::StartTimer() {
    m_timerRunning =
        SetTimer(kMatrixTimer, static_cast<UINT>(m_timerInterval) * 1000U, nullptr) != 0;
}

void CDlgCfgIRTempRegion::StopTimer() {
    if (m_timerRunning) {
        KillTimer(kMatrixTimer);
        m_timerRunning = false;
    }
}

int CDlgCfgIRTempRegion::Refresh() {
    if (m_control) {
        std::vector<uint8_t> buffer(kIrParamSize, 0);
        int returned = 0;
        if (m_control->AdapterGetDevConfig(m_login, kIrParamCommand, kDeviceChannel, buffer.data(),
                                           kIrParamSize, &returned, kReadWaitMs) == 1) {
            m_paramDevice = buffer;
            m_paramEdit = buffer;
            m_paramRead = true;
            const int interval = IrParamOf(buffer.data()).interval;
            if (interval > 1 && interval != m_timerInterval) {
                m_timerInterval = std::min(interval, kIrMaxInterval);
            }
        }
        buffer.assign(kIrRulesSize, 0);
        returned = 0;
        if (m_control->AdapterGetDevConfig(m_login, kIrRulesCommand, kDeviceChannel, buffer.data(),
                                           kIrRulesSize, &returned, kReadWaitMs) == 1) {
            m_rulesDevice = buffer;
            m_rulesEdit = buffer;
            m_rulesRead = true;
        }
    }
    if (!m_timerRunning) {
        StartTimer();
    }
    const int r = CDescribedCfgPage::Refresh();
    DrawThermalPicture();
    return r;
}

int CDlgCfgIRTempRegion::LoadConfig() {
    if (m_deviceCopy == nullptr || m_control == nullptr) {
        return 0;
    }
    std::memset(m_deviceCopy, 0, static_cast<size_t>(m_recordSize));
    int returned = 0;
    if (m_control->GetDevConfig(m_login, m_command, m_channel, m_deviceCopy, m_recordSize,
                                &returned, nullptr, 0, kReadWaitMs) != 1) {
        return 0;
    }
    m_matrixBytes = std::clamp(returned, 0, m_recordSize);
    std::memcpy(m_editCopy, m_deviceCopy, static_cast<size_t>(m_recordSize));
    return 1;
}

bool CDlgCfgIRTempRegion::Matrix() {
    m_width = m_height = 0;
    if (!IrMatrixOf(m_editCopy, m_matrixBytes, &m_width, &m_height, &m_values)) {
        m_width = m_height = 0;
        m_values.clear();
        return false;
    }
    return true;
}

int CDlgCfgIRTempRegion::ShowConfig() {
    const IrTempParam p = IrParamOf(m_paramDevice.data());
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(kUnit))) {
        units->SetCurSel(p.unit == 1 ? 1 : 0);
    }
    CString text;
    text.Format("%.02lf", p.emissivity);
    SetDlgItemText(kEmissivity, text);
    text.Format("%d", p.distance);
    SetDlgItemText(kDistance, text);
    text.Format("%d", p.interval);
    SetDlgItemText(kInterval, text);
    for (int i = 0; i < kIrRuleCount; ++i) {
        ShowRuleRow(i);
    }
    if (m_showCount < 2) {
        m_selectedRule = 0;
        ++m_showCount;
    }
    ShowRuleRegions();
    return CDescribedCfgPage::ShowConfig();
}

void CDlgCfgIRTempRegion::ShowRuleRow(int row) {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRules));
    if (list == nullptr || row < 0 || row >= kIrRuleCount) {
        return;
    }
    const uint8_t* rule = IrRule(m_rulesEdit.data(), row);
    m_filling = true;
    list->SetCheck(row, rule[CDlgPopIRTmp::kEnable] != 0);
    CString text;
    text.Format("%d", row + 1);
    list->SetItemText(row, 1, text);
    const auto* name = reinterpret_cast<const char*>(rule + CDlgPopIRTmp::kName);
    list->SetItemText(row, 2,
                      CString(std::string(name, strnlen(name, CDlgPopIRTmp::kNameSize)).c_str()));
    list->SetItemText(row, 3,
                      LangText(rule[CDlgPopIRTmp::kType] == 1 ? "str_CfgIRTmp_LowTemp"
                                                              : "str_CfgIRTmp_HighTemp"));
    text.Format("%.01f", IrLoadDouble(rule + CDlgPopIRTmp::kThreshold));
    list->SetItemText(row, 4, text);
    text.Format("%.01f", IrLoadDouble(rule + CDlgPopIRTmp::kTolerance));
    list->SetItemText(row, 5, text);
    m_filling = false;
}

void CDlgCfgIRTempRegion::ShowRuleRegions() {
    m_trackers.RemoveAll();
    InvalidateCanvas();
    for (const CRect& r :
         IrRegionsToCanvas(IrRule(m_rulesEdit.data(), m_selectedRule), CanvasRect())) {
        auto* tracker = new CXRectTacker();
        tracker->SetRect(r.left, r.top, r.right, r.bottom);
        tracker->m_kind = 1;
        tracker->m_colour = kRed;
        m_trackers.Add(tracker);
        tracker->SetSelected(0);
    }
    UpdateTrackerCells();
}

void CDlgCfgIRTempRegion::UpdateTrackerCells() {
    std::fill(m_cells.begin(), m_cells.end(), CRect());
    if (m_width < 1 || m_height < 1) {
        return;
    }
    const CRect canvas = CanvasRect();
    for (int i = 0; i < std::min(m_trackers.GetCount(), kMaxTrackers); ++i) {
        m_cells[static_cast<size_t>(i)] =
            IrCellsOf(CRect(m_trackers.GetAt(i)->GetRect()), canvas, m_width, m_height);
    }
}

int CDlgCfgIRTempRegion::ReadControls() {
    IrTempParam p = IrParamOf(m_paramEdit.data());
    if (auto* units = static_cast<CComboBox*>(GetDlgItem(kUnit))) {
        const int sel = units->GetCurSel();
        if (sel >= 0) {
            p.unit = static_cast<int>(units->GetItemData(sel));
        }
    }
    p.emissivity = std::atof(GetControlText(kEmissivity).GetString());
    p.distance = std::clamp(std::atoi(GetControlText(kDistance).GetString()), 0, 255);
    p.interval = std::atoi(GetControlText(kInterval).GetString());
    StoreIrParam(m_paramEdit.data(), p);
    std::vector<CRect> rects;
    for (int i = 0; i < m_trackers.GetCount(); ++i) {
        rects.emplace_back(m_trackers.GetAt(i)->GetRect());
    }
    IrRegionsFromCanvas(IrRule(m_rulesEdit.data(), m_selectedRule), rects, CanvasRect());
    return 1;
}

int CDlgCfgIRTempRegion::Validate() {
    return IrParamValid(IrParamOf(m_paramEdit.data())) ? 1 : 0;
}

int CDlgCfgIRTempRegion::Save() {
    ReadControls();
    // Records never read would overwrite the device with zeros.
    const bool readOnce = m_control != nullptr && m_paramRead && m_rulesRead;
    if (readOnce && !Validate()) {
        return 0;
    }
    int ok = 0;
    if (readOnce) {
        const bool param = m_control->SetDevConfig(m_login, kIrParamCommand, kDeviceChannel,
                                                   m_paramEdit.data(), kIrParamSize) == 1;
        const int entered = IrParamOf(m_paramEdit.data()).interval;
        if (param) {
            if (entered != m_timerInterval) {
                m_timerInterval = entered;
                StopTimer();
                StartTimer();
            }
            m_paramDevice = m_paramEdit;
        }
        const bool rules = m_control->SetDevConfig(m_login, kIrRulesCommand, kDeviceChannel,
                                                   m_rulesEdit.data(), kIrRulesSize) == 1;
        if (rules) {
            m_rulesDevice = m_rulesEdit;
        }
        const bool matrix = m_control->SetDevConfig(m_login, kIrMatrixCommand, kDeviceChannel,
                                                    m_editCopy, m_recordSize) == 1;
        if (matrix) {
            std::memcpy(m_deviceCopy, m_editCopy, static_cast<size_t>(m_recordSize));
        }
        ok = param && rules && matrix ? 1 : 0;
    }
    if (ok == 1) {
        MessageBox(LangText("SaveSucess"), LangText("strTishi"), MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBox(LangText("SaveFail"), "Error", MB_OK | MB_ICONERROR);
    }
    return ok;
}

void CDlgCfgIRTempRegion::DrawThermalPicture() {
    if (!Matrix()) {
        m_picture.Destroy();
        SetDlgItemText(kStatistics, "");
        InvalidateCanvas();
        return;
    }
    ComputeMinMaxAvg(m_values.data(), static_cast<int>(m_values.size()), &m_min, &m_max,
                     &m_average);
    CString text;
    text.Format("Tmin\t%.01f\nTmax\t%.01f\nTavg\t%.01f\n", m_min, m_max, m_average);
    SetDlgItemText(kStatistics, text);
    const std::vector<uint8_t> bmp = IrFalseColourBmp(m_values, m_width, m_height, m_min, m_max);
    if (bmp.empty() || m_picture.LoadFromMemory(bmp.data(), bmp.size()) != 0) {
        m_picture.Destroy();
    }
    InvalidateCanvas();
}

void CDlgCfgIRTempRegion::OnTimer(UINT_PTR id) {
    if (id != kMatrixTimer) {
        CDescribedCfgPage::OnTimer(id);
        return;
    }
    if (m_control == nullptr || m_editCopy == nullptr) {
        return;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(m_recordSize), 0);
    int returned = 0;
    const bool read =
        m_control->AdapterGetDevConfig(m_login, kIrMatrixCommand, kDeviceChannel, buffer.data(),
                                       m_recordSize, &returned, kReadWaitMs) == 1;
    if (read) {
        std::memcpy(m_deviceCopy, buffer.data(), buffer.size());
        std::memcpy(m_editCopy, buffer.data(), buffer.size());
        m_matrixBytes = std::clamp(returned, 0, m_recordSize);
    }
    if (returned == 0) {
        StopTimer();
        return;
    }
    DrawThermalPicture();
    UpdateTrackerCells();
}

void CDlgCfgIRTempRegion::OnUnitChanged() {
    auto* units = static_cast<CComboBox*>(GetDlgItem(kUnit));
    if (units == nullptr || units->GetCurSel() < 0) {
        return;
    }
    IrTempParam p = IrParamOf(m_paramEdit.data());
    p.unit = static_cast<int>(units->GetItemData(units->GetCurSel()));
    StoreIrParam(m_paramEdit.data(), p);
}

void CDlgCfgIRTempRegion::OnClear() {
    m_trackers.RemoveAll();
    std::fill(m_cells.begin(), m_cells.end(), CRect());
    std::memset(IrRule(m_rulesEdit.data(), m_selectedRule) + kIrRegionsOffset, 0, kIrRegionsBytes);
    Invalidate();
}

BOOL CDlgCfgIRTempRegion::OnEraseBkgnd(CDC* dc) {
    const BOOL erased = CDescribedCfgPage::OnEraseBkgnd(dc);
    const CRect c = CanvasRect();
    if (m_picture.IsNull()) {
        dc->Rectangle(&c);
    } else {
        dc->SetStretchBltMode(HALFTONE);
        m_picture.Draw(dc->GetSafeHdc(), c);
    }
    return erased;
}

void CDlgCfgIRTempRegion::OnLButtonDown(UINT flags, CPoint point) {
    const CRect c = CanvasRect();
    if (!c.PtInRect(point) || !IsItemChecked(*this, kRect)) {
        CDescribedCfgPage::OnLButtonDown(flags, point);
        return;
    }
    CRect screen = c;
    ClientToScreen(&screen);
    if (m_trackers.OnLButtonDown(this, &screen, flags, point.x, point.y)) {
        UpdateTrackerCells();
        Invalidate();
        return;
    }
    if (m_trackers.GetCount() >= kMaxTrackers) {
        return;
    }
    ::ClipCursor(&screen);
    CXRectTacker rubber;
    const BOOL tracked = rubber.TrackRubberBand(this, point, TRUE);
    ::ClipCursor(nullptr);
    CRect band = rubber.m_rect;
    band.NormalizeRect();
    if (tracked &&
        (std::abs(band.Width()) > kMinRectPixels || std::abs(band.Height()) > kMinRectPixels)) {
        auto* tracker = new CXRectTacker();
        tracker->SetRect(band.left, band.top, band.right, band.bottom);
        tracker->m_kind = 1;
        tracker->m_colour = kRed;
        m_trackers.Add(tracker);
        UpdateTrackerCells();
    }
    Invalidate();
}

void CDlgCfgIRTempRegion::OnLButtonUp(UINT flags, CPoint point) {
    const CRect c = CanvasRect();
    if (!c.PtInRect(point) || !IsItemChecked(*this, kManual)) {
        CDescribedCfgPage::OnLButtonUp(flags, point);
        return;
    }
    if (m_width < 1 || m_height < 1) {
        return;  // an empty matrix: nothing to show
    }
    const CPoint cell =
        IrCellAt(CPoint(point.x - c.left, point.y - c.top), c.Size(), m_width, m_height);
    CString text;
    text.Format("T %.01f", m_values[static_cast<size_t>(cell.y) * m_width + cell.x]);
    SetDlgItemText(kPointTemperature, text);
}

void CDlgCfgIRTempRegion::OnPaint() {
    CPaintDC dc(this);
    m_trackers.Draw(&dc);
    const int count = std::min(m_trackers.GetCount(), kMaxTrackers);
    if (count == 0 || m_width < 1 || m_height < 1) {
        return;
    }
    const CRect c = CanvasRect();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabelColour);
    for (int n = 1; n <= count; ++n) {
        const float highest =
            IrMaxOver(m_values, m_width, m_height, m_cells[static_cast<size_t>(n - 1)]);
        CString text;
        text.Format("[%d] %.1f", n, highest);
        dc.TextOut(c.left, c.bottom - 15 * (count - n + 1) - 5, text);
    }
}

BOOL CDlgCfgIRTempRegion::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_trackers.SetCursor(this, hitTest)) {
        return TRUE;
    }
    return CDescribedCfgPage::OnSetCursor(wnd, hitTest, message);
}

void CDlgCfgIRTempRegion::OnShowWindow(BOOL show, UINT status) {
    CDescribedCfgPage::OnShowWindow(show, status);
    if (!show) {
        StopTimer();
    }
}

void CDlgCfgIRTempRegion::OnDestroy() {
    StopTimer();
    CDescribedCfgPage::OnDestroy();
}

void CDlgCfgIRTempRegion::OnRuleChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRules));
    if (m_filling || list == nullptr || change->iItem < 0 || change->iItem >= kIrRuleCount) {
        return;
    }
    const int row = change->iItem;
    if (row != m_selectedRule && (change->uNewState & LVIS_SELECTED) != 0) {
        // The regions drawn for the rule shown so far stay with it.
        ReadControls();
        m_selectedRule = row;
        ShowRuleRegions();
    }
    IrRule(m_rulesEdit.data(), row)[CDlgPopIRTmp::kEnable] = list->GetCheck(row) ? 1 : 0;
}

void CDlgCfgIRTempRegion::OnRuleDblClk(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRules));
    if (list == nullptr || click->iItem < 0 || click->iItem >= kIrRuleCount) {
        return;
    }
    const int row = click->iItem;
    if (row != m_selectedRule) {
        ReadControls();
        m_selectedRule = row;
        ShowRuleRegions();
    }
    uint8_t* rule = IrRule(m_rulesEdit.data(), row);
    rule[CDlgPopIRTmp::kEnable] = list->GetCheck(row) ? 1 : 0;
    CDlgPopIRTmp dialog(this);
    dialog.m_control = m_control;
    dialog.m_login = m_login;
    std::memcpy(dialog.m_rule, rule, CDlgPopIRTmp::kRuleSize);
    if (dialog.DoModal() == IDOK) {
        std::memcpy(rule, dialog.m_rule, CDlgPopIRTmp::kRuleSize);
        ShowRuleRow(row);
    }
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgIRTempRegion>(CDlgCfgIRTempRegion::kPageId,
                                                          "CDlgCfgIRTempRegion",
                                                          CDlgCfgIRTempRegion::IDD, &kDescription));
