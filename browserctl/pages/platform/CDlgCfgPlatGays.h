#pragma once

// The Gays platform page (page 80, platform id 556): one element of the
// per-channel and per-alarm arrays at a time, chosen by combos 978 and 979.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatGays : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 414;
    static constexpr int kPageId = 80;

    CDlgCfgPlatGays();
    static const pages::PageDescription& PageDescription();
    void InitPage() override;

    int Refresh() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    // Binds the channel's (or alarm input's) two edits to its array elements.
    void BindChannel(int channel);
    void BindAlarm(int alarm);
    // Reads the controls back, binds the combo's selected element, shows.
    void FollowSelection(int combo);
};
