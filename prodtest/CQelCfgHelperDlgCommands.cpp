// The main dialog's device commands: login and logout of the checked rows,
// clock and factory-default commands, the device page and web page of a
// row, and the operations the device pages call on the main dialog.

#include <cstdint>
#include <functional>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CDlgBatchIP.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CDlgDebuger.h"
#include "prodtest/CDlgDeviceMonitor.h"
#include "prodtest/CDlgUpgrade.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/CallResult.h"
#include "prodtest/DeviceWebPage.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {
constexpr int kMainDialogPort = 9008;  // the main dialog always logs in here
constexpr int kColumnName = 1;
constexpr int kColumnAddress = 2;
constexpr int kColumnResult = 9;
constexpr int kRestoreAllDefaults = 0xC002;

const char* const kLoginFirst = "请先登录设备！";
const char* const kChangedOk = "修改成功";
}  // namespace

// ---- Operations of the pages -------------------------------------------------------------

void CQelCfgHelperDlg::GetDeviceContexts(QCHELPER::DeviceContexts& contexts,
                                         bool checkedOnly) const {
    contexts.clear();
    int count = m_listDevices.GetItemCount();
    for (int r = 0; r < count; ++r) {
        if (checkedOnly && !m_listDevices.GetCheck(r)) {
            continue;
        }
        auto it = m_rowContexts.find(r);
        if (it != m_rowContexts.end()) {
            contexts.push_back(it->second);
        }
    }
}

int CQelCfgHelperDlg::GetSelectedDeviceIndex(bool amongChecked) const {
    int selected = m_listDevices.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || !amongChecked) {
        return selected;
    }
    if (!m_listDevices.GetCheck(selected)) {
        return -1;
    }
    int position = 0;
    for (int r = 0; r < selected; ++r) {
        if (m_listDevices.GetCheck(r)) {
            ++position;
        }
    }
    return position;
}

int CQelCfgHelperDlg::LoginHandleOfRow(int row) const {
    auto context = m_rowContexts.find(row);
    if (context == m_rowContexts.end()) {
        return 0;
    }
    auto handle = m_loginHandles.find(context->second.get());
    return handle == m_loginHandles.end() ? 0 : handle->second;
}

void CQelCfgHelperDlg::LogoutRow(int row) {
    auto context = m_rowContexts.find(row);
    if (context == m_rowContexts.end()) {
        return;
    }
    auto handle = m_loginHandles.find(context->second.get());
    if (handle != m_loginHandles.end()) {
        QELSDK_Logout(handle->second);  // a failing logout still frees the slot
        m_loginHandles.erase(handle);
    }
}

void CQelCfgHelperDlg::LogoutChecked() {
    int count = m_listDevices.GetSafeHwnd() ? m_listDevices.GetItemCount() : 0;
    for (int r = 0; r < count; ++r) {
        if (m_listDevices.GetCheck(r)) {
            LogoutRow(r);
        }
    }
}

int CQelCfgHelperDlg::CountCheckedRows(int* first) const {
    int checked = 0;
    int count = m_listDevices.GetItemCount();
    for (int r = 0; r < count; ++r) {
        if (m_listDevices.GetCheck(r)) {
            if (checked == 0 && first != nullptr) {
                *first = r;
            }
            ++checked;
        }
    }
    return checked;
}

// ---- Login -------------------------------------------------------------------------------

void CQelCfgHelperDlg::OnLogin() {
    CString account;
    CString password;
    GetDlgItemText(IDC_ACCOUNT, account);
    GetDlgItemText(IDC_PASSWORD, password);
    int count = m_listDevices.GetItemCount();
    for (int r = 0; r < count; ++r) {
        if (!m_listDevices.GetCheck(r)) {
            continue;
        }
        std::string address = m_listDevices.GetItemText(r, kColumnAddress).str();
        if (address.empty()) {
            continue;
        }
        std::string text = LoginRow(r, address, kMainDialogPort, account.str(), password.str());
        m_listDevices.SetItemText(r, kColumnResult, text.c_str());
    }
    m_listDevices.Invalidate();
}

std::string CQelCfgHelperDlg::LoginRow(int row, const std::string& address, int port,
                                       const std::string& account, const std::string& password) {
    // A second login of a row ends the first: its handle would stay open on
    // the device with nobody to end it.
    LogoutRow(row);
    int handle =
        QELSDK_Login(QCHELPER::WideToAnsi(address).c_str(), port,
                     QCHELPER::WideToAnsi(account).c_str(), QCHELPER::WideToAnsi(password).c_str());
    auto context = m_rowContexts.find(row);
    if (handle != 0 && context != m_rowContexts.end()) {
        m_loginHandles[context->second.get()] = handle;
    } else if (handle != 0) {
        QELSDK_Logout(handle);  // a row without a device keeps no login
    }
    return QCHELPER::LoginResultText(handle != 0, handle != 0 ? 0 : QELSDK_GetLastError());
}

// ---- Clock and factory defaults ------------------------------------------------------------

int CQelCfgHelperDlg::ForEachCheckedLogin(const std::function<void(int, int)>& command) {
    int counted = 0;
    int count = m_listDevices.GetItemCount();
    for (int r = 0; r < count; ++r) {
        int handle = m_listDevices.GetCheck(r) ? LoginHandleOfRow(r) : 0;
        if (handle != 0) {
            ++counted;
            command(r, handle);
        }
    }
    return counted;
}

void CQelCfgHelperDlg::ReportDeviceCommand(int counted, bool done, const std::string& lastText) {
    if (counted == 0) {
        MessageBox(kLoginFirst, "DeviceCtrl", MB_OK | MB_ICONINFORMATION);
    } else if (done) {
        MessageBox(lastText.empty() ? kChangedOk : lastText.c_str(), "Set",
                   MB_OK | MB_ICONINFORMATION);
    }
}

