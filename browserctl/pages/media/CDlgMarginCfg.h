#pragma once

// The picture margin page (dialog 3007, page 43): the top, bottom, left and
// right margin of the picture, 0..100 each, as sliders with number edits
// over command 46; the record's hidden rows (brightness, contrast,
// de-jitter) go back as read.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgMarginCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3007;
    static constexpr int kPageId = 43;
    static constexpr uint32_t kCmdMargin = 46;
    static constexpr size_t kMarginSize = 32;
    static constexpr int kRows = 7;
    static constexpr int kEditLimit = 3;
    // Row r: the value at offset 4 + 4r, its slider and its edit.
    static constexpr int kSliders[kRows] = {826, 824, 827, 825, 831, 832, 833};
    static constexpr int kEdits[kRows] = {862, 860, 863, 861, 307, 308, 512};

    CDlgMarginCfg();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;

private:
    void OnEditChange(int row);
    void OnEditKillFocus(int row);
    void OnHScroll(HWND slider);
};
