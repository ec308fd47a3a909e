// Writes seed inputs for the frame fuzzer: a keepalive reply, a stream data event, alarm
// events, a stream end, an upgrade progress and an analysis report, each a valid frame.

#include <string>

#include "platform/tessera/TesseraWire.h"
#include "testing/SeedWriter.h"

namespace wire = tessera::wire;

static std::string frame(uint16_t command, uint16_t flags, uint32_t seq, const std::string& p) {
    wire::Header h;
    h.command = command;
    h.flags = flags;
    h.seq = seq;
    h.length = static_cast<uint32_t>(p.size());
    uint8_t head[wire::kHeaderSize];
    wire::encodeHeader(h, head);
    return std::string(reinterpret_cast<char*>(head), sizeof head) + p;
}

int main(int argc, char** argv) {
    std::string id, alarm, progress, analysis;
    wire::appendU32(id, 2);
    wire::appendU32(alarm, 0x2102);
    wire::appendU32(progress, 0xFFFFFFFFu);
    wire::appendU32(progress, 40);
    for (uint32_t v : {0u, 1u, 2u, 3u}) {
        wire::appendU32(analysis, v);
    }
    const std::string seeds[] = {
        frame(wire::kKeepAlive, wire::kFlagReply, 1, ""),
        frame(wire::kStreamData, wire::kFlagEvent, 0, id + id + std::string(64, 'v')),
        frame(wire::kAlarm, wire::kFlagEvent, 0, alarm + std::string(32, '\1')),
        frame(wire::kStreamEnd, wire::kFlagEvent, 0, id) + frame(wire::kKeepAlive, 1, 1, ""),
        frame(wire::kUpgradeProgress, wire::kFlagEvent, 0, progress),
        frame(wire::kAnalysis, wire::kFlagEvent, 0, analysis),
        frame(wire::kAlarm, wire::kFlagEvent, 0, alarm.substr(0, 4)),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const auto& s : seeds) {
            w.add(s);
        }
    });
}
