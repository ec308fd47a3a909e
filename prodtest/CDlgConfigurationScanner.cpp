// The configuration page's scanner chain (what Enter does in the identifier
// boxes), the verification command and its kinds, the MAC workbook's check
// box and button, and the factory-data and network writes over the search
// channel.

#include "camclient/QELSdkApi.h"
#include "platform/mfc/CFileDialog.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CMacWorkbook.h"
#include "prodtest/CScannerChain.h"
#include "prodtest/CallResult.h"
#include "prodtest/LangText.h"
#include "prodtest/NetworkRecord.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

constexpr const char* kExcelFilter = "Excel File(*.xlsx)|*.xlsx|Excel 97-2003 File(*.xls)|*.xls||";

std::string Text(const char* key, unsigned resId) {
    return GetLangTextOrString("configuration", key, resId);
}

}  // namespace

void CDlgConfiguration::FillVersionBox() {
    // A new page starts logged out of both services.
    m_mobileLoggedIn = 0;
    m_neutralLoggedIn = 0;
    m_comboVerifyKind.ResetContent();
    m_comboVerifyKind.AddString(Text("boxVerMobile", IDS_VERIFY_MOBILE).c_str());
    m_comboVerifyKind.AddString(Text("boxVerNeutral", IDS_VERIFY_NEUTRAL).c_str());
    m_comboVerifyKind.SetCurSel(g_VerifyKind);
    if (g_RememberAutoVerify) {
        CheckDlgButton(IDC_AUTO_VERIFY, BST_CHECKED);
        CWnd* box = GetDlgItem(IDC_AUTO_VERIFY);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTO_VERIFY, BN_CLICKED),
                    reinterpret_cast<LPARAM>(box ? box->m_hWnd : nullptr));
    }
}

std::string CDlgConfiguration::ItemText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text.str();
}

void CDlgConfiguration::FocusItem(int id) {
    if (CWnd* item = GetDlgItem(id)) {
        item->SetFocus();
    }
}

void CDlgConfiguration::RunScannerChain(HWND target) {
    CWnd* control = CWnd::FromHandle(target);
    const int id = control && control->GetParent() == this ? control->GetDlgCtrlID() : 0;
    QCHELPER::ScanState state;
    state.autoVerify = IsDlgButtonChecked(IDC_AUTO_VERIFY) == BST_CHECKED;
    state.verifyKind = g_VerifyKind;
    state.uuidEmpty = ItemText(IDC_UUID).empty();
    using QCHELPER::ScanAction;
    switch (QCHELPER::ScannerChainAction(id, state)) {
        case ScanAction::FocusCmei:
            FocusItem(IDC_CMEI);
            break;
        case ScanAction::VerifyFromRecord:
            // A UUID the loaded verification workbook does not hold leaves
            // the boxes as they are.
            if (QCHELPER::Ver3in1Ptr record = FindVer3in1(ItemText(IDC_UUID))) {
                SetDlgItemText(IDC_CMEI,
                               QCHELPER::FieldText(record->cmei, sizeof record->cmei).c_str());
                SetDlgItemText(IDC_DEVICE_KEY,
                               QCHELPER::FieldText(record->key, sizeof record->key).c_str());
                PostMessage(WM_COMMAND, MAKEWPARAM(IDC_VERIFY, BN_CLICKED), 0);
            }
            break;
        case ScanAction::Verify:
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_VERIFY, BN_CLICKED), 0);
            break;
        case ScanAction::FocusSetFactory:
            FocusItem(IDC_SET_FACTORY);
            break;
        case ScanAction::SetFactory:
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_FACTORY, BN_CLICKED), 0);
            FocusItem(IDC_DEVICE_KEY);
            break;
        case ScanAction::FocusSetKey:
            FocusItem(IDC_SET_KEY);
            break;
        case ScanAction::SetKey:
            PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_KEY, BN_CLICKED), 0);
            break;
        case ScanAction::SerialNumber:
            RunMesUidFlow();
            break;
        case ScanAction::None:
            break;
    }
}

void CDlgConfiguration::OnVerify() {
    // "..." on the button while the services are asked.
    const std::string caption = ItemText(IDC_VERIFY);
    SetDlgItemText(IDC_VERIFY, (caption + "...").c_str());
    if (g_VerifyKind == QCHELPER::kVerifyKindMobile) {
        if (VerifyMobile(ItemText(IDC_UUID), ItemText(IDC_CMEI), ItemText(IDC_DEVICE_KEY))) {
            // The key, then the factory data, each without its success box;
            // each mark ends with its own command, whatever that command meets.
            QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_SET_KEY);
            QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_SET_FACTORY);
        }
    } else if (g_VerifyKind == QCHELPER::kVerifyKindNeutral) {
        VerifyNeutral();
    }
    SetDlgItemText(IDC_VERIFY, caption.c_str());
}

