// Writes a small seed corpus for the capture-file fuzzer into the folder
// given: Ethernet and raw-IP captures with UDP and TCP records.

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void put32(std::string& b, uint32_t v) {
    b.append(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::string& b, uint16_t v) {
    b.append(reinterpret_cast<const char*>(&v), 2);
}

std::string fileHeader(uint32_t linkType) {
    std::string b;
    put32(b, 0xA1B2C3D4);
    put16(b, 2);
    put16(b, 4);
    put32(b, 0);
    put32(b, 0);
    put32(b, 65535);
    put32(b, linkType);
    return b;
}

std::string record(const std::string& data) {
    std::string b;
    put32(b, 1);
    put32(b, 2);
    put32(b, static_cast<uint32_t>(data.size()));
    put32(b, static_cast<uint32_t>(data.size()));
    return b + data;
}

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
    if (argc < 2) {
        return 1;
    }
    const std::string seeds[] = {
        fileHeader(1) + record(kEthernet + kUdp) + record(kEthernet + kTcp),
        fileHeader(101) + record(kUdp) + record(kTcp),
        fileHeader(228) + record(kTcp.substr(0, 30)),
    };
    int i = 0;
    for (const std::string& s : seeds) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i++);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            return 1;
        }
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    return 0;
}
