#pragma once

// Builders of classic pcap files (host byte order, as the capture tools write
// them on this machine), shared by the reader's tests and its fuzz seeds.

#include <cstdint>
#include <string>

#include "bedrock/CPcapReader.h"

namespace pcaptest {

inline void put32(std::string& b, uint32_t v) {
    b.append(reinterpret_cast<const char*>(&v), 4);
}
inline void put16(std::string& b, uint16_t v) {
    b.append(reinterpret_cast<const char*>(&v), 2);
}

// The 24-byte file header: version 2.4, snap length 65535.
inline std::string fileHeader(uint32_t linkType, uint32_t magic = ORLEX::CPcapReader::kMagic) {
    std::string b;
    put32(b, magic);
    put16(b, 2);
    put16(b, 4);
    put32(b, 0);
    put32(b, 0);
    put32(b, 65535);
    put32(b, linkType);
    return b;
}

// One record holding all of data.
inline std::string record(const std::string& data, uint32_t sec = 0, uint32_t usec = 0) {
    std::string b;
    put32(b, sec);
    put32(b, usec);
    put32(b, static_cast<uint32_t>(data.size()));
    put32(b, static_cast<uint32_t>(data.size()));
    return b + data;
}

}  // namespace pcaptest
