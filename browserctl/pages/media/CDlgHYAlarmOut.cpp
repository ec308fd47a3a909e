#include "browserctl/pages/media/CDlgHYAlarmOut.h"

#include <algorithm>
#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/media/NumberedBoxes.h"
#include "platform/mfc/CListCtrl.h"

using namespace pages;
using namespace media;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("sensor outputs", kCmdSensorOutputs, 4)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgHYAlarmOut", CDlgHYAlarmOut::IDD)
        .Records(kRecords)
        .Buttons(CDlgHYAlarmOut::kSave, CDlgHYAlarmOut::kRefreshOutputs);
PAGES_CHECK_DESCRIPTION(kDescription);

constexpr const char* kDegrees = "\xE2\x84\x83";  // ℃

}  // namespace

BEGIN_MESSAGE_MAP(CDlgHYAlarmOut, CDescribedCfgPage)
ON_BN_CLICKED(CDlgHYAlarmOut::kAll, &CDlgHYAlarmOut::OnAll)
ON_BN_CLICKED(CDlgHYAlarmOut::kRefreshValues, &CDlgHYAlarmOut::RefreshValues)
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgHYAlarmOut::CDlgHYAlarmOut(bool withTemplate) : CDescribedCfgPage(kDescription, withTemplate) {}

CDlgHYAlarmOut::~CDlgHYAlarmOut() = default;

const pages::PageDescription& CDlgHYAlarmOut::PageDescription() {
    return kDescription;
}

uint32_t CDlgHYAlarmOut::Mask() const {
    uint32_t mask = 0;
    if (m_editCopy != nullptr) {
        std::memcpy(&mask, m_editCopy, sizeof mask);
    }
    return mask;
}

void CDlgHYAlarmOut::SetMask(uint32_t mask) {
    if (m_editCopy != nullptr) {
        std::memcpy(m_editCopy, &mask, sizeof mask);
    }
}

void CDlgHYAlarmOut::InitPage() {
    CDescribedCfgPage::InitPage();  // the output record, channel -1, its two copies

    CreateNumberedBoxes(*this, m_boxes, kOutputs, kFirstOutputId, kOutputGroup, 15, 20, 10);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        const struct {
            const char* key;
            int width;
        } columns[] = {{"Index", 50}, {"Type", 120}, {"Name", 80}, {"Value", 50}, {"State", 70}};
        for (int c = 0; c < 5; ++c) {
            list->InsertColumn(c, LangText(columns[c].key), LVCFMT_LEFT, columns[c].width);
        }
    }
    FillSetList();
}

int CDlgHYAlarmOut::ShowConfig() {
    for (int i = 0; i < kOutputs; ++i) {
        if (m_boxes[i].GetSafeHwnd() != nullptr) {
            m_boxes[i].SetCheck((Mask() >> i) & 1u ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return CDescribedCfgPage::ShowConfig();
}

int CDlgHYAlarmOut::ReadControls() {
    uint32_t mask = 0;
    for (int i = 0; i < kOutputs; ++i) {
        if (m_boxes[i].GetSafeHwnd() != nullptr && m_boxes[i].GetCheck() == BST_CHECKED) {
            mask |= 1u << i;
        }
    }
    SetMask(mask);
    return CDescribedCfgPage::ReadControls();
}

void CDlgHYAlarmOut::OnAll() {
    ReadControls();
    const bool anyOn = Mask() != 0;
    for (CButton& box : m_boxes) {
        box.SetCheck(anyOn ? BST_UNCHECKED : BST_CHECKED);
    }
}

bool CDlgHYAlarmOut::FillRows() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (list == nullptr || m_control == nullptr) {
        return false;
    }
    list->DeleteAllItems();
    EnvSensorSet sets[kMaxSensorSets] = {};
    int returned = 0;
    if (m_control->AdapterGetDevConfig(m_login, kCmdSensorSets, -1, sets, sizeof(sets), &returned,
                                       kReadWaitMs) == -1) {
        return false;
    }
    m_setCount = std::clamp(returned / kSensorSetBytes, 0, kMaxSensorSets);
    std::memcpy(m_sets, sets, sizeof(sets));
    const CString setText = LangText("EVNSET");
    for (int i = 0; i < m_setCount; ++i) {
        CString index;
        index.Format("%d", i);
        list->InsertItem(i, index);
        const char* type = SensorTypeKey(m_sets[i].sensorType);
        list->SetItemText(i, 1, type ? LangText(type) : CString());
        CString name;
        name.Format("%s%d", setText.GetString(), m_sets[i].id);
        list->SetItemText(i, 2, name);
        list->SetItemText(i, 3, "");
        list->SetItemText(i, 4, "");
        list->SetItemData(i, static_cast<DWORD_PTR>(m_sets[i].id));
    }
    return true;
}

void CDlgHYAlarmOut::FillSetList() {
    if (FillRows()) {
        RefreshValues();
    }
}

void CDlgHYAlarmOut::RefreshValues() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (list == nullptr || m_control == nullptr) {
        return;
    }
    uint8_t readings[kMaxSensorSets * kSensorReadingBytes] = {};
    int returned = 0;
    if (m_control->AdapterGetDevConfig(m_login, kCmdSensorReadings, -1, readings, sizeof(readings),
                                       &returned, kReadWaitMs) == -1) {
        return;
    }
    int n = std::clamp(returned / kSensorReadingBytes, 0, kMaxSensorSets);
    if (n != list->GetItemCount() && !FillRows()) {
        return;  // rebuilt at most once a refresh
    }
    n = std::min({n, list->GetItemCount(), m_setCount});
    for (int i = 0; i < n; ++i) {
        int32_t raw = 0;
        std::memcpy(&raw, readings + i * kSensorReadingBytes, sizeof raw);
        const EnvSensorSet& set = m_sets[i];
        const int32_t value = SensorValue(set, raw);
        CString shown;
        CString state("--");
        if (set.sensorType == kWaterDetect) {
            shown = "--";
            state = LangText(value != 0 ? "Alarm" : "Normal");
        } else if (set.sensorType == kTemperature) {
            shown.Format("%d %s", value, kDegrees);
        } else {
            shown.Format("%d--%d", value, raw);
        }
        list->SetItemText(i, 3, shown);
        list->SetItemText(i, 4, state);
    }
}

void CDlgHYAlarmOut::OnShowWindow(BOOL show, UINT status) {
    CDescribedCfgPage::OnShowWindow(show, status);
    if (show) {
        SetTimer(kValueTimer, kValuePeriodMs, nullptr);
    } else {
        KillTimer(kValueTimer);
    }
}

void CDlgHYAlarmOut::OnTimer(UINT_PTR id) {
    if (id == kValueTimer) {
        RefreshValues();
        return;
    }
    CDescribedCfgPage::OnTimer(id);
}

void CDlgHYAlarmOut::OnDestroy() {
    KillTimer(kValueTimer);
    CDescribedCfgPage::OnDestroy();
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgHYAlarmOut>(CDlgHYAlarmOut::kPageId, "CDlgHYAlarmOut",
                                                     CDlgHYAlarmOut::IDD, &kDescription));
