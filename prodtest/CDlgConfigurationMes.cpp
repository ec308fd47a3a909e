// The configuration page's MES group: the settings dialog behind 1187, the
// flow of a serial number scanned into 1058 (route check, the identifiers
// compared with the MES's, the station result), write code, print and
// unbind, and the colours of the group's boxes.

#include <regex>

#include "platform/mfc/CFileDialog.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CDlgMes.h"
#include "prodtest/ControlStates.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"
#include "prodtest/office/PrintBarTenderLabel.h"
#include "prodtest/TextConvert.h"

void CDlgConfiguration::OnMesConfig() {
    CDlgMes dialog(this);
    dialog.DoModal();
}

void CDlgConfiguration::OnSerialNumberKillFocus() {
    m_mes.ResetStates();
}

void CDlgConfiguration::ShowMesFailure(const std::string& what) {
    const std::string text = what + QCHELPER::CQelMesSystem::GetLastErrorText();
    MessageBox(text.c_str(), GetLangText("string", "szTip", IDS_TIP).c_str(),
               MB_OK | MB_ICONERROR);
}

bool CDlgConfiguration::CompareMesField(int id, const std::string& fieldName,
                                        const std::string& boxText, std::string* reply) {
    const bool read = m_mes.getProdField(m_mes.GetProductNo(), m_mesUid, fieldName) == 0;
    const std::string value = read ? QCHELPER::CQelMesSystem::GetLastReplyText() : std::string();
    m_mes.SetState(id, read && value == boxText);
    if (reply != nullptr && read) {
        *reply = value;
    }
    return read && value == boxText;
}

void CDlgConfiguration::RunMesUidFlow() {
    m_mes.ResetStates();
    std::string uid = QCHELPER::WideToAnsi(ItemText(IDC_SERIAL_NUMBER));
    if (QCHELPER::IsUidFilterEnabled() && !uid.empty()) {
        static const std::regex kDigits("[1-9]\\d*");
        std::smatch match;
        if (std::regex_search(uid, match, kDigits)) {
            uid = match.str();
            SetDlgItemText(IDC_SERIAL_NUMBER, QCHELPER::AnsiToUtf8(uid).c_str());
        }
    }
    if (uid.empty()) {
        return;
    }
    m_mesUid = uid;
    const std::string uuid = QCHELPER::WideToAnsi(ItemText(IDC_UUID));
    const std::string cmei = QCHELPER::WideToAnsi(ItemText(IDC_CMEI));
    const std::string key = QCHELPER::WideToAnsi(ItemText(IDC_DEVICE_KEY));
    const std::string mac = QCHELPER::WideToAnsi(ItemText(IDC_MAC));
    const QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    if (uuid == uid) {
        if (m_mes.checkRoute(uid, m_mes.GetProductNo(), s.stationNo, true) != 0) {
            ShowMesFailure("checkRoute failed! err:");
            m_mes.SetState(IDC_UUID, false);
        } else {
            m_mes.SetState(IDC_UUID, true);
            std::string mesMac;
            CompareMesField(IDC_MAC, "wanmac", mac, &mesMac);
            CompareMesField(IDC_CMEI, "lanmac", cmei, nullptr);
            CompareMesField(IDC_DEVICE_KEY, "cst1", key, nullptr);
            const bool allPassed = m_mes.AllPassed();
            QCHELPER::MesRouteRecord record;
            record.pcbSeq = uid;
            record.prodNo = s.orderNo;
            record.stationNo = QCHELPER::AnsiToUtf8(s.stationNo);
            record.userNo = s.userNo;
            record.result = allPassed ? "PASS" : "FAIL";
            record.rmk1 = allPassed ? mesMac : std::string();
            if (m_mes.createRoute(record) != 0) {
                ShowMesFailure("createRoute failed! err:");
            } else if (allPassed && QCHELPER::IsMacPostBackEnabled()) {
                if (m_mes.updateField(uid, "wanmac", mesMac) != 0) {
                    ShowMesFailure("updateField failed! err:");
                }
            }
        }
    }
    m_mes.SetGroupState(IDC_SERIAL_NUMBER, IDC_MES_VERDICT);
    m_mes.ShowVerdict(IDC_MES_VERDICT);
    m_mes.RepaintControls();
}

void CDlgConfiguration::SetUpMesGroup() {
    m_mes.SetOwner(this);
    if (QCHELPER::IsMesEnabled()) {
        if (CWnd* serial = GetDlgItem(IDC_SERIAL_NUMBER)) {
            serial->EnableWindow(TRUE);
        }
    }
    m_colourRules.Add(
        {IDC_UUID, IDC_CMEI, IDC_DEVICE_KEY, IDC_SERIAL_NUMBER, IDC_MAC, IDC_MES_VERDICT,
         IDC_MES_STATUS},
        [] { return QCHELPER::IsMesEnabled(); },
        [this](int id) {
            if (id == IDC_MES_VERDICT) {
                return m_mes.GetState(IDC_SERIAL_NUMBER);
            }
            if (id == IDC_MES_STATUS) {
                return static_cast<int>(GetControlState(IDC_MES_STATUS));
            }
            return m_mes.GetState(id);
        });
}

