// Writes a small seed corpus for the packet fuzzer into the folder given.

#include <cstring>
#include <string>
#include <vector>

#include "camclient/QELSdkCodec.h"
#include "testing/SeedWriter.h"

using namespace QELSDK;

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        NETMSGPACKET search = makeSearchRequest(3);
        seeds.write("search", &search, sizeof search);
        NETMSGPACKET reply = search;
        reply.head.type = kTypeSearchRep;
        std::memcpy(reply.head.payload + 132, "SN-0123456789ab", 15);
        seeds.write("reply", &reply, sizeof reply);
        std::vector<char> v1(160, 0), v2(204, 0);
        std::memcpy(v1.data(), kProbeV1, 20);
        std::memcpy(v2.data(), kProbeV2, 20);
        seeds.write("text-v1", v1.data(), v1.size());
        seeds.write("text-v2", v2.data(), v2.size());
        seeds.write("path", "C:\\fw\\dir/cam.bin", 17);
    });
}
