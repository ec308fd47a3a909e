#pragma once

// The base of the alarm pages: a fixed page whose refresh and save are code,
// with the two endings they share. UI thread only.

#include <functional>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CAlarmCfgPage : public CFixedCfgPage {
public:
    using CFixedCfgPage::CFixedCfgPage;

protected:
    // After a save's or a copy's write: (2, 100), (3, result) and a refresh;
    // 1 when the write succeeded, else 0.
    int EndWrite(int result);
    // A channel-list check failed: its text in a box over the window.
    void RefuseSave(const char* key);
    // The end of a refresh whose read succeeded: (2, 50), Save and Copy
    // enabled, the first item of combo selected when none is, show(), (2, 100)
    // and (3, 0); 1.
    int EndRefresh(int combo, int save, int copy, const std::function<void()>& show);
};
