// Writes a small seed corpus for the capture-file fuzzer into the folder
// given: Ethernet and raw-IP captures with UDP and TCP records.

#include <cstdint>
#include <string>

#include "../tests/rpc/PcapBuilder.h"
#include "testing/SeedWriter.h"

using pcaptest::fileHeader;
using pcaptest::record;

namespace {

const std::string kEthernet("\x02\x02\x02\x02\x02\x02\x04\x04\x04\x04\x04\x04\x08\x00", 14);
const std::string kUdp(
    "\x45\x00\x00\x21\x12\x34\x00\x00\x40\x11\x00\x00\x0a\x00\x00\x01\x0a\x00\x00\x02"
    "\x04\xd2\x16\x2e\x00\x0d\x00\x00hello",
    33);
const std::string kTcp(
    "\x46\x00\x00\x3c\x12\x34\x00\x00\x40\x06\x00\x00\x0a\x00\x00\x01\x0a\x00\x00\x02"
    "\x00\x00\x00\x00"
    "\x00\x50\x10\xe1\x00\x00\x00\x01\x00\x00\x00\x02\x80\x18\x02\x00\x00\x00\x00\x00"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "data",
    60);

}  // namespace

int main(int argc, char** argv) {
    const std::string seeds[] = {
        fileHeader(1) + record(kEthernet + kUdp, 1, 2) + record(kEthernet + kTcp, 1, 2),
        fileHeader(101) + record(kUdp, 1, 2) + record(kTcp, 1, 2),
        fileHeader(228) + record(kTcp.substr(0, 30), 1, 2),
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
