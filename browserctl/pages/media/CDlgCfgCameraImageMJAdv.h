#pragma once

// The dome's advanced page (page 83, dialog 416): rollover, focus limit,
// preset freeze, shortcut mode, the heater and its limits, and "Set" for the
// north position (byte 4 becomes 1 and the record is saved; it goes out with
// every later save until the next read). Command 0x8000025a, switches as
// 2 on / 3 off. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCameraImageMJAdv : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 416;
    static constexpr int kPageId = 83;

    CDlgCfgCameraImageMJAdv();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
};
