#pragma once

// The Wi-Fi page (dialog 3025, page 102): the name and password of the
// wireless network the device joins (command 117), read when the page's
// window is made; no refresh button and no progress. Save reads the record
// again and writes the two texts over it. It works with the window's control
// and login. Spaces typed into the password are swallowed.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgCfgWifi : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3025;
    static constexpr int kPageId = 102;

    CDlgCfgWifi();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    // 1 when written; 0 (with the failure box) when the re-read or the write failed.
    int Save() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnOpening() override;
};
