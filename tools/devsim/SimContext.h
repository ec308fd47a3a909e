#pragma once

// What every server of the simulator shares: settings, devices, faults, the stop flag and
// the log. Owned by Simulator; servers borrow it for their lifetime.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/devsim/FaultSet.h"
#include "tools/devsim/MediaLibrary.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/SimOptions.h"

namespace devsim {

struct SimContext {
    SimOptions options;
    std::vector<std::unique_ptr<SimDevice>> devices;
    FaultSet faults;
    MediaLibrary media;
    std::atomic<bool> stopping{false};
    // Takes a device off the network for ms: its SDK sessions end and new ones are refused
    // (set by the simulator; null in harnesses without one).
    std::function<void(int device, int ms)> goOffline;
    std::mutex logMutex;
    std::mutex journalMutex;

    // Records an SDK request of dev: kept by the device and appended to the journal file
    // as "device I LINE". Any thread; call without dev.mutex held.
    void journal(SimDevice& dev, const std::string& line) {
        {
            std::lock_guard<std::mutex> lock(dev.mutex);
            dev.sdkRequests.push_back(line);
            if (dev.sdkRequests.size() > SimDevice::kMaxSdkRequests) {
                dev.sdkRequests.pop_front();
            }
        }
        if (options.journalFile.empty()) {
            return;
        }
        std::lock_guard<std::mutex> lock(journalMutex);
        if (FILE* f = std::fopen(options.journalFile.c_str(), "a")) {
            std::fprintf(f, "device %d %s\n", dev.index, line.c_str());
            std::fclose(f);
        }
    }

    // One log line on stderr; verbose lines only with --verbose. Never pass secrets.
    void log(bool verboseOnly, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
        if (verboseOnly && !options.verbose) {
            return;
        }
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
