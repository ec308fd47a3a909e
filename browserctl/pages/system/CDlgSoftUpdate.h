#pragma once

// The firmware upgrade dialog (dialog 261), run modally by the control: with a
// file handed in (the path-given flag) it starts at once and shows Stop and the
// status texts; otherwise the user chooses a file and presses Start. Every file
// is checked (kind, size, first bytes) and the upgrade confirmed (text 172)
// before anything is sent. Progress arrives as WM_USER+7 posted by the
// library's callback: sending and writing each 0..100 %. The end fires
// CloseIE(4) and ends the dialog with OK; a failure, a refused start or 30
// ticks without a report end it with Cancel. Destroying the window stops the
// upgrade. Look: the background in the band colour, edits and statics grey,
// the status texts red; with a file handed in, grey below the top 20 pixels,
// Start and Stop as grey kit buttons, and a press on the background moves the
// window. Threads: the callback only posts; everything else on the UI thread.

#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/system/UpgradeRun.h"
#include "browserctl/pages/system/WindowDrag.h"
#include "platform/mfc/CButtonST.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgSoftUpdate : public CDialog {
public:
    static constexpr UINT IDD = 261;
    static constexpr UINT WM_UPGRADE_REPORT = upgradefile::kReportMessage;
    static constexpr UINT_PTR kStallTimer = 1;
    static constexpr int kStallTicks = upgradefile::kStallTicks;
    static constexpr int kBandHeight = 20;

    explicit CDlgSoftUpdate(CWnd* parent = nullptr);

    // ---- Handed in before DoModal ----
    void SetLogin(int login) { m_login = login; }
    void SetControl(IPageControl* control) { m_control = control; }
    // A file chosen by the script: the dialog starts with it at once.
    void SetPath(const std::string& path) {
        m_path = path;
        m_pathGiven = 1;
    }

    // A further test every file must pass before it is sent (the control's
    // magic-byte check); none by default.
    void SetFileCheck(bool (*check)(const std::string& path)) { m_fileCheck = check; }

    bool Running() const { return m_run.running != 0; }
    bool Writing() const { return m_run.writing != 0; }

    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing
    void OnCancel() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static void ProgressCallback(int32_t handle, int32_t login, int32_t total, int32_t count,
                                 void* user);
    CString Text(int id) const;
    void OnChoose();
    void OnStart();
    // The Stop steps: true when the dialog ended.
    bool OnStop();
    void OnReport(int phase, int value);
    void OnStallTick();
    // Stops the upgrade, enables Start and clears the state.
    void EndUpgrade();
    void SetPosition(int percent);
    void ShowPercent(int percent);

    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint at);
    void OnMouseMove(UINT flags, CPoint at);
    void OnLButtonUp(UINT flags, CPoint at);

    int m_login = 0;
    IPageControl* m_control = nullptr;  // borrowed
    std::string m_path;
    upgradefile::UpgradeRun m_run;
    int m_pathGiven = 0;
    CBrush m_band;
    CBrush m_grey;
    CButtonST m_start;
    CButtonST m_stop;
    CWindowDrag m_drag;
    bool (*m_fileCheck)(const std::string& path) = nullptr;

    DECLARE_MESSAGE_MAP()
};