namespace {

// The label template chosen in this run (asked for once).
std::string g_labelTemplatePath;

std::string KeyFailedText() {
    return GetLangText("configuration", "msgSetDevKeyFailed", IDS_SET_KEY_FAILED);
}

}  // namespace

void CDlgConfiguration::ShowMesBox(const std::string& text, UINT icon) {
    MessageBox(text.c_str(), GetLangText("string", "szTip", IDS_TIP).c_str(), MB_OK | icon);
}

void CDlgConfiguration::SetMesStatus(CheckState state, const std::string& text) {
    SetControlState(IDC_MES_STATUS, state, QCHELPER::WideToAnsi(text).c_str());
}

bool CDlgConfiguration::CheckMacDuplicate(const std::string& mac) {
    if (m_mes.getDuplicateValue(m_mes.GetProductNo(), "wanmac", mac) != 0) {
        ShowMesFailure("getDuplicateValue failed! err:");
        return false;
    }
    const std::string holder = QCHELPER::CQelMesSystem::GetLastReplyText();
    if (!holder.empty()) {
        const std::string text = "Mac重复，对应的设备UUID：" + QCHELPER::AnsiToUtf8(holder);
        SetMesStatus(FAIL, text);
        ShowMesBox(text, MB_ICONERROR);
        return false;
    }
    return true;
}

bool CDlgConfiguration::WriteAndCheckKey(const std::string& mesHolds, bool stopOnMismatch) {
    const std::string note = mesHolds.empty() ? std::string() : "\n" + mesHolds;
    if (!WriteDeviceKey()) {
        MessageBox((KeyFailedText() + note).c_str(), "SetDevKey", MB_OK | MB_ICONERROR);
        return false;
    }
    std::string key;
    if (!ReadDeviceKey(key)) {
        MessageBox(
            (GetLangText("configuration", "msgGetDevKeyFailed", IDS_GET_KEY_FAILED) + note).c_str(),
            "GetDevKey", MB_OK | MB_ICONERROR);
        return true;
    }
    if (key != QCHELPER::WideToAnsi(ItemText(IDC_DEVICE_KEY))) {
        MessageBox((KeyFailedText() + ":设备返回操作成功,但实际上并没有生效!" + note).c_str(),
                   "SetDevKey", MB_OK | MB_ICONERROR);
        return !stopOnMismatch;
    }
    return true;
}

void CDlgConfiguration::OnWriteCode() {
    const QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    if (m_mes.GetServiceAddress().empty()) {
        ShowMesBox("MES系统没有配置URL", MB_ICONWARNING);
        return;
    }
    SetMesStatus(CHECKING, "");
    std::string mac = QCHELPER::WideToAnsi(ItemText(IDC_MAC));
    if (!CheckMacDuplicate(mac)) {
        SetMesStatus(FAIL, "MAC信息已被使用!");
        return;
    }
    QCHELPER::MesUnitRecord unit;
    if (m_mes.getSnDetail(1, unit) != 0) {
        SetMesStatus(FAIL, "获取MES系统设备信息失败!");
        ShowMesBox(QCHELPER::CQelMesSystem::GetLastErrorText(), MB_ICONWARNING);
        return;
    }
    if (unit.pcbSeq.empty() || unit.lanmac.empty()) {
        SetMesStatus(FAIL, "MES系统返回部分设备信息为空!");
        ShowMesBox("MES系统返回部分设备信息为空!", MB_ICONWARNING);
        return;
    }
    SetDlgItemText(IDC_UUID, QCHELPER::AnsiToUtf8(unit.pcbSeq).c_str());
    SetDlgItemText(IDC_CMEI, QCHELPER::AnsiToUtf8(unit.lanmac).c_str());
    SetDlgItemText(IDC_DEVICE_KEY, QCHELPER::AnsiToUtf8(unit.cst1).c_str());
    if (!unit.wanmac.empty()) {
        mac = unit.wanmac;
        SetDlgItemText(IDC_MAC, QCHELPER::AnsiToUtf8(mac).c_str());
    }
    // In database mode the row is already the unit's: the boxes say so.
    const std::string holds =
        s.mode == 1 ? "MES: " + QCHELPER::AnsiToUtf8(unit.pcbSeq) + " 已分配给本机" : std::string();
    if (!WriteAndCheckKey(holds, true)) {
        return;
    }
    QCHELPER::CSilentCommands::SendSilent(m_hWnd, IDC_SET_FACTORY);
    if (unit.wanmac.empty() &&
        m_mes.updateProdField(m_mes.GetProductNo(), unit.pcbSeq, "wanmac", mac) != 0) {
        ShowMesFailure("updateProdField failed! err:");
        return;
    }
    if (QCHELPER::IsUidVerifyEnabled() &&
        !VerifyMobile(QCHELPER::AnsiToUtf8(unit.pcbSeq), QCHELPER::AnsiToUtf8(unit.lanmac),
                      QCHELPER::AnsiToUtf8(unit.cst1))) {
        SetMesStatus(FAIL, "移动服务器校验失败!");
        ShowMesBox("移动服务器校验失败!", MB_ICONERROR);
        return;
    }
    if (QCHELPER::GetMesManufacturer() == 2) {
        QCHELPER::MesRouteRecord record;
        record.pcbSeq = unit.pcbSeq;
        record.prodNo = s.orderNo;
        record.stationNo = QCHELPER::AnsiToUtf8(s.stationNo);
        record.userNo = s.userNo;
        record.result = "PASS";
        record.rmk1 = QCHELPER::WideToAnsi(ItemText(IDC_MAC));
        if (m_mes.createRoute(record) != 0) {
            ShowMesFailure("createRoute failed! err:");
        }
    }
    // The print this posts runs without the password; nothing else does.
    QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_PRINT);
}

