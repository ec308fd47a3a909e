#pragma once

// The copy-to-channels dialog (dialog 238): up to 32 channel check boxes and
// an all-channels button; the page's own channel is checked and locked. The
// caller fills the members, runs it modally and, after OK, copies its record
// to every channel whose flag is 1 (callers copy only to channels that exist:
// the all-channels button sets the flags of hidden boxes too). UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgChanSel : public CDialog {
public:
    static constexpr UINT IDD = 238;
    static constexpr int kBoxes = 32;
    static constexpr int kAllChannelsId = 438;
    static constexpr int kFirstBoxId = 439;  // box i is control 439 + i

    explicit CDlgChanSel(CWnd* parent = nullptr);
    ~CDlgChanSel() override;

    // Set by the caller.
    int m_ownChannel = 0;    // 0..31: checked and disabled; another value locks nothing
    int m_channelCount = 0;  // A
    IPageControl* m_control = nullptr;
    int m_mode = 0;     // 0, 1 (numbered from the total) or 2 (total boxes)
    int m_subMode = 0;  // mode 1: 1 numbers the last A of T, else A + 1 .. T
    int m_total = 0;    // T
    // The result: 1 for each checked box.
    int m_checked[kBoxes] = {};

    BOOL OnInitDialog() override;

protected:
    void OnBox(UINT id);
    void OnAllChannels();

    DECLARE_MESSAGE_MAP()
};
