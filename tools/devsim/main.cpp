// devsim: plays N network cameras (search, search-channel configuration, firmware upgrade,
// SDK port) until SIGINT or SIGTERM, or for --run-ms.

#include <signal.h>
#include <time.h>

#include <cstdio>
#include <string>

#include "tools/devsim/Simulator.h"

int main(int argc, char** argv) {
    devsim::SimOptions options;
    bool help = false;
    int runMs = 0;
    std::string error;
    if (!devsim::parseCommandLine(argc, argv, &options, &help, &runMs, &error)) {
        std::fprintf(stderr, "devsim: %s\n%s", error.c_str(), devsim::usageText());
        return 2;
    }
    if (help) {
        std::fputs(devsim::usageText(), stdout);
        return 0;
    }
    // Block the stop signals before any thread starts, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devsim::Simulator sim(options);
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    if (runMs > 0) {
        timespec t{runMs / 1000, (runMs % 1000) * 1000000L};
        sigtimedwait(&stopSignals, nullptr, &t);
    } else {
        int sig = 0;
        sigwait(&stopSignals, &sig);
    }
    sim.stop();
    return 0;
}
