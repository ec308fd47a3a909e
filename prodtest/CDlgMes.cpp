#include "prodtest/CDlgMes.h"

#include "prodtest/CConfigIni.h"
#include "prodtest/CQelMesSystem.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

using QCHELPER::CConfigIni;

namespace {

constexpr const char* kSection = "configuration";
constexpr WPARAM kMaskCharacter = 9679;  // U+25CF "●"

// Clicks on the code label in this run (never reset).
int g_codeLabelClicks = 0;

std::string ReadAnsi(const char* key) {
    return QCHELPER::Utf8ToAnsi(CConfigIni::Instance()->ReadString(kSection, key, ""));
}

std::string BoxAnsi(CWnd& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return QCHELPER::WideToAnsi(text.str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMes, CDialogEx)
ON_BN_CLICKED(IDC_MES_SAVE, &CDlgMes::SaveSettings)
ON_BN_CLICKED(IDC_MES_USE_DATABASE, &CDlgMes::OnUseDatabase)
ON_BN_CLICKED(IDC_MES_TEST, &CDlgMes::OnTest)
ON_BN_CLICKED(IDC_MES_UID_VERIFY, &CDlgMes::OnUidVerify)
ON_BN_CLICKED(IDC_MES_MAC_POSTBACK, &CDlgMes::OnMacPostBack)
ON_BN_CLICKED(IDC_MES_UID_REGEX, &CDlgMes::OnUidRegex)
ON_STN_CLICKED(IDC_MES_CODE_LABEL, &CDlgMes::OnCodeLabelClicked)
END_MESSAGE_MAP()

CDlgMes::CDlgMes(CWnd* page) : CDialogEx(IDD_MES, nullptr), m_page(page) {}

BOOL CDlgMes::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (m_page != nullptr) {
        CWnd* serial = m_page->GetDlgItem(IDC_SERIAL_NUMBER);
        if (serial != nullptr && !serial->IsWindowEnabled()) {
            serial->EnableWindow(TRUE);
        }
    }
    QCHELPER::GetMesSettings().mesEnabled = true;
    LoadSettings();
    return TRUE;
}

void CDlgMes::LoadSettings() {
    QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    CConfigIni& ini = *CConfigIni::Instance();
    s.serviceAddress = ReadAnsi("mesUrl");
    s.orderNo = ReadAnsi("mesProdNo");
    s.stationNo = ReadAnsi("mesStationNo");
    s.userNo = ReadAnsi("mesUserNo");
    const std::string company = ReadAnsi("mesCompanyNo");
    if (!company.empty()) {
        s.companyNo = company;
    }
    s.dbSource = ReadAnsi("dbUrl");
    s.dbName = ReadAnsi("dbDatabase");
    s.dbAccount = ReadAnsi("dbUid");
    s.dbPassword = QCHELPER::Utf8ToAnsi(
        QCHELPER::CSecretsStore::Instance()->Get(kSection, "dbPwd", ""));
    s.dbTable = ReadAnsi("dbTable");
    s.webTimeoutMs = ini.ReadInt(kSection, "mesTimeoutMs", 5000);
    s.loginTimeoutSeconds = ini.ReadInt(kSection, "dbLoginTimeout", 60);
    s.testLoginTimeoutSeconds = ini.ReadInt(kSection, "dbTestLoginTimeout", 10);
    s.uidVerify = ini.ReadInt(kSection, "UidVerify", 0) > 0;
    s.macPostBack = ini.ReadInt(kSection, "MacPostBack", 0) >= 1;
    s.uidRegex = ini.ReadInt(kSection, "UidRegex", 0) >= 1;
    CheckDlgButton(IDC_MES_UID_VERIFY, s.uidVerify ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MES_MAC_POSTBACK, s.macPostBack ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MES_UID_REGEX, s.uidRegex ? BST_CHECKED : BST_UNCHECKED);
    s.mode = ini.ReadInt(kSection, "mesType", 0) != 0 ? 1 : 0;
    CheckDlgButton(IDC_MES_USE_DATABASE, s.mode == 1 ? BST_CHECKED : BST_UNCHECKED);
    ShowMode(s.mode);
    QCHELPER::SetMesManufacturer(ini.ReadInt(kSection, "mesManufacturers", 0));
}

void CDlgMes::ShowMode(int mode) {
    const QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    const bool database = mode == 1;
    const auto put = [this](int id, const std::string& ansi) {
        SetDlgItemText(id, QCHELPER::AnsiToUtf8(ansi).c_str());
    };
    if (database) {
        put(IDC_MES_URL, s.dbSource);
        put(IDC_MES_PRODNO, s.dbName);
        put(IDC_MES_STATIONNO, s.dbAccount);
        put(IDC_MES_USERNO, s.dbPassword);
        put(IDC_MES_DBTABLE, s.dbTable);
    } else {
        put(IDC_MES_URL, s.serviceAddress);
        put(IDC_MES_PRODNO, s.orderNo);
        put(IDC_MES_STATIONNO, s.stationNo);
        put(IDC_MES_USERNO, s.userNo);
    }
    // the password is masked while the box holds it
    if (CWnd* box = GetDlgItem(IDC_MES_USERNO)) {
        box->SendMessage(EM_SETPASSWORDCHAR, database ? kMaskCharacter : 0);
        box->Invalidate();
    }
    for (int id : {IDC_MES_TEST, IDC_MES_TXT_DBURL, IDC_MES_TXT_DBNAME, IDC_MES_TXT_DBUID,
                   IDC_MES_TXT_DBPWD, IDC_MES_TXT_DBTABLE, IDC_MES_DBTABLE}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(database ? SW_SHOW : SW_HIDE);
        }
    }
    for (int id : {IDC_MES_TXT_URL, IDC_MES_TXT_PRODNO, IDC_MES_TXT_STATIONNO,
                   IDC_MES_TXT_USERNO}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(database ? SW_HIDE : SW_SHOW);
        }
    }
}

