// devsim_dvrip_server: the device session port on its own.
//   devsim_dvrip_server [--bind-ip IP] [--port P] [--user U] [--password W]
//                       [--heartbeat-ms N] [--clip FILE.h264] [--run-ms N]
// Prints "port P" once it listens; SIGINT/SIGTERM (or --run-ms) stop it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tools/devsim/dvrip/DvripServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    devsim::DvripConfig config;
    config.heartbeatMs = 5000;
    long runMs = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--bind-ip") {
            config.bindIp = value;
        } else if (key == "--port") {
            config.port = static_cast<uint16_t>(std::atoi(value));
        } else if (key == "--user") {
            config.user = value;
        } else if (key == "--password") {
            config.password = value;
        } else if (key == "--heartbeat-ms") {
            config.heartbeatMs = std::atoi(value);
        } else if (key == "--clip") {
            std::ifstream in(value, std::ios::binary);
            config.mediaStream.assign(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
        } else if (key == "--run-ms") {
            runMs = std::atol(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    devsim::DvripServer server(config);
    if (!server.start()) {
        std::fprintf(stderr, "cannot listen on %s:%u\n", config.bindIp.c_str(), config.port);
        return 1;
    }
    std::printf("port %u\n", server.port());
    std::fflush(stdout);
    for (long waited = 0; g_stop == 0 && (runMs < 0 || waited < runMs); waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    server.stop();
    return 0;
}
