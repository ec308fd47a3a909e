#include "prodtest/CQelCfgHelperApp.h"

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
