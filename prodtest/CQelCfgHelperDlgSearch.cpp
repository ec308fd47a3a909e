// The main dialog's device search and device list: starting the search,
// receiving its results on the UI thread, one row and one device context per
// device, sorting, version descriptions and qel_mac.dat.

#include <algorithm>
#include <cstring>
#include <vector>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

struct Column {
    const char* heading;
    int width;
    int format;
};
// Columns 0..9 of the device list (language keys Column0..Column9).
const Column kColumns[] = {
    {"序号", 54, LVCFMT_LEFT},        {"设备名称", 100, LVCFMT_CENTER},
    {"IP地址", 120, LVCFMT_CENTER},   {"端口号", 0, LVCFMT_CENTER},
    {"UUID", 130, LVCFMT_CENTER},     {"MAC地址", 130, LVCFMT_CENTER},
    {"软件版本", 150, LVCFMT_CENTER}, {"在线时长", 130, LVCFMT_CENTER},
    {"空闲内存", 90, LVCFMT_CENTER},  {"描述信息", 200, LVCFMT_CENTER},
};
constexpr int kColumnNumber = 0;
constexpr int kColumnAddress = 2;
constexpr int kColumnOnline = 7;
constexpr int kColumnMemory = 8;
constexpr int kColumnDescription = 9;

constexpr unsigned kSearchV2Ms = 5000;
constexpr int kSearchSeconds = 3;

}  // namespace

void CQelCfgHelperDlg::LoadVersionDescriptions() {
    SetDlgItemText(IDC_BUILD_LABEL, (std::string("build ") + __DATE__ + " " + __TIME__).c_str());
    m_versions.Load(g_ModuleDir + "version.txt");
}

void CQelCfgHelperDlg::InitColumns() {
    m_listDevices.DeleteAllItems();
    m_listDevices.SetExtendedStyle(m_listDevices.GetExtendedStyle() | LVS_EX_GRIDLINES |
                                   LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    bool language = !ReadLanguageSetting().empty();
    for (int c = 0; c < 10; ++c) {
        std::string heading = kColumns[c].heading;
        if (language) {
            heading = GetLangText("main", "Column" + std::to_string(c));
        }
        m_listDevices.InsertColumn(c, heading.c_str(), kColumns[c].format, kColumns[c].width);
    }
}

void CQelCfgHelperDlg::OpenMacDat() {
    // The data folder, not the working directory: the file lists every
    // device the station found and stays the operator's.
    std::string folder = QCHELPER::ProgramDataFolder();
    if (!folder.empty()) {
        m_macDat.Open(folder + "qel_mac.dat");
    }
}

void CQelCfgHelperDlg::StartSearch() {
    CString nic;
    int selected = m_comboNic.GetCurSel();
    if (selected >= 0) {
        m_comboNic.GetLBText(selected, nic);
    }
    m_localNicAddress = nic;
    QELSDK_SetLocalNicAddr(QCHELPER::WideToAnsi(nic.str()).c_str());
    ClearDevices();
    m_listDevices.DeleteAllItems();
    g_SearchCountdown = kSearchSeconds;
    void* user = reinterpret_cast<void*>(m_hWnd);
    if (m_comboPageMode.GetCurSel() == DEBUGER) {
        QELSDK_SearchDevices_V2(&CQelCfgHelperDlg::SearchRecordCallback, user, kSearchV2Ms);
    } else {
        QELSDK_SearchDevices_V3(&CQelCfgHelperDlg::SearchRecordCallback, user,
                                static_cast<unsigned>(g_SearchCountdown) * 1000);
    }
    SetTimer(TIMER_SEARCH_COUNTDOWN, 1000);
    if (CWnd* button = GetDlgItem(IDC_SEARCH)) {
        button->EnableWindow(FALSE);
    }
    SetDlgItemText(IDC_SEARCH, GetLangTextOr("main", "txtStartSearch", "开始搜索...").c_str());
}

int CQelCfgHelperDlg::SearchRecordCallback(QELSDK::QELDEVSEARCHINFOREQ* record, void* user) {
    // The user value is the dialog's window handle, which is never reused:
    // a late result for a closed dialog is dropped, not delivered elsewhere.
    if (user == nullptr || record == nullptr) {
        return 0;
    }
    auto copy = std::make_unique<QELSDK::QELDEVSEARCHINFOREQ>();
    std::memcpy(copy.get(), record, sizeof *record);
    if (::PostMessage(reinterpret_cast<HWND>(user), WM_DEVICE_FOUND,
                      reinterpret_cast<WPARAM>(copy.get()), 0)) {
        copy.release();  // the dialog owns it now
    }
    return 0;
}

void CQelCfgHelperDlg::ClearDevices() {
    // A new search logs out what the old rows held: their handles would
    // otherwise stay open on the devices with nobody to end them.
    for (const auto& [context, handle] : m_loginHandles) {
        QELSDK_Logout(handle);
    }
    m_loginHandles.clear();
    m_rowContexts.clear();
}

void CQelCfgHelperDlg::OnDeviceRecord(const QELSDK::QELDEVSEARCHINFOREQ& record) {
    const QELSDK::QELDEVPAYLOAD& p = record.payload;
    int row = m_listDevices.GetItemCount();
    row = m_listDevices.InsertItem(row, std::to_string(row + 1).c_str());
    if (row < 0) {
        return;
    }
    std::string software = QCHELPER::DeviceSoftwareVersion(record);
    const std::string cells[] = {
        QCHELPER::DeviceName(record),
        QCHELPER::DeviceAddress(record),
        std::to_string(static_cast<int>(p.port)),
        QCHELPER::DeviceUuid(record),
        QCHELPER::DeviceMac(record),
        software,
        QCHELPER::FormatOnlineTime(p.onlineTime),
        QCHELPER::FormatFreeMemory(p.freeMem),
        m_versions.Describe(software),
    };
    for (int c = 1; c <= 9; ++c) {
        m_listDevices.SetItemText(row, c, cells[c - 1].c_str());
    }
    m_pendingMacDat += QCHELPER::MacDatLine(record);
    m_rowContexts[row] = QCHELPER::MakeDeviceContext(record);
}

void CQelCfgHelperDlg::OnSearchCountdownTick() {
    int taken = g_SearchCountdown--;
    if (taken != 0) {
        CString text;
        text.Format("%s(%d)...", GetLangTextOr("main", "txtSearching", "搜索中").c_str(),
                    g_SearchCountdown);
        SetDlgItemText(IDC_SEARCH, text);
        return;
    }
    KillTimer(TIMER_SEARCH_COUNTDOWN);
    SetDlgItemText(IDC_SEARCH, GetLangTextOr("main", "btnSearch", "搜索").c_str());
    if (CWnd* button = GetDlgItem(IDC_SEARCH)) {
        button->EnableWindow(TRUE);
    }
    m_sortDirection = -1;
    SortByColumn(kColumnAddress);
    // Only the lines of this search: every end of a search appending all
    // lines since start-up would list each device once more per search.
    m_macDat.Append(m_pendingMacDat);
    m_pendingMacDat.clear();
}

void CQelCfgHelperDlg::OnColumnClick(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem);
}

