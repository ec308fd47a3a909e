#pragma once

// The firmware upgrade page (dialog 330, page 27 "strShengji"): a ".ufg" or
// ".bmz" file is checked (kind, size, first bytes), confirmed, and handed to
// the device engine; the library's progress callback posts WM_USER+7 to the
// page, which shows sending as 0..50 % and the device's writing as 50..100 %,
// ends with CloseIE(4) or, on a failure or 30 ticks without a report,
// CloseIE(10). The tree is locked meanwhile.
// Threads: the callback runs on the library's thread and only posts; a post
// after the window has gone is dropped. Everything else on the UI thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/system/UpgradeRun.h"

class KQ410_API CDlgUpgrade : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 330;
    static constexpr int kPageId = 27;
    static constexpr UINT WM_UPGRADE_REPORT = upgradefile::kReportMessage;
    static constexpr UINT_PTR kStallTimer = 1;
    static constexpr int kStallTicks = upgradefile::kStallTicks;

    CDlgUpgrade();
    static const pages::PageDescription& PageDescription();

    int Refresh() override { return 1; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool Running() const { return m_run.running != 0; }

protected:
    void OnOpening() override;

private:
    static void ProgressCallback(int32_t handle, int32_t login, int32_t total, int32_t count,
                                 void* user);
    void OnChoose();
    void OnUpgrade();
    void OnReport(int phase, int value);
    void OnStallTick();
    // Stops the upgrade and returns to idle (the button enabled again).
    void EndUpgrade();
    void Box(int textId);
    void TellWindow(UINT message);
    void SetPosition(int percent);

    upgradefile::UpgradeRun m_run;
};
