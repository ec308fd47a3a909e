#include "browserctl/pages/engine/FieldCodec.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "bedrock/ByteOrder.h"
#include "bedrock/CodePage.h"
#include "browserctl/core/TextConvert.h"

namespace pages {

namespace {

using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;
using ORLEX::Bytes::storeLE16;
using ORLEX::Bytes::storeLE32;

// The bytes of a text field up to its first zero.
std::string TextBytes(const FieldRef& f) {
    const char* p = reinterpret_cast<const char*>(f.Bytes());
    const void* zero = std::memchr(p, 0, static_cast<size_t>(f.size));
    size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - p)
                    : static_cast<size_t>(f.size);
    return std::string(p, n);
}

float LoadFloat(const uint8_t* p) {
    uint32_t bits = loadLE32(p);
    float v = 0;
    static_assert(sizeof(v) == sizeof(bits), "32-bit float");
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

void StoreFloat(uint8_t* p, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(v));
    storeLE32(p, bits);
}

// Truncation toward zero, limited to the int range (NaN gives 0).
int FloatToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// A double as float; values beyond the float range become infinities.
float DoubleToFloat(double v) {
    if (v > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::numeric_limits<float>::infinity();
    }
    if (v < -static_cast<double>(std::numeric_limits<float>::max())) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(v);
}

// Stores value into an integer field of its width (low bits).
void StoreInt(FieldRef& f, int value) {
    uint8_t* p = f.Bytes();
    switch (FieldWidth(f.type, f.size)) {
        case 1:
            p[0] = static_cast<uint8_t>(value);
            break;
        case 2:
            storeLE16(p, static_cast<uint16_t>(value));
            break;
        default:
            storeLE32(p, static_cast<uint32_t>(value));
            break;
    }
}

// Length of the UTF-8 character starting at p (1 for a stray byte).
size_t CharLength(const unsigned char* p, size_t n) {
    size_t len = *p < 0x80 ? 1 : *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 1;
    return len <= n ? len : n;
}

}  // namespace

bool FieldRef::Valid() const {
    return record != nullptr && IsKnownType(type) &&
           FieldFits(recordSize, static_cast<long>(offset), FieldWidth(type, size));
}

int ParseDecimal(const char* text) {
    if (!text) {
        return 0;
    }
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v <= static_cast<long long>(INT_MAX) + 1) {
            v = v * 10 + (*p - '0');
        }
        ++p;
    }
    if (negative) {
        v = -v;
    }
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

std::string EncodeCut(const CString& utf8, bool ansi, size_t maxBytes) {
    const std::string& s = utf8.str();
    std::string whole = ansi ? ORLEX::toAnsi(s) : s;
    if (whole.size() <= maxBytes) {
        return whole;
    }
    // Too long: add whole characters while they fit.
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t left = s.size();
    while (left > 0) {
        size_t len = CharLength(p, left);
        std::string one(reinterpret_cast<const char*>(p), len);
        std::string encoded = ansi ? ORLEX::toAnsi(one) : one;
        if (out.size() + encoded.size() > maxBytes) {
            break;
        }
        out += encoded;
        p += len;
        left -= len;
    }
    return out;
}

CString FieldToText(const FieldRef& f) {
    if (!f.Valid()) {
        return CString();
    }
    const uint8_t* p = f.Bytes();
    char buf[64];
    switch (f.type) {
        case kFieldAnsi:
        case kFieldUtf8: {
            CString text;
            if (f.type == kFieldAnsi) {
                StdAnsiToCString(text, TextBytes(f));
            } else {
                StdUtf8ToCString(text, TextBytes(f));
            }
            return text;
        }
        case kFieldFloat:
            std::snprintf(buf, sizeof(buf), "%f", static_cast<double>(LoadFloat(p)));
            return CString(buf);
        default:
            std::snprintf(buf, sizeof(buf), "%d", FieldToInt(f));
            return CString(buf);
    }
}

int FieldToInt(const FieldRef& f) {
    if (!f.Valid()) {
        return 0;
    }
    const uint8_t* p = f.Bytes();
    switch (f.type) {
        case kFieldI8:
            return static_cast<int8_t>(p[0]);
        case kFieldU8:
            return p[0];
        case kFieldU16:
        case kFieldU16Alt:
            return loadLE16(p);
        case kFieldAnsi:
        case kFieldUtf8:
            return ParseDecimal(TextBytes(f).c_str());
        case kFieldFloat:
            return FloatToInt(LoadFloat(p));
        default:
            return static_cast<int32_t>(loadLE32(p));
    }
}

int FieldFromText(FieldRef& f, const CString& text) {
    if (!f.Valid()) {
        return 0;
    }
    uint8_t* p = f.Bytes();
    switch (f.type) {
        case kFieldAnsi:
        case kFieldUtf8: {
            std::memset(p, 0, static_cast<size_t>(f.size));
            std::string bytes =
                EncodeCut(text, f.type == kFieldAnsi, static_cast<size_t>(f.size) - 1);
            std::memcpy(p, bytes.data(), bytes.size());
            return 1;
        }
        case kFieldFloat:
            StoreFloat(p, DoubleToFloat(std::strtod(text.GetString(), nullptr)));
            return 1;
        default:
            StoreInt(f, ParseDecimal(text.GetString()));
            return 1;
    }
}

int FieldFromInt(FieldRef& f, int value) {
    if (f.record == nullptr) {
        return 0;
    }
    if (!IsKnownType(f.type)) {
        return 1;  // the page base's rule: nothing stored, yet reported done
    }
    if (!f.Valid()) {
        return 0;
    }
    uint8_t* p = f.Bytes();
    switch (f.type) {
        case kFieldAnsi:
        case kFieldUtf8: {
            char digits[16];
            int n = std::snprintf(digits, sizeof(digits), "%d", value);
            if (f.size < 4 || n + 1 > f.size) {
                return 0;
            }
            std::memset(p, 0, static_cast<size_t>(f.size));
            std::memcpy(p, digits, static_cast<size_t>(n));
            return 1;
        }
        case kFieldFloat:
            StoreFloat(p, static_cast<float>(value));
            return 1;
        default:
            StoreInt(f, value);
            return 1;
    }
}

}  // namespace pages
