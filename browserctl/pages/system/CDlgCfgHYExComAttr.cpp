#include "browserctl/pages/system/CDlgCfgHYExComAttr.h"

#include <algorithm>
#include <cstring>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/SerialChoiceLists.h"

using namespace pages;
using namespace serialpages;

namespace {

constexpr ComboItem kModes[] = {ItemKey("RS232", 0), ItemKey("RS485_Main", 1),
                                ItemKey("RS485_Sub", 2)};
constexpr ComboFill kCombos[] = {
    ComboItems(kBaudCombo, kBaudRates),    ComboItems(kDataBitsCombo, kDataBits),
    ComboItems(kStopBitsCombo, kStopBits), ComboItems(kParityCombo, kParities),
    ComboItems(kFlowCombo, kFlowControls), ComboItems(CDlgCfgHYExComAttr::kModeCombo, kModes),
};
constexpr UINT WM_CFG_RESULT = WM_USER + 10;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCfgHYExComAttr, CDialog)
ON_CBN_SELCHANGE(CDlgCfgHYExComAttr::kPortCombo, &CDlgCfgHYExComAttr::OnPortChange)
ON_BN_CLICKED(CDlgCfgHYExComAttr::kSaveId, &CDlgCfgHYExComAttr::OnSaveButton)
ON_BN_CLICKED(CDlgCfgHYExComAttr::kRefreshId, &CDlgCfgHYExComAttr::OnRefreshButton)
END_MESSAGE_MAP()

CDlgCfgHYExComAttr::CDlgCfgHYExComAttr() = default;

CDlgCfgHYExComAttr::~CDlgCfgHYExComAttr() = default;

void CDlgCfgHYExComAttr::InitPage() {
    m_command = kCommand;
    m_channel = -1;
    m_recordSize = kEntryBytes;
    m_ownProgress = 1;
    m_deviceCopy = nullptr;  // the chosen port's entry, once there is one
    m_editCopy = nullptr;
    FillCombos(*this, m_control, kCombos);
    ReadList();
}

int CDlgCfgHYExComAttr::ReadList() {
    int returned = 0;
    if (!m_control || m_control->AdapterGetDevConfig(m_login, kCommand, -1, m_list, sizeof(m_list),
                                                     &returned, kReadWaitMs) != 1) {
        return 0;
    }
    // The device's count is limited to the 32 entries the list holds.
    m_ports = std::clamp(returned / kEntryBytes, 0, kMaxPorts);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kPortCombo));
    if (combo) {
        combo->ResetContent();
        for (int i = 0; i < m_ports; ++i) {
            CString name;
            name.Format("COM%d", i + 1);
            combo->AddString(name);
        }
    }
    if (m_ports == 0) {
        m_deviceCopy = nullptr;  // no record: a save writes nothing
        m_bindings.clear();
        return 1;
    }
    SelectPort(m_selected < m_ports ? m_selected : 0);
    return 1;
}

void CDlgCfgHYExComAttr::SelectPort(int index) {
    if (index < 0 || index >= m_ports) {
        return;
    }
    m_selected = index;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kPortCombo))) {
        combo->SetCurSel(index);
    }
    m_deviceCopy = m_list + static_cast<size_t>(index) * kEntryBytes;
    BindFields();
    ShowConfig();
}

int CDlgCfgHYExComAttr::BindFields() {
    if (!m_deviceCopy) {
        return 1;
    }
    struct Row {
        int control;
        int kind;
        int offset;
    };
    const Row rows[] = {
        {kModeCombo, kBindCombo, 4},
        {307, kBindText, 8},
        {308, kBindText, 12},
        {309, kBindText, 16},
        {kBaudCombo, kBindCombo, 20},
        {kDataBitsCombo, kBindCombo, 24},
        {kStopBitsCombo, kBindCombo, 28},
        {kParityCombo, kBindCombo, 32},
        {kFlowCombo, kBindCombo, 36},
    };
    for (const Row& r : rows) {
        BindField(r.control, r.kind, m_deviceCopy + r.offset, kFieldI32, 4);
    }
    return 1;
}

int CDlgCfgHYExComAttr::Refresh() {
    SetProgress(50);
    const int result = ReadList();
    SetProgress(100);
    SetProgress(0);
    return result;
}

int CDlgCfgHYExComAttr::Save() {
    SetProgress(50);
    const int ok = m_deviceCopy ? SaveNoPrompt() : 0;
    SetProgress(100);
    SetProgress(0);
    if (m_owner && m_owner->GetSafeHwnd()) {
        m_owner->SendMessage(WM_CFG_RESULT, 3, ok ? 1 : -1);
    }
    return ok;
}

void CDlgCfgHYExComAttr::OnPortChange() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kPortCombo));
    if (combo) {
        SelectPort(combo->GetCurSel());
    }
}

void CDlgCfgHYExComAttr::OnSaveButton() {
    Save();
}

void CDlgCfgHYExComAttr::OnRefreshButton() {
    Refresh();
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgHYExComAttr>(CDlgCfgHYExComAttr::kPageId,
                                                         "CDlgCfgHYExComAttr",
                                                         CDlgCfgHYExComAttr::IDD));
