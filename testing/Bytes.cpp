#include "testing/Bytes.h"

#include <stdexcept>

#include "bedrock/ByteOrder.h"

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

using namespace ORLEX::Bytes;

uint16_t le16(const Bytes& b, size_t o) {
    return loadLE16(at(b, o, 2));
}
uint32_t le32(const Bytes& b, size_t o) {
    return loadLE32(at(b, o, 4));
}
uint64_t le64(const Bytes& b, size_t o) {
    return loadLE64(at(b, o, 8));
}
uint16_t le16(std::string_view b, size_t o) {
    return loadLE16(at(b, o, 2));
}
uint32_t le32(std::string_view b, size_t o) {
    return loadLE32(at(b, o, 4));
}
uint16_t be16(const Bytes& b, size_t o) {
    return loadBE16(at(b, o, 2));
}
uint32_t be32(const Bytes& b, size_t o) {
    return loadBE32(at(b, o, 4));
}
uint16_t be16(std::string_view b, size_t o) {
    return loadBE16(at(b, o, 2));
}
uint32_t be32(std::string_view b, size_t o) {
    return loadBE32(at(b, o, 4));
}

namespace {

template <size_t N, typename T, void (*Store)(void*, T)>
void append(Bytes& b, T v) {
    const size_t at = b.size();
    b.resize(at + N);
    Store(b.data() + at, v);
}

}  // namespace

void putLe16(Bytes& b, uint16_t v) {
    append<2, uint16_t, storeLE16>(b, v);
}
void putLe32(Bytes& b, uint32_t v) {
    append<4, uint32_t, storeLE32>(b, v);
}
void putBe16(Bytes& b, uint16_t v) {
    append<2, uint16_t, storeBE16>(b, v);
}
void putBe32(Bytes& b, uint32_t v) {
    append<4, uint32_t, storeBE32>(b, v);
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
