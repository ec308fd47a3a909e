#include "prodtest/CQelCfgHelperApp.h"

#include "camclient/QELSdkApi.h"
#include "prodtest/CQelCfgHelperDlg.h"

CQelCfgHelperApp::CQelCfgHelperApp() : CWinApp("corvala") {}

BOOL CQelCfgHelperApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    CQelCfgHelperDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CQelCfgHelperApp::ExitInstance() {
    // An exit with camclient's threads still running could abort in the
    // static destructors; ending the library first makes the end clean.
    QELSDK_Destroy();
    return CWinApp::ExitInstance();
}
