#include "testing/Bytes.h"

#include <stdexcept>

namespace orlextest {

namespace {

const uint8_t* at(const uint8_t* data, size_t size, size_t offset, size_t n) {
    if (offset > size || size - offset < n) {
        throw std::out_of_range("read of " + std::to_string(n) + " bytes at " +
                                std::to_string(offset) + " in " + std::to_string(size));
    }
    return data + offset;
}

const uint8_t* at(std::string_view b, size_t offset, size_t n) {
    return at(reinterpret_cast<const uint8_t*>(b.data()), b.size(), offset, n);
}

const uint8_t* at(const Bytes& b, size_t offset, size_t n) {
    return at(b.data(), b.size(), offset, n);
}

uint64_t little(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;) {
        v = v << 8 | p[i];
    }
    return v;
}

uint64_t big(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        v = v << 8 | p[i];
    }
    return v;
}

int digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

uint16_t le16(const Bytes& b, size_t o) {
    return uint16_t(little(at(b, o, 2), 2));
}
uint32_t le32(const Bytes& b, size_t o) {
    return uint32_t(little(at(b, o, 4), 4));
}
uint64_t le64(const Bytes& b, size_t o) {
    return little(at(b, o, 8), 8);
}
uint16_t le16(std::string_view b, size_t o) {
    return uint16_t(little(at(b, o, 2), 2));
}
uint32_t le32(std::string_view b, size_t o) {
    return uint32_t(little(at(b, o, 4), 4));
}
uint16_t be16(const Bytes& b, size_t o) {
    return uint16_t(big(at(b, o, 2), 2));
}
uint32_t be32(const Bytes& b, size_t o) {
    return uint32_t(big(at(b, o, 4), 4));
}
uint16_t be16(std::string_view b, size_t o) {
    return uint16_t(big(at(b, o, 2), 2));
}
uint32_t be32(std::string_view b, size_t o) {
    return uint32_t(big(at(b, o, 4), 4));
}

void putLe16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void putLe32(Bytes& b, uint32_t v) {
    putLe16(b, uint16_t(v));
    putLe16(b, uint16_t(v >> 16));
}
void putBe16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void putBe32(Bytes& b, uint32_t v) {
    putBe16(b, uint16_t(v >> 16));
    putBe16(b, uint16_t(v));
}

std::string toHex(const void* data, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(data);
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

std::string toHex(const Bytes& b) {
    return toHex(b.data(), b.size());
}

Bytes fromHex(std::string_view hex) {
    Bytes out;
    int high = -1;
    for (char c : hex) {
        if (high < 0 && (c == ' ' || c == '\n' || c == '\t' || c == '\r')) {
            continue;
        }
        const int d = digit(c);
        if (d < 0) {
            throw std::invalid_argument("not a hex digit in \"" + std::string(hex) + "\"");
        }
        if (high < 0) {
            high = d;
        } else {
            out.push_back(uint8_t(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hex digits in \"" + std::string(hex) + "\"");
    }
    return out;
}

}  // namespace orlextest
