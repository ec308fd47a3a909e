#include "platform/mfc/CWinApp.h"

#include <QApplication>

#include "platform/mfc/WindowSystem_p.h"
#include "platform/win32/WinBase.h"

namespace {
CWinApp* g_app = nullptr;  // the process's one application object
}

int CWinThread::Run() {
    int code = qApp ? QApplication::exec() : 0;
    int exitCode = ExitInstance();
    return exitCode != 0 ? exitCode : code;
}

CWinApp::CWinApp(LPCTSTR appName) {
    std::string path = win32::ModulePath();
    auto slash = path.rfind('/');
    m_exeName = slash == std::string::npos ? path : path.substr(slash + 1);
    m_appName = appName ? appName : m_exeName;
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    if (!g_app) {
        g_app = this;
    }
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIcon(m_hInstance, id);
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const {
    return ::LoadCursor(nullptr, name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const {
    return ::LoadCursor(m_hInstance, MAKEINTRESOURCE(id));
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;
}
BOOL AfxEnableControlContainer() {
    return TRUE;
}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
    return TRUE;
}

namespace mfc {

int RunApplication(int argc, char** argv) {
    QApplication qt(argc, argv);
    InitUiThread();
    int code = 0;
    CWinApp* app = AfxGetApp();
    if (app) {
        code = app->InitInstance() ? app->Run() : app->ExitInstance();
    }
    ShutdownUiThread();
    return code;
}

}  // namespace mfc
