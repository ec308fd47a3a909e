#pragma once

// The simulator's own view of the search-channel packet and the device payload: 544-byte
// little-endian packets, 488-byte payload at packet offset 12, texts NUL-padded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"

namespace devsim {

constexpr size_t kPacketSize = 544;
constexpr size_t kPayloadOffset = 12;
constexpr size_t kPayloadSize = 488;
constexpr size_t kKeySize = 76;
constexpr uint16_t kMagic = 0xE0AF;
constexpr uint16_t kThirdGenFlag = 0x2A17;

// Packet offsets.
constexpr size_t kOffMagic = 0;
constexpr size_t kOffType = 2;
constexpr size_t kOffId0 = 4;
constexpr size_t kOffId1 = 6;
constexpr size_t kOffFlag = 8;
constexpr size_t kOffProgress = 10;

// Packet types.
enum PacketType : uint16_t {
    kSearchRequest = 0x2001,
    kSearchReply = 0x2002,
    kParamsWrite = 0x2005,
    kParamsWriteReply = 0x2006,
    kNetWrite = 0x0C01,
    kNetWriteReply = 0x0C02,
    kReboot = 0x0E03,
    kRebootReply = 0x0E04,
    kKeyRead = 0x0C0B,
    kKeyReadReply = 0x0C0C,
    kKeyWrite = 0x0C09,
    kKeyWriteReply = 0x0C0A,
    kUpgradeLogin = 0xFF07,
    kUpgradeLoginReply = 0x0102,
    kUpgradeInfo = 0x2101,
    kUpgradeInfoReply = 0x2102,
};

// Device payload offsets and widths.
struct Field {
    size_t offset;
    size_t size;
};
constexpr Field kPort{0, 4};
constexpr Field kIp{8, 16};
constexpr Field kGateway{24, 16};
constexpr Field kMask{40, 16};
constexpr Field kMac{56, 24};
constexpr Field kDns1{80, 16};
constexpr Field kDns2{96, 16};
constexpr Field kModel{112, 20};
constexpr Field kDevNo{132, 64};
constexpr Field kName{222, 24};
constexpr Field kVendor{246, 32};
constexpr Field kHwVersion{288, 32};
constexpr Field kSwVersion{320, 32};
constexpr Field kUuid{412, 32};
constexpr Field kOnline{444, 4};
constexpr Field kFreeMem{448, 4};
constexpr Field kCmei{456, 32};

// Fields a parameters write (0x2005) carries, in payload offsets (the MAC is not among them:
// the client splices its digits into the device number instead).
constexpr Field kParamsWriteFields[] = {
    {112, 20}, {132, 64}, {196, 26}, {222, 24}, {246, 32}, {278, 1}, {282, 1}, {284, 4},  {288, 32},
    {352, 32}, {384, 4},  {388, 4},  {396, 4},  {400, 4},  {404, 4}, {408, 4}, {412, 32}, {456, 32},
};
// Bytes a network write (0x0C01) and a reboot (0x0E03) carry: port and the address texts.
constexpr Field kNetWriteFields[] = {{0, 4}, {8, 104}};

using Packet = std::array<uint8_t, kPacketSize>;
using Payload = std::array<uint8_t, kPayloadSize>;

// Writes text NUL-padded into a fixed field (cut to the field; no terminator when full).
inline void putText(uint8_t* base, Field f, const std::string& text) {
    std::memset(base + f.offset, 0, f.size);
    std::memcpy(base + f.offset, text.data(), text.size() < f.size ? text.size() : f.size);
}

// Reads a fixed text field up to its first NUL.
inline std::string getText(const uint8_t* base, Field f) {
    const char* s = reinterpret_cast<const char*>(base + f.offset);
    size_t n = 0;
    while (n < f.size && s[n] != 0) {
        ++n;
    }
    return std::string(s, n);
}

// A zeroed packet with magic, type and ids.
inline Packet makePacket(uint16_t type, uint16_t id0, uint16_t id1) {
    Packet p{};
    ORLEX::Bytes::storeLE16(p.data() + kOffMagic, kMagic);
    ORLEX::Bytes::storeLE16(p.data() + kOffType, type);
    ORLEX::Bytes::storeLE16(p.data() + kOffId0, id0);
    ORLEX::Bytes::storeLE16(p.data() + kOffId1, id1);
    return p;
}

}  // namespace devsim
