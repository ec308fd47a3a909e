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
    std::string cfg, store;
    wire::appendU32(cfg, 231);
    wire::appendU32(store, wire::kStoreLog);
    wire::appendU32(store, 3);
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
        std::string(1, '\1') + sdkFrame(wire::kLogin, 1, login) +
            sdkFrame(wire::kStoreGet, 2, store) +
            sdkFrame(wire::kUpgradeStart, 3, std::string("\x10\0\0\0fw.bin", 10)) +
            sdkFrame(wire::kUpgradeData, 0, std::string(16, 'u')),
        std::string(1, '\2') + upgradeLogin + info + std::string(16, 'f'),
        std::string(1, '\3') + "id0=0x10 name=cam port=4000 mac=00-11-22-33-44-55",
        std::string(1, '\4') + "fault dup@1\nalarm 0 0x2102 1\ndisconnect 0\n",
        std::string(1, '\4') +
            "malformed 0 0x2106 7\noffline 0 10\nanalysis 0 1 2 3 4\n"
            "record 0 config 1 u8@181=2\n",
        std::string(1, '\5') + "record config 3 ch=all fill=1 u8@240+1x4={ch} text@0=\"CH {ch1}\"",
        std::string(1, '\5') + "record encode-info 0 size=32x{channels} text@0+32x{channels}=N{i1}",
        std::string(1, '\5') + "record ability 41 hex@0=0400 u16@12=2",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const auto& s : seeds) {
            w.add(s);
        }
    });
}
