#include "bedrock/StringUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace ORLEX {

bool strncpy_s(char* target, const char* source, unsigned size) {
    if (size == 0) {
        return false;
    }
    unsigned i = 0;
    for (; i + 1 < size && source[i] != 0; ++i) {
        target[i] = source[i];
    }
    target[i] = 0;
    return source[i] == 0;
}

const char* _nstrstr(const char* text, const char* pattern, int n) {
    const size_t patternLen = std::strlen(pattern);
    if (patternLen == 0) {
        return text;
    }
    // Bounded by n and by the terminator, whichever comes first.
    size_t limit = 0;
    while (static_cast<int>(limit) < n && text[limit] != 0) {
        ++limit;
    }
    for (size_t i = 0; i + patternLen <= limit; ++i) {
        if (std::memcmp(text + i, pattern, patternLen) == 0) {
            return text + i;
        }
    }
    return nullptr;
}

std::string& stringTolower(std::string& s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string& stringToupper(std::string& s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string toHRString(uint64_t value, bool human, int step) {
    if (human && step >= 2) {
        const uint64_t k = static_cast<uint64_t>(step);
        const uint64_t units[] = {k * k * k * k, k * k * k, k * k, k};
        const char* const names[] = {"T", "G", "M", "K"};
        for (int i = 0; i < 4; ++i) {
            if (value > units[i]) {
                char text[64];
                const float quotient =
                    static_cast<float>(static_cast<double>(value) / static_cast<double>(units[i]));
                std::snprintf(text, sizeof(text), "%.3f %s", quotient, names[i]);
                return text;
            }
        }
    }
    return std::to_string(value) + " ";
}

std::string toHexString(const char* data, int length) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    if (length <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(length) * 3);
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
        out += ' ';
    }
    return out;
}

}  // namespace ORLEX
