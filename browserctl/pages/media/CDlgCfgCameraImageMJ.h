#pragma once

// The camera-module dialog (dialog 415) that the control's ShowCameraCfgDlg
// runs modally: zoom, OSD, menu, illumination, exposure, shutter, aperture,
// white balance and their gains of command 0x80000259. There is no save
// button: a change goes to the device at once (a check or a list when it
// changes, a slider when its thumb is released or stepped by a key); the
// device copy follows only a write that succeeded, so a refused change is
// sent again with the next one. A new frequency needs a restart: asked, then
// written, then the configuration window closes with code 3.
//
// UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCameraImageMJ : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 415;
    static constexpr uint32_t kCommand = 0x80000259;
    static constexpr int kRecordSize = 92;

    CDlgCfgCameraImageMJ();
    static const pages::PageDescription& PageDescription();

    // ShowCameraCfgDlg: the dialog for login, run modally over parent. Shown only
    // with the right the configuration window needs (ability 40 / 51). Returns 0.
    static int ShowCameraCfgDlg(IPageControl* control, int login, CWnd* parent);

    void InitPage() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* scroll) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The control into the edit copy; the record written when it differs from the device's.
    void LiveWrite(int controlId);
    void OnFrequencyChange();

    bool m_destroying = false;
};
