#pragma once

// CDlgSUVAInfo: the analysis statistics dialog (dialog 425). The device
// engine creates one process-wide instance, hidden, when a live view starts
// on a device that reports the analysis overlay, tells it the number of
// channels to show, and posts it every overlay report: WM_SDK_NOTIFY with
// wParam = the channel and lParam = a heap copy of five 32-bit words
// {0, a, b, c, channel} (new int32_t[5]), which the dialog frees.
//
// Placeholder: the statistics pages fill the body (showing the values); this
// one takes the reports and frees them. UI thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDialog.h"

class KQ410_API CDlgSUVAInfo : public CDialog {
public:
    enum { IDD = 425 };

    CDlgSUVAInfo() = default;

    // Channels to show: the device's channel count plus its digital channels.
    int m_channelCount = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // One overlay report of a channel (the words are valid during the call).
    virtual void OnOverlayReport(int channel, const int32_t* words);
};
