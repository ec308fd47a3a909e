// Writes seed inputs for the request fuzzer, one per target.

#include <cstdint>
#include <string>

#include "platform/tessera/TesseraWire.h"
#include "testing/SeedWriter.h"
#include "tools/devsim/SearchPacket.h"

namespace wire = tessera::wire;

static std::string sdkFrame(uint16_t command, uint32_t seq, const std::string& p) {
    wire::Header h;
    h.command = command;
    h.seq = seq;
    h.length = static_cast<uint32_t>(p.size());
    uint8_t head[wire::kHeaderSize];
    wire::encodeHeader(h, head);
    return std::string(reinterpret_cast<char*>(head), sizeof head) + p;
}

static std::string packet(uint16_t type) {
    const devsim::Packet p = devsim::makePacket(type, 0x1000, 0x2000);
    return std::string(p.begin(), p.end());
}

int main(int argc, char** argv) {
    std::string login =
        std::string("admin") + std::string(27, '\0') + "admin" + std::string(27, '\0');
    std::string cfg;
    wire::appendU32(cfg, 231);
    std::string upgradeLogin = packet(0xFF07);
    upgradeLogin.replace(12, 5, "admin");
    upgradeLogin.replace(28, 5, "admin");
    std::string info = packet(0x2101);
    info[12] = 4;
    info[16] = 16;
    info.replace(20, 8, "appx.bin");
    const std::string seeds[] = {
        std::string(1, '\0') + packet(0x2001),
        std::string(1, '\0') + packet(0x0C09),
        std::string(1, '\1') + sdkFrame(wire::kLogin, 1, login) +
            sdkFrame(wire::kGetConfig, 2, cfg) + sdkFrame(wire::kListenStart, 3, ""),
        std::string(1, '\2') + upgradeLogin + info + std::string(16, 'f'),
        std::string(1, '\3') + "id0=0x10 name=cam port=4000 mac=00-11-22-33-44-55",
        std::string(1, '\4') + "fault dup@1\nalarm 0 0x2102 1\ndisconnect 0\n",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const auto& s : seeds) {
            w.add(s);
        }
    });
}
