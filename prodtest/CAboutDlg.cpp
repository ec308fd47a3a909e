#include "prodtest/CAboutDlg.h"

#include <string>

#include "camclient/QELSdkApi.h"
#include "prodtest/Resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::string text = std::string("Corvala build ") + __DATE__ + " " + __TIME__ + "\ncamclient " +
                       QELSDK_Version();
    SetDlgItemText(IDC_ABOUT_VERSION, text.c_str());
    return TRUE;
}