void CQelCfgHelperDlg::OnSetTime() {
    SYSTEMTIME date;
    SYSTEMTIME time;
    m_date.GetTime(&date);
    m_time.GetTime(&time);
    QELSDK::qel_TIME record{};
    record.year = date.wYear;
    record.month = date.wMonth;
    record.day = date.wDay;
    record.hour = time.wHour;
    record.minute = time.wMinute;
    record.second = time.wSecond;

    bool lastDone = false;
    std::string lastText;
    int counted = ForEachCheckedLogin([&](int row, int handle) {
        int rc = QELSDK_SetDTime(handle, &record, sizeof record);
        QCHELPER::CallOutcome outcome = QCHELPER::ReadCallResult(QCHELPER::QelCall::SetDTime, rc);
        lastDone = outcome == QCHELPER::CallOutcome::Done;
        if (lastDone) {
            lastText = GetLangText("string", "szSuccessfully", IDS_SUCCESSFULLY);
        } else if (outcome == QCHELPER::CallOutcome::NotSupported) {
            lastText = QCHELPER::UnsupportedText();
        } else {
            lastText = GetLangText("configuration", "msgSetCameraInfoFailed");
        }
        if (!lastText.empty()) {
            m_listDevices.SetItemText(row, kColumnResult, lastText.c_str());
        }
    });
    ReportDeviceCommand(counted, lastDone, lastText);
}

void CQelCfgHelperDlg::OnRestoreDefaults() {
    bool failed = false;  // once one device failed, it and every later row show the failure
    std::string lastText;
    int counted = ForEachCheckedLogin([&](int row, int handle) {
        uint8_t reset[8];
        bool ipc = m_listDevices.GetItemText(row, kColumnName) == "IPC";
        ORLEX::Bytes::storeLE32(reset, ipc ? 8u : 0xFFEEDDCCu);
        ORLEX::Bytes::storeLE32(reset + 4, ipc ? 0x80000000u : 8u);
        int rc = QELSDK_DeviceCtrl(handle, kRestoreAllDefaults, 0, reset, sizeof reset, 0, 0);
        QCHELPER::CallOutcome outcome = QCHELPER::ReadCallResult(QCHELPER::QelCall::DeviceCtrl, rc);
        failed = failed || outcome != QCHELPER::CallOutcome::Done;
        if (outcome == QCHELPER::CallOutcome::NotSupported) {
            lastText = QCHELPER::UnsupportedText();
        } else if (failed) {
            lastText = GetLangTextOr("configuration", "msgResetfailed", "恢复默认参数失败");
        } else {
            lastText = GetLangTextOr("configuration", "msgResetsuccess", "恢复默认参数成功");
        }
        m_listDevices.SetItemText(row, kColumnResult, lastText.c_str());
    });
    ReportDeviceCommand(counted, !failed, lastText);
}

// ---- Pages and tool dialogs ----------------------------------------------------------------

void CQelCfgHelperDlg::OnOpenDevicePage(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    int row = reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem;
    if (row < 0) {
        return;
    }
    m_listDevices.SetCheck(row, TRUE);
    int mode = m_comboPageMode.GetCurSel();
    g_PageMode = mode == DEBUGER ? DEBUGER : mode == DEVICEMONITOR ? DEVICEMONITOR : CONFIGURATION;
    // Each page finds its devices through GetDeviceContexts and
    // GetSelectedDeviceIndex.
    ORLEX_LOG_DEBUG("device page " << static_cast<int>(g_PageMode) << " for row " << row);
    if (g_PageMode == DEBUGER) {
        CDlgDebuger page(this);
        page.DoModal();
    } else if (g_PageMode == DEVICEMONITOR) {
        CDlgDeviceMonitor page(this);
        page.DoModal();
    } else {
        CDlgConfiguration page(this);
        page.DoModal();
    }
}

void CQelCfgHelperDlg::OnOpenWebPage(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    int row = reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem;
    if (row < 0) {
        return;
    }
    std::string address = m_listDevices.GetItemText(row, kColumnAddress).str();
    if (!address.empty()) {
        OpenDeviceWebPage(address);
    }
}

void CQelCfgHelperDlg::OnBatchIP() {
    int first = -1;
    if (CountCheckedRows(&first) == 0) {
        return;
    }
    // DefaultIpFlag 0: the default address is the factory default .108.
    ORLEX_LOG_DEBUG("batch IP change from row " << first);
    CDlgBatchIP dialog(this, 0);
    dialog.DoModal();
}

void CQelCfgHelperDlg::OnUpgrade() {
    // The dialog takes the checked devices from GetDeviceContexts.
    CDlgUpgrade dialog(this);
    dialog.DoModal();
}

void CQelCfgHelperDlg::OnItemChanged(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    if (m_sorting) {
        return;  // a sort rewrites the rows; nothing changed for the devices
    }
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    UINT before = STATEIMAGEINDEX(nm->uOldState);
    UINT after = STATEIMAGEINDEX(nm->uNewState);
    int row = nm->iItem;
    bool selected = (m_listDevices.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (before == 1 && after == 2) {
        if (selected) {
            POSITION pos = m_listDevices.GetFirstSelectedItemPosition();
            while (pos) {
                m_listDevices.SetCheck(m_listDevices.GetNextSelectedItem(pos), TRUE);
            }
        }
    } else if (before == 2 && after == 1) {
        m_listDevices.SetItemText(row, kColumnResult, "");
        LogoutRow(row);
        if (selected) {
            POSITION pos = m_listDevices.GetFirstSelectedItemPosition();
            while (pos) {
                m_listDevices.SetCheck(m_listDevices.GetNextSelectedItem(pos), FALSE);
            }
        }
    }
}
