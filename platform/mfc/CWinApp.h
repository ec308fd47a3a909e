#pragma once

// The application object. A program defines one static CWinApp-derived
// object; the layer's main (library mfcmain) creates the Qt application,
// makes the main thread the UI thread, runs InitInstance and, when that
// returns TRUE, Run; the process ends with ExitInstance's code. UI thread only.

#include <string>

#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CWnd.h"

class MFC_API CWinThread : public CCmdTarget {
public:
    // The main window: its end ends Run; boxes without an owner use it.
    CWnd* m_pMainWnd = nullptr;
    // Start-up; FALSE ends the program at once (after ExitInstance).
    virtual BOOL InitInstance() { return FALSE; }
    // Clean-up; the returned value is the exit code.
    virtual int ExitInstance() { return 0; }
    // The message loop until PostQuitMessage; returns ExitInstance().
    virtual int Run();
};

class MFC_API CWinApp : public CWinThread {
public:
    // Registers this object as the application (one per process).
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    const char* m_pszAppName = nullptr;  // the application's name (boxes' caption)
    const char* m_pszExeName = nullptr;  // the executable's name without path
    HINSTANCE m_hInstance = nullptr;

    // The icon handle of icon resource id.
    HICON LoadIcon(UINT id) const;
    // A system cursor (IDC_ARROW, IDC_SIZEALL, ...) and a cursor resource.
    HCURSOR LoadStandardCursor(LPCTSTR name) const;
    HCURSOR LoadCursor(UINT id) const;
    void SetRegistryKey(LPCTSTR) {}
    BOOL Enable3dControls() { return TRUE; }

private:
    std::string m_appName;
    std::string m_exeName;
};

MFC_API CWinApp* AfxGetApp();
// The application's main window (null when none).
MFC_API CWnd* AfxGetMainWnd();
MFC_API HINSTANCE AfxGetInstanceHandle();
// A window class for plain windows with these class styles (CS_DBLCLKS...),
// cursor, background brush and icon; its name for CWnd::CreateEx. The same
// arguments give the same class.
MFC_API LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                    HBRUSH background = nullptr, HICON icon = nullptr);
MFC_API BOOL AfxEnableControlContainer();

// Common-control initialisation of the programs (nothing to do here).
struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    DWORD dwICC = 0;
};
constexpr DWORD ICC_WIN95_CLASSES = 0xFF;
MFC_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

namespace mfc {
// The body of the layer's main: creates the Qt application (headless when
// QT_QPA_PLATFORM says so), runs the application object, returns the exit code.
MFC_API int RunApplication(int argc, char** argv);
}  // namespace mfc
