#pragma once

// The capture-volume dialog (dialog 344): one or two capture volumes of a
// stream, held in bytes +8 and +9 of its 12-byte extension. The encoding page
// runs it modally on a copy of the extension and takes it back on IDOK.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CdlgAudioValue : public CDialog {
public:
    static constexpr UINT IDD = 344;
    static constexpr int kLeftSlider = 924;
    static constexpr int kRightSlider = 925;
    static constexpr int kLeftLabel = 926;
    static constexpr int kRightLabel = 927;
    static constexpr int kLeftTitle = 920;
    static constexpr int kRightTitle = 921;

    explicit CdlgAudioValue(CWnd* parent = nullptr);

    // Set by the caller; m_extension comes back changed after IDOK.
    uint8_t m_extension[12] = {};
    IPageControl* m_control = nullptr;
    int m_mode = 1;  // 1: one volume, 2: left and right (byte 5 of ability 61)

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowLabels();
};
