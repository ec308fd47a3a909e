#include "prodtest/CDlgDebuger.h"

#include "camclient/QELSdkApi.h"
#include "prodtest/CallResultBox.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/LangText.h"
#include "prodtest/NetworkRecord.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

constexpr int kIdentityRead = 2048;
constexpr int kIdentityWrite = 2049;

std::string BoxText(int id, CWnd& page) {
    CString text;
    page.GetDlgItemText(id, text);
    return text.str();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDebuger, CDlgDevicePage)
ON_BN_CLICKED(IDC_SET_NETWORK, &CDlgDebuger::OnSetNetInfo)
ON_BN_CLICKED(IDC_DBG_SET_IDENTITY, &CDlgDebuger::OnSetIdentity)
ON_BN_CLICKED(IDC_DBG_GET_IDENTITY, &CDlgDebuger::OnGetIdentity)
END_MESSAGE_MAP()

CDlgDebuger::CDlgDebuger(CWnd* parent) : CDlgDevicePage(IDD_DEBUGER, parent) {}

void CDlgDebuger::LoadCaptions() {
    LoadPageCaptions({
        {IDC_SET_NETWORK, "btnModify"},
    });
}

void CDlgDebuger::OnSetNetInfo() {
    int rc = QCHELPER::WriteNetworkBoxes(*this, GetSelectedDevice());
    QCHELPER::ShowCallOutcome(
        *this, QCHELPER::ReadCallResult(QCHELPER::QelCall::AdvDeviceConfig, rc), "SetNetInfo",
        GetLangText("configuration", "msgSetNetInfoSuccess", IDS_SET_NET_INFO_SUCCESS),
        GetLangText("configuration", "msgSetNetInfoFailed", IDS_SET_NET_INFO_FAILED));
    MessageBox(GetLangText("configuration", "msgSetNetInfoResult", IDS_SET_NET_INFO_RESULT).c_str(),
               "SetNetInfo", MB_OK | MB_ICONINFORMATION);
}

void CDlgDebuger::OnGetIdentity() {
    if (m_loginHandle == 0) {
        return;
    }
    QCHELPER::DeviceIdentityRecord record{};
    int rc =
        QELSDK_GetDeviceConfig(m_loginHandle, kIdentityRead, 0, &record, sizeof record, nullptr);
    QCHELPER::CallOutcome outcome = QCHELPER::ShowCallOutcome(
        *this, QCHELPER::ReadCallResult(QCHELPER::GetConfigCall(kIdentityRead), rc),
        "getDeviceConfig", "", "getDeviceConfig failed!!!");
    if (outcome != QCHELPER::CallOutcome::Done) {
        return;  // the boxes keep their texts
    }
    SetDlgItemText(IDC_DBG_PRODUCT_ID,
                   QCHELPER::FieldText(record.productId, sizeof record.productId).c_str());
    SetDlgItemText(
        IDC_DBG_REGISTRATION_CODE,
        QCHELPER::FieldText(record.registrationCode, sizeof record.registrationCode).c_str());
    SetDlgItemText(
        IDC_DBG_DEVICE_IDENTIFIER,
        QCHELPER::FieldText(record.deviceIdentifier, sizeof record.deviceIdentifier).c_str());
}

void CDlgDebuger::OnSetIdentity() {
    if (m_loginHandle == 0) {
        return;
    }
    QCHELPER::DeviceIdentityRecord record = QCHELPER::IdentityRecord(
        BoxText(IDC_DBG_PRODUCT_ID, *this), BoxText(IDC_DBG_REGISTRATION_CODE, *this),
        BoxText(IDC_DBG_DEVICE_IDENTIFIER, *this));
    int rc = QELSDK_SetDeviceConfig(m_loginHandle, kIdentityWrite, 0, &record, sizeof record);
    QCHELPER::ShowCallOutcome(
        *this, QCHELPER::ReadCallResult(QCHELPER::SetConfigCall(kIdentityWrite), rc),
        "SetDeviceConfig", "SetDeviceConfig success!!!", "SetDeviceConfig failed!!!");
}