void CDlgConfiguration::OnVerifyKindChanged() {
    g_VerifyKind = m_comboVerifyKind.GetCurSel();
    if (IsDlgButtonChecked(IDC_AUTO_VERIFY) != BST_CHECKED ||
        g_VerifyKind != QCHELPER::kVerifyKindMobile) {
        return;
    }
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kExcelFilter, this);
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty()) {
        LoadVerificationWorkbook(dialog.GetPathName().str());
    }
}

void CDlgConfiguration::OnAutoVerifyClicked() {
    const BOOL on = IsDlgButtonChecked(IDC_AUTO_VERIFY) == BST_CHECKED;
    for (int id : {IDC_AUTO_SAVE_MAC, IDC_WRITE_MAC_FILE}) {
        if (CWnd* item = GetDlgItem(id)) {
            item->EnableWindow(on);
        }
    }
}

void CDlgConfiguration::OnAutoSaveMacClicked() {
    const UINT state = IsDlgButtonChecked(IDC_AUTO_SAVE_MAC);
    CWnd* write = GetDlgItem(IDC_WRITE_MAC_FILE);
    if (state == BST_CHECKED) {
        CFileDialog dialog(TRUE, "*.xlsx", nullptr, OFN_HIDEREADONLY, kExcelFilter, this);
        if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty()) {
            g_MacWorkbookPath = dialog.GetPathName().str();
            if (ReopenMacWorkbook(false)) {
                if (write) {
                    write->ShowWindow(SW_SHOW);
                }
                return;
            }
            // No Excel: no workbook is remembered that no row could reach.
            g_MacWorkbookPath.clear();
        }
        CheckDlgButton(IDC_AUTO_SAVE_MAC, BST_UNCHECKED);
    } else if (state == BST_UNCHECKED) {
        if (write) {
            write->ShowWindow(SW_HIDE);
        }
        CloseMacWorkbook(true);
    }
}

void CDlgConfiguration::OnWriteMacFile() {
    if (!g_MacWorkbookPath.empty()) {
        AppendMacRow(g_MacWorkbookPath, ItemText(IDC_MAC), ItemText(IDC_UUID));
    }
}

void CDlgConfiguration::OnSetFactoryInfo() {
    if (!WriteFactoryInfo()) {
        ShowBox(Text("msgSetFactoryInfoFailed", IDS_SET_FACTORY_INFO_FAILED), "SetFactoryInfo",
                MB_ICONERROR);
        return;
    }
    if (ConsumeSilentConfirmation()) {
        ShowBox(Text("msgSetFactoryInfoSuccess", IDS_SET_FACTORY_INFO_SUCCESS), "SetFactoryInfo",
                MB_ICONINFORMATION);
    }
    if (IsDlgButtonChecked(IDC_AUTO_VERIFY) == BST_CHECKED &&
        IsDlgButtonChecked(IDC_AUTO_SAVE_MAC) == BST_CHECKED) {
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_WRITE_MAC_FILE, BN_CLICKED), 0);
    }
    if (ConsumeSilentConfirmation()) {
        ShowBox(Text("msgSetFactoryInfoResult", IDS_SET_FACTORY_INFO_RESULT), "SetFactoryInfo",
                MB_ICONINFORMATION);
    }
}

void CDlgConfiguration::OnSetNetInfo() {
    const int rc = QCHELPER::WriteNetworkBoxes(*this, GetSelectedDevice());
    if (QCHELPER::IsDone(QCHELPER::QelCall::AdvDeviceConfig, rc)) {
        ShowBox(Text("msgSetNetInfoSuccess", IDS_SET_NET_INFO_SUCCESS), "SetNetInfo",
                MB_ICONINFORMATION);
    } else {
        ShowBox(Text("msgSetNetInfoFailed", IDS_SET_NET_INFO_FAILED), "SetNetInfo", MB_ICONERROR);
    }
    ShowBox(Text("msgSetNetInfoResult", IDS_SET_NET_INFO_RESULT), "SetNetInfo", MB_ICONINFORMATION);
}
