#pragma once

// The automatic-check settings (dialog 143, "自动化配置"): the operator
// edits AutoCheckSettings and saves them into section autoCheck of the
// configuration ini; after a run the same dialog shows the result of each
// item in its state's colour and may close itself after a countdown.
// Opened modally by the configuration page behind the settings lock. Enter
// and Escape do nothing; it closes through its close box or its countdown.
// UI thread.

#include "platform/mfc/Mfc.h"
#include "prodtest/AutoCheckSettings.h"

// The close countdown's timer.
constexpr UINT_PTR TIMER_AUTO_CLOSE = 220;

class CDlgAutoCheckCfg : public CDialogEx {
public:
    // page: the configuration page (its 1049, 1050 and 1117 are read; it
    // gets WM_RESUME_SCAN when the dialog goes after a run).
    explicit CDlgAutoCheckCfg(CWnd* page = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The six section checks on or off; when on, their fields follow the
    // stored switches of PTZ, audio and versions.
    void EnableSections(bool on);
    // The result labels: shown with their states' names after a run.
    void ShowResults();
    // True when the page's "保存结果" box is checked; the warning otherwise.
    bool CheckSaveResultBox();
    // False (box, focus on the edit) when a PTZ time is above ptzCtrlLimit or negative.
    bool ValidatePtzTimes();
    void EnablePtzEdits(bool on);
    void EnableAudioControls(bool on);
    void EnableVersionEdits(bool on);
    bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

    void OnSave();
    void OnPtzEnable();
    void OnVersionEnable();
    void OnAudioEnable();
    void OnAutomation();
    void OnWifiEnable();
    void OnAutoClose();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnTimer(UINT_PTR id);

    CComboBox m_comboSample;  // 1145
    CFont m_resultFont;       // the result labels, height -13

    DECLARE_MESSAGE_MAP()
};
