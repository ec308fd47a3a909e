#include "browserctl/pages/platform/GbRecords.h"

#include <charconv>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace gb {

bool LoadDouble(const uint8_t* record, size_t size, size_t offset, double* value) {
    if (!record || !value || offset > size || size - offset < sizeof(double)) {
        return false;
    }
    const uint64_t bits = ORLEX::Bytes::loadLE64(record + offset);
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool StoreDouble(uint8_t* record, size_t size, size_t offset, double value) {
    if (!record || offset > size || size - offset < sizeof(double)) {
        return false;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    ORLEX::Bytes::storeLE64(record + offset, bits);
    return true;
}

std::string FormatCoordinate(double value) {
    // Room for the largest double in fixed notation with six decimals.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string();
}

bool ParseCoordinate(const std::string& text, double* value) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
        ++p;
    }
    // from_chars takes no leading '+', which "%lf" does.
    if (p + 1 < end && *p == '+' && p[1] != '-') {
        ++p;
    }
    double v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr == p) {
        return false;
    }
    if (value) {
        *value = v;
    }
    return true;
}

}  // namespace gb
