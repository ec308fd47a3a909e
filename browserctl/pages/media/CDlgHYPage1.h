#pragma once

// The identity page of the sensor set dialog (dialog 409): the set's RPU,
// set type, sensor type, channel inside the unit, serial number and
// description. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/media/CEnvSetTabPage.h"

class KQ410_API CDlgHYPage1 : public CEnvSetTabPage {
public:
    static constexpr UINT IDD = 409;
    enum ControlId {
        kRpu = 978,
        kSetType = 979,
        kSensorType = 965,
        kSerial = 980,
        kInsideChannel = 307,
        kSetDescription = 308,
    };

    CDlgHYPage1();
};