void CQelCfgHelperDlg::SortByColumn(int column) {
    int count = m_listDevices.GetItemCount();
    if (column == kColumnNumber || column < 0 || column >= 10 || count < 2) {
        return;
    }
    m_sortDirection = m_sortDirection == 0 ? -1 : 0;

    struct Row {
        int64_t numberKey = 0;
        std::string textKey;
        std::vector<std::string> cells;
        UINT state = 0;
        QCHELPER::DeviceContextPtr context;
    };
    std::vector<Row> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < 10; ++c) {
            row.cells.push_back(m_listDevices.GetItemText(r, c).str());
        }
        const std::string& cell = row.cells[static_cast<size_t>(column)];
        if (column == kColumnAddress) {
            row.numberKey = QCHELPER::AddressSortKey(cell);
        } else if (column == kColumnOnline) {
            row.numberKey = QCHELPER::ParseOnlineTime(cell);
        } else if (column == kColumnMemory) {
            row.numberKey = QCHELPER::LeadingNumber(cell);
        } else {
            row.textKey = cell;
        }
        row.state =
            m_listDevices.GetItemState(r, LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED);
        auto it = m_rowContexts.find(r);
        if (it != m_rowContexts.end()) {
            row.context = it->second;
        }
    }
    bool numeric = column == kColumnAddress || column == kColumnOnline || column == kColumnMemory;
    bool descending = m_sortDirection == -1;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (numeric) {
            return descending ? a.numberKey > b.numberKey : a.numberKey < b.numberKey;
        }
        return descending ? a.textKey > b.textKey : a.textKey < b.textKey;
    });

    // The rows are rewritten in the new order. The login handles are keyed by
    // context, so they move with their rows; LVN_ITEMCHANGED of the rewrite
    // must not log anybody out, hence the contexts are re-keyed first.
    m_rowContexts.clear();
    for (int r = 0; r < count; ++r) {
        if (rows[static_cast<size_t>(r)].context) {
            m_rowContexts[r] = rows[static_cast<size_t>(r)].context;
        }
    }
    m_sorting = true;
    for (int r = 0; r < count; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        m_listDevices.SetItemText(r, 0, std::to_string(r + 1).c_str());
        for (int c = 1; c < 10; ++c) {
            m_listDevices.SetItemText(r, c, row.cells[static_cast<size_t>(c)].c_str());
        }
        m_listDevices.SetItemState(r, row.state,
                                   LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_sorting = false;
}

void CQelCfgHelperDlg::OnSelectAll() {
    int count = m_listDevices.GetItemCount();
    for (int r = 0; r < count; ++r) {
        m_listDevices.SetCheck(r, m_selectAllChecks ? TRUE : FALSE);
    }
    m_selectAllChecks = !m_selectAllChecks;
}
