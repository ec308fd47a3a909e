#pragma once

// The XMWST platform page (page 99, platform id 565), also offered as
// "ShenZhouYing": two blocks of per-channel entries, shown for the channel of
// combo 1257; "AllChannel" copies the shown entries to every channel on save.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatXMWST : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 439;
    static constexpr int kPageId = 99;

    CDlgCfgPlatXMWST();
    static const pages::PageDescription& PageDescription();
    // Enter saves, Escape refreshes.
    void OnOK() override { Save(); }
    void OnCancel() override { Refresh(); }
    void InitPage() override;

    int BindFields() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    int CurrentChannel() const { return m_current; }
    bool AllChannels() const { return m_allChannels; }

protected:
    void BeforeWrite() override;

private:
    void OnChannelPicked();

    int m_current = 0;
    bool m_allChannels = false;
    int m_channels = 0;
};
