#pragma once

// The base of the alarm pages: a fixed page whose refresh and save are code,
// with the two endings they share. UI thread only.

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
};