void CDlgMes::OnUseDatabase() {
    ShowMode(IsDlgButtonChecked(IDC_MES_USE_DATABASE) == BST_CHECKED ? 1 : 0);
}

void CDlgMes::OnUidVerify() {
    QCHELPER::GetMesSettings().uidVerify = IsDlgButtonChecked(IDC_MES_UID_VERIFY) == BST_CHECKED;
}

void CDlgMes::OnMacPostBack() {
    QCHELPER::GetMesSettings().macPostBack =
        IsDlgButtonChecked(IDC_MES_MAC_POSTBACK) == BST_CHECKED;
}

void CDlgMes::OnUidRegex() {
    QCHELPER::GetMesSettings().uidRegex = IsDlgButtonChecked(IDC_MES_UID_REGEX) == BST_CHECKED;
}

void CDlgMes::SaveSettings() {
    QCHELPER::MesSettings& s = QCHELPER::GetMesSettings();
    CConfigIni& ini = *CConfigIni::Instance();
    const std::string url = BoxAnsi(*this, IDC_MES_URL);
    const std::string second = BoxAnsi(*this, IDC_MES_PRODNO);
    const std::string third = BoxAnsi(*this, IDC_MES_STATIONNO);
    const std::string fourth = BoxAnsi(*this, IDC_MES_USERNO);
    const std::string table = BoxAnsi(*this, IDC_MES_DBTABLE);
    s.uidVerify = IsDlgButtonChecked(IDC_MES_UID_VERIFY) == BST_CHECKED;
    ini.WriteInt(kSection, "UidVerify", s.uidVerify ? 1 : 0);
    s.macPostBack = IsDlgButtonChecked(IDC_MES_MAC_POSTBACK) == BST_CHECKED;
    ini.WriteInt(kSection, "MacPostBack", s.macPostBack ? 1 : 0);
    s.uidRegex = IsDlgButtonChecked(IDC_MES_UID_REGEX) == BST_CHECKED;
    ini.WriteInt(kSection, "UidRegex", s.uidRegex ? 1 : 0);
    s.mode = IsDlgButtonChecked(IDC_MES_USE_DATABASE) == BST_CHECKED ? 1 : 0;
    ini.WriteInt(kSection, "mesType", s.mode);
    const auto write = [&ini](const char* key, const std::string& ansi) {
        ini.WriteString(kSection, key, QCHELPER::AnsiToUtf8(ansi));
    };
    if (s.mode == 0) {
        write("mesUrl", url);
        write("mesProdNo", second);
        write("mesStationNo", third);
        write("mesUserNo", fourth);
        s.serviceAddress = url;
        s.orderNo = second;
        s.stationNo = third;
        s.userNo = fourth;
        MessageBox("Save", "MesSystem", MB_OK);
        return;
    }
    write("dbUrl", url);
    write("dbDatabase", second);
    write("dbUid", third);
    write("dbTable", table);
    QCHELPER::CSecretsStore& secrets = *QCHELPER::CSecretsStore::Instance();
    secrets.Set(kSection, "dbPwd", QCHELPER::AnsiToUtf8(fourth));
    const bool saved = secrets.Save();
    s.dbSource = url;
    s.dbName = second;
    s.dbAccount = third;
    s.dbPassword = fourth;
    s.dbTable = table;
    if (!saved) {
        MessageBox("数据库密码保存失败", "DbSystem", MB_OK | MB_ICONERROR);
        return;
    }
    MessageBox("Save", "DbSystem", MB_OK);
}

void CDlgMes::OnTest() {
    if (IsDlgButtonChecked(IDC_MES_USE_DATABASE) != BST_CHECKED) {
        return;
    }
    const bool ok = QCHELPER::TestDbConnection(
        BoxAnsi(*this, IDC_MES_URL), BoxAnsi(*this, IDC_MES_PRODNO),
        BoxAnsi(*this, IDC_MES_STATIONNO), BoxAnsi(*this, IDC_MES_USERNO),
        BoxAnsi(*this, IDC_MES_DBTABLE));
    const std::string caption = GetLangText("string", "szTip", IDS_TIP);
    if (ok) {
        MessageBox("成功!", caption.c_str(), MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBox("失败", caption.c_str(), MB_OK | MB_ICONERROR);
    }
}

void CDlgMes::OnCodeLabelClicked() {
    if (g_codeLabelClicks++ > 10) {
        SetDlgItemText(IDC_MES_CODE_LABEL, QCHELPER::GetMesManufacturerCode().c_str());
    }
}
