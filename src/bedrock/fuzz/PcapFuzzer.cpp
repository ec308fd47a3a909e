// Feeds arbitrary bytes as a capture file to the packet-capture reader and
// reads every record with its UDP/TCP views. The bytes go to one temporary
// file, rewritten for each input.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bedrock/CPcapReader.h"

namespace {

std::string tempPath() {
    char name[] = "/tmp/fuzz_pcap_XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) {
        ::close(fd);
    }
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = tempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ORLEX::CPcapReader reader;
    if (reader.open(path.c_str()) != 0) {
        return 0;
    }
    ORLEX::CIPPacket packet;
    for (int i = 0; i < 1000 && reader.readIPPacket(packet) == 0; ++i) {
        ORLEX::udp_header_t udp;
        ORLEX::tcp_header_t tcp;
        packet.readUdpHeader(udp);
        packet.readTcpHeader(tcp);
        int length = 0;
        const unsigned char* payload = packet.getData(length);
        volatile unsigned sum = 0;
        for (int k = 0; payload != nullptr && k < length; ++k) {
            sum = sum + payload[k];  // every payload byte must be readable
        }
    }
    return 0;
}
