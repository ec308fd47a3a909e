#pragma once

// The range page of the sensor set dialog (dialog 411): measuring range,
// analog zero and coefficient, interval, change threshold and the alarm
// flags (the last two boxes hidden). UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/media/CEnvSetTabPage.h"

class KQ410_API CDlgHYPage3 : public CEnvSetTabPage {
public:
    static constexpr UINT IDD = 411;
    enum ControlId {
        kTop = 307,
        kBottom = 308,
        kZero = 309,
        kCoefficient = 310,
        kInterval = 311,
        kChangeThreshold = 312,
        kFirstAlarmFlag = 981,  // 981..984
    };

    CDlgHYPage3();
};
