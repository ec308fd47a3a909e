#pragma once

// The RTSP page (dialog 3015, page 52): the RTSP server on or off, its
// listen port and UDP port range, and, where ability 60 offers it, the
// multicast address and port. Newer devices (ability 53) keep it in command
// 98, older ones in 108, read on channel 0 and written on -1. The save reads
// the record again and writes it with the shown fields over what the device
// holds (hidden multicast fields stay as held).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgRtspCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3015;
    static constexpr int kPageId = 52;

    CDlgRtspCfg();
    static const pages::PageDescription& PageDescription();

protected:
    void OnOpening() override;
    void AfterGather() override;
};
