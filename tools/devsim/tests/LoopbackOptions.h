#pragma once

// Simulator options for in-process tests: every service on 127.0.0.1 at a port the system
// picks, so parallel tests never collide, and small media clips.

#include "tools/devsim/SimOptions.h"

namespace devsim_test {

inline devsim::SimOptions loopbackOptions(int count) {
    devsim::SimOptions o;
    o.count = count;
    o.bindIp = "127.0.0.1";
    o.portBase = 0;
    o.mcastPort = o.mcast2Port = o.bcastPort = o.probePort = 0;
    // Small clips: quick to encode and decode in sanitizer builds.
    o.mainClip = devsim::ClipProfile{352, 288, 25, false};
    o.subClip = devsim::ClipProfile{176, 144, 25, false};
    return o;
}

}  // namespace devsim_test
