// A dialog program on the layer's own main: its application object runs a
// modal dialog that a timer ends, and the exit code reports the result.

#include <cstdio>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"

// Its dialog comes from sample_app.rc, built in by mfc_add_resources.

class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(500) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 10);
        return TRUE;
    }
    void OnTimer(UINT_PTR) {
        KillTimer(1);
        EndDialog(42);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        CSampleDlg dlg;
        m_pMainWnd = &dlg;
        m_result = dlg.DoModal();
        m_pMainWnd = nullptr;
        std::printf("result %d app %s\n", static_cast<int>(m_result), m_pszAppName);
        return FALSE;
    }
    int ExitInstance() override { return m_result == 42 ? 7 : 1; }

private:
    INT_PTR m_result = 0;
};

static CSampleApp theApp;
