#include "prodtest/CDlgBatchIP.h"

#include <cstdint>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/CallResult.h"
#include "prodtest/LangFormat.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/ToolDeviceList.h"
#include "prodtest/ToolResource.h"

namespace {

constexpr int kNetworkParameters = 1027;  // search-channel command of the change
constexpr int kChangeTimeoutMs = 2000;
constexpr int kColumnResult = 9;

std::string NotModifiedText() {
    return GetLangText("batchip", "txtNotModified", IDS_NOT_MODIFIED);
}

QCHELPER::Octets OctetsOf(DWORD address) {
    return {static_cast<uint8_t>(FIRST_IPADDRESS(address)),
            static_cast<uint8_t>(SECOND_IPADDRESS(address)),
            static_cast<uint8_t>(THIRD_IPADDRESS(address)),
            static_cast<uint8_t>(FOURTH_IPADDRESS(address))};
}

DWORD AddressOf(const QCHELPER::Octets& o) {
    return MAKEIPADDRESS(o[0], o[1], o[2], o[3]);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgBatchIP, CDialog)
ON_BN_CLICKED(IDC_MODIFY, &CDlgBatchIP::OnModify)
ON_BN_CLICKED(IDC_DEFAULT_IP_BUTTON, &CDlgBatchIP::OnDefaultIP)
END_MESSAGE_MAP()

CDlgBatchIP::CDlgBatchIP(CWnd* parent, int defaultIpFlag)
    : CDialog(IDD_BATCHIP, parent), m_defaultIpFlag(defaultIpFlag) {}

BOOL CDlgBatchIP::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listDevices.SubclassDlgItem(IDC_TOOL_DEVICE_LIST, this);
    m_startIp.SubclassDlgItem(IDC_START_IP, this);
    m_defaultIp.SubclassDlgItem(IDC_DEFAULT_IP, this);
    // The window title and these controls take their texts from section batchip.
    LoadLangCaptions(*this, "batchip",
                     {
                         {IDC_BATCH_TIP, "txtBatchTip"},
                         {IDC_START_IP_LABEL, "txtStartIPAddress"},
                         {IDC_DEFAULT_IP_LABEL, "txtDefaultIPAddr"},
                         {IDC_MODIFY, "btnBatchIP"},
                         {IDC_DEFAULT_IP_BUTTON, "btnDefaultIP"},
                     });
    InitColumns();
    InitAddresses();
    FillDeviceList();
    m_batchIpChanged = 0;
    return TRUE;
}

void CDlgBatchIP::InitColumns() {
    // Column 8's heading is [main] Column8; that key names the main list's
    // free-memory column, so a language file's own [batchip] Column8 comes first.
    std::string hardware = GetLangTextOr("batchip", "Column8", "");
    QCHELPER::InitToolDeviceColumns(
        m_listDevices,
        {{hardware.empty() ? "main" : "batchip", "Column8", "硬件版本", 140, LVCFMT_CENTER},
         {"upgrade", "Column9", "状态", 90, LVCFMT_CENTER}});
}

void CDlgBatchIP::InitAddresses() {
    m_defaultIp.SetAddress(AddressOf(QCHELPER::DefaultAddress(m_defaultIpFlag)));
    std::string adapter;
    if (CQelCfgHelperDlg* main = QCHELPER::FindMainDialog(*this)) {
        adapter = main->GetLocalNicAddress().str();
    }
    m_startIp.SetAddress(AddressOf(QCHELPER::StartAddressFromAdapter(adapter)));
}

void CDlgBatchIP::FillDeviceList() {
    m_devices = QCHELPER::CheckedDevices(*this);
    std::string notModified = NotModifiedText();
    QCHELPER::FillToolDeviceList(m_listDevices, m_devices, [&](const QCHELPER::QELDEVCONTEXT& c) {
        return std::vector<std::string>{QCHELPER::DeviceHardwareVersion(c.record), notModified};
    });
}

