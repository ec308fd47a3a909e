// The configuration page's Wi-Fi test command (1044) and its result
// workbook: "保存结果" (1117) chooses it, the Wi-Fi writer adds a row after
// each measurement by hand, the check writer one at the end of the automatic
// check.

#include "camclient/QELSdkApi.h"
#include "platform/mfc/CFileDialog.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgBandwidth.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"
#include "prodtest/office/IllusionExcelFile.h"

namespace {

constexpr int kLongestAveragedRun = 15;  // seconds; a longer setting averages nothing

std::string BoxText(CWnd& page, int id) {
    CString text;
    page.GetDlgItemText(id, text);
    return text.str();
}

}  // namespace

void CDlgConfiguration::OnWifiTest() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    if (!device) {
        return;
    }
    SetDlgItemText(IDC_WIFI_SIGNAL, "");
    uint32_t duration = 0;
    if (IsDlgButtonChecked(IDC_SAVE_RESULT) == BST_CHECKED) {
        int seconds =
            ReadIniInt("autoCheck", "bandwidthCheckTime", "3", QCHELPER::GetConfigIniPath());
        duration = seconds > kLongestAveragedRun ? 0 : static_cast<uint32_t>(seconds);
    }
    // The page is the dialog's parent: its field 1047 shows the rates and it
    // gets WM_BANDWIDTH_RESULT.
    CDlgBandwidth dialog(this);
    dialog.SetDevice(device);
    dialog.SetAutoMode(m_pageCheckRunning != 0 ? 1 : 0);
    dialog.SetCheckEvent(m_checkEvent);
    dialog.SetDuration(duration);
    dialog.DoModal();
}

void CDlgConfiguration::OnSaveResultClicked() {
    switch (IsDlgButtonChecked(IDC_SAVE_RESULT)) {
        case BST_CHECKED: {
            CFileDialog choose(TRUE, "*.xlsx", nullptr, OFN_HIDEREADONLY,
                               "Excel File(*.xlsx)|*.xlsx|Excel 97-2003 File(*.xls)|*.xls||", this);
            if (choose.DoModal() == IDOK && !choose.GetPathName().IsEmpty()) {
                QCHELPER::SetResultWorkbookPath(choose.GetPathName().str());
            } else {
                CheckDlgButton(IDC_SAVE_RESULT, BST_UNCHECKED);
            }
            break;
        }
        case BST_UNCHECKED:
            QCHELPER::SetResultWorkbookPath("");
            break;
        default:
            break;  // indeterminate: nothing
    }
}

void CDlgConfiguration::RestoreSaveResultCheck() {
    if (!QCHELPER::GetResultWorkbookPath().empty()) {
        CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);
    }
}

void CDlgConfiguration::ResultWorkbookFailed() {
    MessageBox("打开excel文件失败!", "写bandwidth文件", MB_OK | MB_ICONERROR);
    // The click command drops the path: saving stays off until a workbook is chosen again.
    CheckDlgButton(IDC_SAVE_RESULT, BST_UNCHECKED);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RESULT, BN_CLICKED), 0);
}

void CDlgConfiguration::WriteBandwidthResult() {
    std::string path = QCHELPER::GetResultWorkbookPath();
    if (path.empty()) {
        return;
    }
    std::string signal = BoxText(*this, IDC_WIFI_SIGNAL);
    std::string mac = BoxText(*this, IDC_MAC);
    auto limit = static_cast<unsigned>(
        ReadIniInt("autoCheck", "bandwidthLimit", "15", QCHELPER::GetConfigIniPath()));
    bool opened = QCHELPER::WriteResultSheet(path, [&](IllusionExcelFile& sheet) {
        QCHELPER::WriteBandwidthRow(sheet, mac, signal, limit);
    });
    if (!opened) {
        ResultWorkbookFailed();
    }
}

void CDlgConfiguration::WriteCheckResult(const QCHELPER::CheckRowVerdicts& verdicts) {
    std::string path = QCHELPER::GetResultWorkbookPath();
    if (path.empty()) {
        return;
    }
    QCHELPER::CheckRow row;
    row.signal = BoxText(*this, IDC_WIFI_SIGNAL);
    row.mac = BoxText(*this, IDC_MAC);
    row.uid = BoxText(*this, IDC_UUID);
    row.cmei = BoxText(*this, IDC_CMEI);
    row.deviceKey = BoxText(*this, IDC_DEVICE_KEY);
    row.ptz = CheckStateText(verdicts.ptz);
    row.broadcast = CheckStateText(verdicts.broadcast);
    row.listen = CheckStateText(verdicts.listen);
    row.sdCard = CheckStateText(verdicts.sdCard);
    row.versionSoftWare = verdicts.versionSoftWare;
    row.versionHardWare = verdicts.versionHardWare;
    row.versionTester = verdicts.versionTester;
    bool opened = QCHELPER::WriteResultSheet(
        path, [&](IllusionExcelFile& sheet) { QCHELPER::WriteCheckRow(sheet, row); });
    if (!opened) {
        ResultWorkbookFailed();
    }
}