void CDlgConfiguration::OnPrintLabel() {
    const bool marked = !ConsumeSilentConfirmation();
    if (!marked && !UnlockSettingsAction(this)) {
        return;
    }
    if (g_labelTemplatePath.empty()) {
        CFileDialog choose(TRUE, "*.btw", nullptr, OFN_HIDEREADONLY,
                           "BarTender File(*.btw)|*.btw|All File(*.*)|*.*||", this);
        if (choose.DoModal() == IDOK) {
            g_labelTemplatePath = choose.GetPathName().str();
        }
    }
    if (g_labelTemplatePath.empty()) {
        ShowMesBox("没有配置输出文件", MB_ICONWARNING);
        return;
    }
    if (m_mes.GetServiceAddress().empty()) {
        ShowMesBox("MES系统没有配置URL", MB_ICONWARNING);
        return;
    }
    if (m_mes.getProdField(m_mes.GetProductNo(), QCHELPER::WideToAnsi(ItemText(IDC_UUID)), "seq") !=
        0) {
        ShowMesFailure("打印中止, 原因:获取SN失败, getProdField seq failed! err:");
        return;
    }
    LabelFields fields;
    fields[CString("uid")] = CString(ItemText(IDC_UUID).c_str());
    fields[CString("mac")] = CString(ItemText(IDC_MAC).c_str());
    fields[CString("cmei")] = CString(ItemText(IDC_CMEI).c_str());
    fields[CString("sn")] =
        CString(QCHELPER::AnsiToUtf8(QCHELPER::CQelMesSystem::GetLastReplyText()).c_str());
    SetMesStatus(UNCONFIRMED, "");
    if (PrintBarTenderLabel(CString(g_labelTemplatePath.c_str()), &fields, 1, false)) {
        SetMesStatus(PASS, "");
        ShowMesBox("打印结束", MB_ICONINFORMATION);
    } else {
        SetMesStatus(FAIL, "");
        ShowMesBox(QCHELPER::AnsiToUtf8(GetLabelErrorText()), MB_ICONWARNING);
    }
}

void CDlgConfiguration::OnUnbind() {
    if (!UnlockSettingsAction(this)) {
        return;
    }
    const QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    if (s.serviceAddress.empty()) {
        ShowMesBox("MES系统没有配置URL", MB_ICONWARNING);
        return;
    }
    if (s.userNo.empty()) {
        ShowMesBox("MES系统没有配置操作人员", MB_ICONWARNING);
        return;
    }
    m_mes.ResetStates();
    const std::string uid = QCHELPER::WideToAnsi(ItemText(IDC_SERIAL_NUMBER));
    if (uid.empty()) {
        return;
    }
    m_mesUid = uid;
    const std::string uuid = QCHELPER::WideToAnsi(ItemText(IDC_UUID));
    m_mes.SetState(IDC_UUID, uuid == uid);
    if (uuid == uid) {
        CompareMesField(IDC_CMEI, "lanmac", QCHELPER::WideToAnsi(ItemText(IDC_CMEI)), nullptr);
        CompareMesField(IDC_DEVICE_KEY, "cst1", QCHELPER::WideToAnsi(ItemText(IDC_DEVICE_KEY)),
                        nullptr);
        CompareMesField(IDC_MAC, "wanmac", QCHELPER::WideToAnsi(ItemText(IDC_MAC)), nullptr);
        if (m_mes.AllPassed()) {
            if (m_mes.clearRoute(uid, m_mes.GetProductNo(), QCHELPER::AnsiToUtf8(s.stationNo),
                                 QCHELPER::AnsiToUtf8(s.userNo)) != 0) {
                ShowMesFailure("clearRoute failed! err:");
                m_mes.SetState(IDC_UUID, false);
            } else {
                SetDlgItemText(IDC_DEVICE_KEY, "0000000000");
                if (WriteAndCheckKey("MES: " + QCHELPER::AnsiToUtf8(uid) + " 路由已解绑", false)) {
                    SetDlgItemText(IDC_UUID, "0000000000000000");
                    SetDlgItemText(IDC_CMEI, "000000000000000");
                    QCHELPER::CSilentCommands::SendSilent(m_hWnd, IDC_SET_FACTORY);
                }
            }
        }
    }
    m_mes.SetGroupState(IDC_SERIAL_NUMBER, IDC_MES_VERDICT);
    m_mes.ShowVerdict(IDC_MES_VERDICT);
    m_mes.RepaintControls();
}
