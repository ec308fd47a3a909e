#pragma once

// Simulator options for in-process tests: every service on 127.0.0.1 at a port the system
// picks, so parallel tests never collide.

#include "tools/devsim/SimOptions.h"

namespace devsim_test {

inline devsim::SimOptions loopbackOptions(int count) {
    devsim::SimOptions o;
    o.count = count;
    o.bindIp = "127.0.0.1";
    o.portBase = 0;
    o.mcastPort = o.mcast2Port = o.bcastPort = o.probePort = 0;
    return o;
}

}  // namespace devsim_test
