#pragma once

// Corvala's main dialog (resource 102): the device list of the station
// network, the device commands of the list, the choice of network adapter,
// of the page a double-click opens and of the user language, and the clock
// that is sent to devices.
//
// Threads: everything runs on the UI thread. camclient's search threads
// reach the dialog only through SearchRecordCallback, which posts heap
// copies of the records (WM_DEVICE_FOUND) to the dialog's window.
//
// The device pages and tool dialogs run modally above this dialog and get
// the devices from it: GetDeviceContexts, GetSelectedDeviceIndex and
// GetLocalNicAddress (see prodtest/README.md).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "camclient/QELSdkTypes.h"
#include "platform/mfc/Mfc.h"
#include "prodtest/CMacDatFile.h"
#include "prodtest/DeviceContext.h"
#include "prodtest/DeviceListFormat.h"
#include "prodtest/PageMode.h"

// Posted by SearchRecordCallback: wParam = a heap copy of one
// QELSDK::QELDEVSEARCHINFOREQ, owned by the receiver; lParam 0.
constexpr UINT WM_DEVICE_FOUND = WM_USER + 0x100;

constexpr UINT_PTR TIMER_SEARCH_COUNTDOWN = 256;
constexpr UINT_PTR TIMER_CLOCK_SYNC = 257;

// Seconds left in the running search.
extern int g_SearchCountdown;

class CQelCfgHelperDlg : public CDialog {
public:
    explicit CQelCfgHelperDlg(CWnd* parent = nullptr);
    ~CQelCfgHelperDlg() override;

    // ---- For the device pages and tool dialogs (UI thread) ----
    // Empties contexts, then appends the context of every row (checkedOnly
    // false) or of every checked row, in list order; the vector shares them.
    void GetDeviceContexts(QCHELPER::DeviceContexts& contexts, bool checkedOnly) const;
    // The first selected row (-1 when none); with amongChecked its position
    // among the checked rows (-1 when it is not checked).
    int GetSelectedDeviceIndex(bool amongChecked) const;
    // The adapter address of the last search.
    CString GetLocalNicAddress() const { return m_localNicAddress; }
    // Logs out every checked row that holds a login handle.
    void LogoutChecked();

    // ---- Search (public for the search callback and the tool dialogs) ----
    void StartSearch();
    // The fSearchDevicesExCallBack of the searches: user is the dialog's
    // window handle. camclient's receiver thread.
    static int SearchRecordCallback(QELSDK::QELDEVSEARCHINFOREQ* record, void* user);

    // The login handle of a row (0 when not logged in).
    int LoginHandleOfRow(int row) const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // ---- Start, captions, combos (CQelCfgHelperDlg.cpp) ----
    void LoadCaptions();
    void FillPageModes();
    void FillLanguages();
    void FillAdapters();
    void LoadAccount();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnNicLabelClicked();
    void OnLanguageChanged();
    void OnTimer(UINT_PTR id);
    void OnClockSyncTick();
    void OnClose();
    void OnDestroy();

    // ---- Device list (CQelCfgHelperDlgSearch.cpp) ----
    void LoadVersionDescriptions();
    void InitColumns();
    void ClearDevices();
    void OnDeviceRecord(const QELSDK::QELDEVSEARCHINFOREQ& record);
    void OnSearchCountdownTick();
    void OpenMacDat();
    void SortByColumn(int column);
    void OnColumnClick(NMHDR* hdr, LRESULT* result);
    void OnSelectAll();

    // ---- Device commands (CQelCfgHelperDlgCommands.cpp) ----
    void OnLogin();
    // Logs row in (an existing login of the row is logged out first); the result text.
    std::string LoginRow(int row, const std::string& address, int port, const std::string& account,
                         const std::string& password);
    void LogoutRow(int row);
    // Runs command(row, handle) on every checked row that holds a login, in
    // list order; the number of such rows.
    int ForEachCheckedLogin(const std::function<void(int, int)>& command);
    // The end of a device command: "请先登录设备！" when no row was logged in,
    // else the "Set" box with lastText when the command was done.
    void ReportDeviceCommand(int counted, bool done, const std::string& lastText);
    void OnSetTime();
    void OnRestoreDefaults();
    void OnBatchIP();
    void OnUpgrade();
    int CountCheckedRows(int* first) const;
    void OnOpenDevicePage(NMHDR* hdr, LRESULT* result);
    void OnOpenWebPage(NMHDR* hdr, LRESULT* result);
    void OnItemChanged(NMHDR* hdr, LRESULT* result);

    CListCtrl m_listDevices;    // 1000
    CComboBox m_comboNic;       // 1001
    CComboBox m_comboPageMode;  // 1119
    CComboBox m_comboLanguage;  // 1007
    CString m_localNicAddress;
    CDateTimeCtrl m_date;   // 1203
    CDateTimeCtrl m_time;   // 1204
    CButton m_checkSyncPC;  // 1205
    CMacDatFile m_macDat;
    std::string m_pendingMacDat;  // lines of the running search not yet written
    // Row index -> the row's context; the keys are always the current rows.
    std::map<int, QCHELPER::DeviceContextPtr> m_rowContexts;
    QCHELPER::CVersionDescriptions m_versions;
    int m_sortDirection = 0;  // 0 ascending, -1 descending
    // Login handles by device context: rows keep theirs when sorted, any
    // number of rows may be logged in.
    std::map<const QCHELPER::QELDEVCONTEXT*, int> m_loginHandles;
    HICON m_hIcon = nullptr;
    unsigned m_nicLabelClicks = 0;
    bool m_selectAllChecks = true;  // the next "select all" checks
    bool m_sorting = false;         // rows are being rewritten by a sort

    DECLARE_MESSAGE_MAP()
};
