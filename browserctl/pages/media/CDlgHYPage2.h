#pragma once

// The on-screen display page of the sensor set dialog (dialog 410): the
// corner the value is shown in, and one check box per video channel of the
// login (made at run time, eight a row below static 1068) for the set's
// channel mask. UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/media/CEnvSetTabPage.h"
#include "platform/mfc/CButton.h"

class KQ410_API CDlgHYPage2 : public CEnvSetTabPage {
public:
    static constexpr UINT IDD = 410;
    enum ControlId {
        kPosition = 978,
        kChannelLabel = 1068,
        kFirstChannelBox = 1124,
    };
    // The mask holds 32 channels: more boxes would have no bit.
    static constexpr int kMaxBoxes = 32;

    CDlgHYPage2();

    void InitPage() override;
    int ShowConfig() override;
    int ReadControls() override;
    int BoxCount() const { return m_boxCount; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_boxes[kMaxBoxes];
    int m_boxCount = 0;
};
