#include "browserctl/dialogs/CDlgSearchDev.h"

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"

using namespace lansearch;

namespace {

struct ProbeRow {
    int bit;
    int abilityBit;
    const char* label;
};
constexpr ProbeRow kProbes[] = {
    {CDlgSearchDev::kBroadcastBit, 0, "QOLBA"},
    {CDlgSearchDev::kHdsBit, 15, "Verdis"},
    {CDlgSearchDev::kWsdBit, 13, "Onvif"},
};

const char* LabelOf(int kind) {
    return kind >= 0 && kind < 3 ? kProbes[kind].label : "";
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSearchDev, CDlgCfgBase)
ON_BN_CLICKED(CDlgSearchDev::kSearchButton, &CDlgSearchDev::OnSearchButton)
ON_NOTIFY(NM_DBLCLK, CDlgSearchDev::kList, &CDlgSearchDev::OnRowDblClk)
ON_MESSAGE(CDlgSearchDev::WM_SEARCH_DONE, &CDlgSearchDev::OnSearchDone)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSearchDev::CDlgSearchDev(CWnd* parent)
    : CDlgCfgBase(IDD, parent), m_settings(LanProbeSettings::FromConfig()) {}

CDlgSearchDev::~CDlgSearchDev() {
    StopWorker();
}

CString CDlgSearchDev::Key(const char* key) const {
    return GetControl() != nullptr ? GetControl()->GetLangString(key) : CString(key);
}

BOOL CDlgSearchDev::OnInitDialog() {
    CDialog::OnInitDialog();
    IPageControl* control = GetControl();
    if (control != nullptr) {
        control->TranslateDialog(*this);
    }
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list->InsertColumn(0, Key("Type"), LVCFMT_LEFT, 80);
    list->InsertColumn(1, Key("Name"), LVCFMT_LEFT, 100);
    list->InsertColumn(2, Key("netStaIP"), LVCFMT_LEFT, 100);
    list->InsertColumn(3, Key("netStaRP"), LVCFMT_LEFT, 50);
    list->InsertColumn(4, Key("netStaMac"), LVCFMT_LEFT, 200);

    uint8_t ability[24] = {};
    int returned = 0;
    uint16_t bits = 0;
    if (control != nullptr &&
        control->QueryDevAbility(GetLogin(), 41, ability, sizeof ability, &returned) == 1) {
        bits = ORLEX::Bytes::loadLE16(ability + 2);
    }
    auto* filter = static_cast<CComboBox*>(GetDlgItem(kFilter));
    filter->ResetContent();
    const int all = filter->AddString(Key("All"));
    int allBits = 0;
    for (const ProbeRow& p : kProbes) {
        if ((bits >> p.abilityBit) & 1U) {
            const int item = filter->AddString(Key(p.label));
            filter->SetItemData(item, static_cast<DWORD_PTR>(p.bit));
            allBits |= p.bit;
        }
    }
    filter->SetItemData(all, static_cast<DWORD_PTR>(allBits));
    filter->SetCurSel(all);

    if (control != nullptr) {
        SetDlgItemText(kSearchButton, control->GetLangTextById(102));
        SetDlgItemText(IDCANCEL, control->GetLangTextById(101));
        SetDlgItemText(IDOK, control->GetLangTextById(713));
    }
    m_searching = false;
    OnSearchButton();
    return TRUE;
}

void CDlgSearchDev::StopWorker() {
    m_stop = true;
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CDlgSearchDev::OnSearchButton() {
    CWnd* button = GetDlgItem(kSearchButton);
    button->EnableWindow(FALSE);
    if (m_searching) {
        // A second press stops the search; nothing is listed.
        m_searching = false;
        if (m_worker.joinable()) {
            m_worker.join();
        }
        SetDlgItemText(kSearchButton, Key("searchSD"));
        button->EnableWindow(TRUE);
        return;
    }
    StopWorker();
    static_cast<CListCtrl*>(GetDlgItem(kList))->DeleteAllItems();
    m_searching = true;
    m_stop = false;
    m_probes = std::make_unique<CLanProbes>(m_settings, m_stop, m_searching);
    auto* filter = static_cast<CComboBox*>(GetDlgItem(kFilter));
    const int selected = filter != nullptr ? filter->GetCurSel() : -1;
    m_mask = selected >= 0 ? static_cast<int>(filter->GetItemData(selected)) : -1;
    m_worker = std::thread([this, mask = m_mask] { SearchThreadProc(mask); });
    SetDlgItemText(kSearchButton, Key("Stop"));
    button->EnableWindow(TRUE);
}

void CDlgSearchDev::SearchThreadProc(int mask) {
    // The worker touches the records only; the list is the UI thread's.
    auto stopped = [this] { return m_stop.load() || !m_searching.load(); };
    if (!stopped() && (mask & kBroadcastBit) != 0) {
        m_probes->RunBroadcast();
    }
    if (!stopped() && (mask & kHdsBit) != 0) {
        m_probes->RunHds();
    }
    if (!stopped() && (mask & kWsdBit) != 0) {
        m_probes->RunWsDiscovery();
    }
    if (!stopped()) {
        PostMessage(WM_SEARCH_DONE, 0, 0);
    }
}

LRESULT CDlgSearchDev::OnSearchDone(WPARAM, LPARAM) {
    if (m_worker.joinable()) {
        m_worker.join();
    }
    if (!m_searching || !m_probes) {
        return 0;
    }
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    list->DeleteAllItems();
    const auto& records = m_probes->Records();
    for (size_t i = 0; i < records.size(); ++i) {
        const SearchRecord& r = records[i];
        const int row = list->InsertItem(static_cast<int>(i), Key(LabelOf(r.kind)));
        list->SetItemText(row, 1, r.name);
        list->SetItemText(row, 2, r.address);
        CString port;
        port.Format("%d", r.port);
        list->SetItemText(row, 3, port);
        list->SetItemText(row, 4, r.mac);
        list->SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    m_searching = false;
    SetDlgItemText(kSearchButton, Key("searchSD"));
    return 0;
}

void CDlgSearchDev::TakeSelection() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || !m_probes) {
        return;
    }
    const size_t index = static_cast<size_t>(list->GetItemData(row));
    if (index >= m_probes->Records().size()) {
        return;
    }
    const SearchRecord& r = m_probes->Records()[index];
    m_address = list->GetItemText(row, 2);
    m_port = list->GetItemText(row, 3);
    m_kind = r.kind;
    m_extra = r.kind == kWsDiscovery ? CString(r.servicePath) : CString();
    StopWorker();
    EndDialog(IDOK);
}

void CDlgSearchDev::OnOK() {
    TakeSelection();
}

void CDlgSearchDev::OnRowDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    TakeSelection();
}

void CDlgSearchDev::OnCancel() {
    StopWorker();
    EndDialog(IDCANCEL);
}

void CDlgSearchDev::OnDestroy() {
    StopWorker();
    CDlgCfgBase::OnDestroy();
}
