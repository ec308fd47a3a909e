#include "prodtest/BatchIpAddress.h"

#include <cstdio>
#include <cstring>

namespace QCHELPER {

namespace {

constexpr int kLastHostOctet = 254;

void PutText(char (&field)[16], const Octets& address) {
    std::string text = DottedText(address);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size());  // at most 15 bytes
}

}  // namespace

std::string DottedText(const Octets& address) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
    return text;
}

bool IsValidBatchAddress(const Octets& address) {
    return address[0] >= 1 && address[0] <= 223 && address[3] >= 2 && address[3] <= 252;
}

Octets StartAddressFromAdapter(const std::string& adapterAddress) {
    int n[4] = {};
    if (!adapterAddress.empty() &&
        std::sscanf(adapterAddress.c_str(), "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]) == 4) {
        return {static_cast<uint8_t>(n[0]), static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2]),
                2};
    }
    return {192, 168, 1, 2};
}

Octets DefaultAddress(int defaultIpFlag) {
    return {192, 168, 1, static_cast<uint8_t>(defaultIpFlag != 0 ? 109 : 108)};
}

Octets GatewayOf(const Octets& address) {
    return {address[0], address[1], address[2], 1};
}

bool RunStaysInNetwork(const Octets& start, size_t count, std::string* lastText) {
    size_t end = start[3] + (count > 0 ? count - 1 : 0);
    if (lastText) {
        *lastText = std::to_string(start[0]) + "." + std::to_string(start[1]) + "." +
                    std::to_string(start[2]) + "." + std::to_string(end);
    }
    return end <= kLastHostOctet;
}

QELSDK::QELDEVPAYLOAD MakeChangeRecord(const QELSDK::QELDEVPAYLOAD& payload, const Octets& address,
                                       const Octets& gateway) {
    QELSDK::QELDEVPAYLOAD record = payload;
    PutText(record.ip, address);
    PutText(record.gateway, gateway);
    return record;
}

}  // namespace QCHELPER
