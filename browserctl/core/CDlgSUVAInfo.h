#pragma once

// CDlgSUVAInfo: the video-analysis event list (dialog 425, modeless). The
// device engine creates one process-wide instance, hidden, when a live view
// starts on a device that reports the analysis overlay, tells it the number
// of channels to show, and posts it every overlay report: WM_SDK_NOTIFY with
// wParam = the channel and lParam = a heap copy of five 32-bit words
// {0, first mask, second mask, value, channel} (new int32_t[5]), which the
// window frees. The lowest bit set in either mask is the event: bits 0..15
// alarm inputs (counted), 16..19 shake, focus lost, too bright, too dark
// (state lamps). The window shows itself on the first event; Cancel hides
// it; rows and counters live until Clear. UI thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CDialog.h"

class KQ410_API CDlgSUVAInfo : public CDialog {
public:
    enum { IDD = 425 };
    enum ControlId {
        kList = 547,
        kChannelCombo = 1014,
        kCount = 1189,
        kDarkLamp = 1190,
        kBrightLamp = 1191,
        kFocusLamp = 1192,
        kShakeLamp = 1193,
        kClear = 1017,
    };
    static constexpr int kChannels = 32;
    static constexpr int kBits = 32;
    static constexpr COLORREF kGreen = 0x00FF00;
    static constexpr COLORREF kRed = 0x0000FF;

    CDlgSUVAInfo();
    ~CDlgSUVAInfo() override;

    // Channels to show: the device's channel count plus its digital channels.
    int m_channelCount = kChannels;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Counter (bits 0..15) or state flag (16..31) of a channel's bit.
    int Counter(int channel, int bit) const;
    // The sum of the channel's counters of bits 0..14.
    int Total(int channel) const;

protected:
    // One overlay report of a channel (the words are valid during the call).
    virtual void OnOverlayReport(int channel, const int32_t* words);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnChannelChange();
    void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    int SelectedChannel() const;
    void RepaintLamps();

    int32_t m_counters[kChannels][kBits] = {};
    CBrush m_green;
    CBrush m_red;
};
