// A dialog program on the layer's own main: its application object runs a
// modal dialog that a timer ends, and the exit code reports the result; it
// then reports the colour of its built-in icon.

#include <cstdio>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/tests/windows/sample_app.h"

// Its dialog and icon come from sample_app.rc, built in by mfc_add_resources.

class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(IDD_SAMPLE) {}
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
        // The icon's centre, drawn on white.
        CBitmap bitmap;
        CDC dc;
        bitmap.CreateCompatibleBitmap(nullptr, 16, 16);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        if (dc.DrawIcon(0, 0, LoadIcon(IDI_SAMPLE))) {
            COLORREF c = dc.GetPixel(8, 8);
            std::printf("icon %d %d %d\n", GetRValue(c), GetGValue(c), GetBValue(c));
        } else {
            std::printf("icon missing\n");
        }
        return FALSE;
    }
    int ExitInstance() override { return m_result == 42 ? 7 : 1; }

private:
    INT_PTR m_result = 0;
};

static CSampleApp theApp;
