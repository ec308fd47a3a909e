#pragma once

// What every server of the simulator shares: settings, devices, faults, the stop flag and
// the log. Owned by Simulator; servers borrow it for their lifetime.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "tools/devsim/FaultSet.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/SimOptions.h"

namespace devsim {

struct SimContext {
    SimOptions options;
    std::vector<std::unique_ptr<SimDevice>> devices;
    FaultSet faults;
    std::atomic<bool> stopping{false};
    std::mutex logMutex;

    // One log line on stderr; verbose lines only with --verbose. Never pass secrets.
    void log(bool verboseOnly, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
        if (verboseOnly && !options.verbose)
            return;
        std::lock_guard<std::mutex> lock(logMutex);
        va_list ap;
        va_start(ap, fmt);
        std::fputs("devsim: ", stderr);
        std::vfprintf(stderr, fmt, ap);
        std::fputc('\n', stderr);
        va_end(ap);
    }
};

}  // namespace devsim
