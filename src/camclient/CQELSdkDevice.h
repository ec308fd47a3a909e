#pragma once

// The device object as the manager's device table sees it: a login of the
// device session stack, closed at logout, checked every 30 s, released with
// delayed deletion. No exported operation creates one.

#include "wirecore/CDelayDelete.h"

class CQELSdkDevice : public ORLEX::Net::CDelayDelete {
public:
    CQELSdkDevice() : ORLEX::Net::CDelayDelete("CQELSdkDevice") {}
    ~CQELSdkDevice() override = default;

    // Ends the device's sessions and its login. Manager thread, under the device lock.
    virtual int Close() { return 0; }
    // Periodic liveness check; timer thread, under the device lock.
    virtual void CheckDevice() {}
};
