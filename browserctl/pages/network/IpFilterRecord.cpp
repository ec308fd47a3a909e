#include "browserctl/pages/network/IpFilterRecord.h"

#include <arpa/inet.h>

#include <algorithm>

#include "bedrock/ByteOrder.h"

namespace ipfilter {

namespace {

bool ListInside(size_t size, int list) {
    return (list == 0 || list == 1) && kListCount[list] + 4 <= size;
}

}  // namespace

std::vector<uint32_t> ListAddresses(const uint8_t* record, size_t size, int list) {
    std::vector<uint32_t> out;
    if (!record || !ListInside(size, list)) {
        return out;
    }
    const auto count = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + kListCount[list]));
    const int n = std::clamp(count, 0, kSlots);
    for (int i = 0; i < n; ++i) {
        const size_t at = kListCount[list] + 4 + 4 * static_cast<size_t>(i);
        if (at + 4 > size) {
            break;
        }
        out.push_back(ORLEX::Bytes::loadLE32(record + at));
    }
    return out;
}

bool StoreList(uint8_t* record, size_t size, int list, const std::vector<uint32_t>& addresses) {
    if (!record || !ListInside(size, list)) {
        return false;
    }
    const size_t n = std::min(addresses.size(), static_cast<size_t>(kSlots));
    const size_t first = kListCount[list] + 4;
    const size_t fit = size > first ? std::min(n, (size - first) / 4) : 0;
    ORLEX::Bytes::storeLE32(record + kListCount[list], static_cast<uint32_t>(fit));
    for (size_t i = 0; i < fit; ++i) {
        ORLEX::Bytes::storeLE32(record + first + 4 * i, addresses[i]);
    }
    return true;
}

bool InList(const uint8_t* record, size_t size, int list, uint32_t address) {
    const std::vector<uint32_t> all = ListAddresses(record, size, list);
    return std::find(all.begin(), all.end(), address) != all.end();
}

bool ParseAddress(const std::string& text, uint32_t* hostOrder) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) {
        return false;
    }
    if (hostOrder) {
        *hostOrder = ntohl(a.s_addr);
    }
    return true;
}

std::string FormatAddress(uint32_t hostOrder) {
    in_addr a{};
    a.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &a, text, sizeof text) ? std::string(text) : std::string();
}

}  // namespace ipfilter
