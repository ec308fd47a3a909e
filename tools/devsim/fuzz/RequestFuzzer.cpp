// Feeds arbitrary client bytes to the simulator's parsers. The first byte picks the target:
// 0 a search-channel request, 1 an SDK session, 2 an upgrade session, 3 a device list line,
// 4 a control-file text, 5 a record seed line (parsed, then built into a record store).

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tools/devsim/RecordSeed.h"
#include "tools/devsim/SdkSession.h"
#include "tools/devsim/SearchResponder.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/UpgradeSession.h"

namespace {

devsim::SimContext& context() {
    static devsim::SimContext* ctx = [] {
        auto* c = new devsim::SimContext;
        char dir[] = "/tmp/devsim-fuzz-XXXXXX";
        c->options.upgradeDir = ::mkdtemp(dir) ? dir : "/tmp";
        c->options.maxUpgradeBytes = 1 << 16;
        c->options.upgradeStepMs = 0;
        c->options.alarmOnListen = true;
        c->devices.push_back(
            std::make_unique<devsim::SimDevice>(0, devsim::SimDevice::defaultProfile(0)));
        return c;
    }();
    return *ctx;
}

// Runs a session over a socket pair whose client side sent `input`, then only reads.
template <typename Session>
void overSocket(const uint8_t* input, size_t len) {
    if (len > 60000) {
        return;
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        return;
    }
    ssize_t n = ::send(sv[1], input, len, MSG_NOSIGNAL);
    ::shutdown(sv[1], SHUT_WR);
    std::thread drain([fd = sv[1]] {
        char buf[4096];
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
    });
    if (n == static_cast<ssize_t>(len)) {
        Session s(context(), *context().devices[0], sv[0]);
        s.run();
    }
    ::shutdown(sv[0], SHUT_RDWR);
    drain.join();
    ::close(sv[0]);
    ::close(sv[1]);
    // Stored firmware would pile up over a long run.
    auto& dev = *context().devices[0];
    std::lock_guard<std::mutex> lock(dev.mutex);
    if (!dev.lastUpgradeFile.empty()) {
        std::remove(dev.lastUpgradeFile.c_str());
        std::remove((dev.lastUpgradeFile + ".sha256").c_str());
        dev.lastUpgradeFile.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t* in = data + 1;
    size_t len = size - 1;
    switch (data[0] % 6) {
        case 0: {
            devsim::Packet req{};
            std::memcpy(req.data(), in, len < req.size() ? len : req.size());
            devsim::Packet reply;
            devsim::SearchResponder::answer(*context().devices[0], req, 0, &reply);
            devsim::SearchResponder::textReply(*context().devices[0], 1 + (len & 1), len & 2);
            break;
        }
        case 1:
            overSocket<devsim::SdkSession>(in, len);
            break;
        case 2:
            overSocket<devsim::UpgradeSession>(in, len);
            break;
        case 3: {
            devsim::SimDevice::Profile profile;
            std::string error;
            if (devsim::SimDevice::parseProfile(std::string(reinterpret_cast<const char*>(in), len),
                                                0, &profile, &error)) {
                devsim::SimDevice dev(0, profile);
            }
            break;
        }
        case 4: {
            devsim::SimOptions o;
            devsim::Simulator sim(o);
            size_t executed = 0;
            std::string error;
            sim.applyControl(std::string(reinterpret_cast<const char*>(in), len), &executed,
                             &error);
            break;
        }
        case 5: {
            devsim::SeedBook book;
            std::string error;
            const std::string text(reinterpret_cast<const char*>(in), len);
            if (book.addLine(text, &error)) {
                devsim::SeedContext ctx;
                ctx.channels = 1 + (len % 32);
                ctx.name = "fuzz {ch} {i}";
                devsim::RecordStore store(ctx.channels);
                for (const auto& seed : book.seedsFor({})) {
                    seed.apply(ctx, store, &error);
                }
            }
            break;
        }
    }
    return 0;
}