BOOL CDlgBatchIP::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgBatchIP::DestroyWindow() {
    if (m_batchIpChanged != 0) {
        // The main list still shows the old addresses: it searches again
        // once this dialog is gone.
        if (CWnd* parent = GetParent()) {
            parent->PostMessage(WM_COMMAND, IDC_SEARCH, 0);
        }
        m_batchIpChanged = 0;
    }
    return CDialog::DestroyWindow();
}

bool CDlgBatchIP::ReadCheckedAddress(int controlId, QCHELPER::Octets* address) {
    DWORD value = 0;
    static_cast<CIPAddressCtrl*>(GetDlgItem(controlId))->GetAddress(value);
    *address = OctetsOf(value);
    if (QCHELPER::IsValidBatchAddress(*address)) {
        return true;
    }
    MessageBox(GetLangText("batchip", "txtBatchTip", IDS_BATCH_TIP).c_str(),
               GetLangText("string", "szTip", IDS_TIP).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

void CDlgBatchIP::ChangeRow(int row, const QCHELPER::Octets& address,
                            const QCHELPER::Octets& gateway) {
    const QCHELPER::QELDEVCONTEXT& context = *m_devices[static_cast<size_t>(row)];
    QELSDK::QELDEVPAYLOAD record =
        QCHELPER::MakeChangeRecord(context.record.payload, address, gateway);
    const uint16_t ids[2] = {context.record.id0, context.record.id1};
    int rc = QELSDK_AdvDeviceConfig(ids, kNetworkParameters, &record, sizeof record, nullptr, 0,
                                    kChangeTimeoutMs);
    ORLEX_LOG_INFO("address change of row " << row + 1 << " to " << QCHELPER::DottedText(address)
                                            << ": " << rc);
    std::string text;
    switch (QCHELPER::ReadCallResult(QCHELPER::QelCall::AdvDeviceConfig, rc)) {
        case QCHELPER::CallOutcome::Done:
            text = GetLangText("string", "szSuccessfully", IDS_SUCCESSFULLY);
            break;
        case QCHELPER::CallOutcome::NotSupported:
            text = QCHELPER::UnsupportedText();
            break;
        case QCHELPER::CallOutcome::Failed:
            text = GetLangText("string", "szFailed", IDS_FAILED);
            break;
    }
    m_listDevices.SetItemText(row, kColumnResult, text.c_str());
    m_batchIpChanged = 1;
}

void CDlgBatchIP::OnModify() {
    QCHELPER::Octets start;
    if (!ReadCheckedAddress(IDC_START_IP, &start)) {
        return;
    }
    // An 8-bit counter would go on to .255 and then .0, .1 (the gateway) of
    // the same network: such a run is refused before anything is sent.
    std::string last;
    if (!QCHELPER::RunStaysInNetwork(start, m_devices.size(), &last)) {
        std::string text = FillLangText(
            GetLangTextOr(
                "batchip", "msgRunPastRange",
                "%d 台设备从起始IP连续分配，最后一台将是 %s，超出 .254，请选择较小的起始IP。"),
            {std::to_string(m_devices.size()), last});
        MessageBox(text.c_str(), GetLangText("string", "szTip", IDS_TIP).c_str(),
                   MB_OK | MB_ICONERROR);
        return;
    }
    ChangeAll(start, true);
}

void CDlgBatchIP::OnDefaultIP() {
    QCHELPER::Octets address;
    if (!ReadCheckedAddress(IDC_DEFAULT_IP, &address)) {
        return;
    }
    ChangeAll(address, false);
}

void CDlgBatchIP::ChangeAll(QCHELPER::Octets address, bool consecutive) {
    QCHELPER::Octets gateway = QCHELPER::GatewayOf(address);
    std::string notModified = NotModifiedText();
    for (int row = 0; row < static_cast<int>(m_devices.size()); ++row) {
        m_listDevices.SetItemText(row, kColumnResult, notModified.c_str());
        ChangeRow(row, address, gateway);
        if (consecutive) {
            ++address[3];  // a failed device still uses up its address
        }
    }
    m_listDevices.Invalidate();
}
