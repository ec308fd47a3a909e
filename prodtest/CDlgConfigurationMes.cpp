// The configuration page's MES group: the settings dialog behind 1187, the
// flow of a serial number scanned into 1058 (route check, the identifiers
// compared with the MES's, the station result) and the colours of the
// group's boxes.

#include <regex>

#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CDlgMes.h"
#include "prodtest/ControlStates.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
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
