#include "bedrock/CJsonWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "bedrock/CData.h"

namespace ORLEX {

namespace {

// Length of the well-formed UTF-8 sequence at p (1..4), or 0.
size_t utf8SequenceLength(const unsigned char* p, size_t left) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c == 0xE0) {
        n = 3;
        lo = 0xA0;  // no overlong forms
    } else if (c == 0xED) {
        n = 3;
        hi = 0x9F;  // no surrogates
    } else if (c >= 0xE1 && c <= 0xEF) {
        n = 3;
    } else if (c == 0xF0) {
        n = 4;
        lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        n = 4;
    } else if (c == 0xF4) {
        n = 4;
        hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (left < n || p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return n;
}

}  // namespace

CJsonWriter::CJsonWriter(rapidjson::StringBuffer& os) : Base(os) {}

bool CJsonWriter::isValidUtf8(const char* str, size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(str);
    size_t i = 0;
    while (i < length) {
        const size_t n = utf8SequenceLength(p + i, length - i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

bool CJsonWriter::atMemberName() const {
    if (level_stack_.Empty()) {
        return false;
    }
    const Level* level = level_stack_.template Top<Level>();
    return !level->inArray && level->valueCount % 2 == 0;
}

void CJsonWriter::noteRawValue() {
    if (level_stack_.Empty() && hasRoot_) {
        return;  // after a complete text: appended as it is
    }
    Prefix(rapidjson::kStringType);  // separator and count, as for any value
}

bool CJsonWriter::admits(bool isString) const {
    if (level_stack_.Empty()) {
        return !hasRoot_;
    }
    return isString || !atMemberName();
}

bool CJsonWriter::writeText(const char* str, size_t length, bool asKey) {
    if (str == nullptr || !admits(true) || (asKey && !atMemberName()) ||
        length > std::numeric_limits<SizeType>::max()) {
        return false;
    }
    if (isValidUtf8(str, length)) {
        return Base::String(str, static_cast<SizeType>(length));
    }
    std::string clean;
    clean.reserve(length + 16);
    const auto* p = reinterpret_cast<const unsigned char*>(str);
    size_t i = 0;
    while (i < length) {
        const size_t n = utf8SequenceLength(p + i, length - i);
        if (n == 0) {
            clean += "\xEF\xBF\xBD";
            ++i;
        } else {
            clean.append(str + i, n);
            i += n;
        }
    }
    if (clean.size() > std::numeric_limits<SizeType>::max()) {
        return false;
    }
    return Base::String(clean.data(), static_cast<SizeType>(clean.size()));
}

bool CJsonWriter::Null() {
    return admits(false) && Base::Null();
}
bool CJsonWriter::Bool(bool b) {
    return admits(false) && Base::Bool(b);
}
bool CJsonWriter::Int(int i) {
    return admits(false) && Base::Int(i);
}
bool CJsonWriter::Uint(unsigned u) {
    return admits(false) && Base::Uint(u);
}
bool CJsonWriter::Int64(int64_t i) {
    return admits(false) && Base::Int64(i);
}
bool CJsonWriter::Uint64(uint64_t u) {
    return admits(false) && Base::Uint64(u);
}

bool CJsonWriter::Double(double d) {
    if (!admits(false)) {
        return false;
    }
    return std::isfinite(d) ? Base::Double(d) : Base::Null();
}

bool CJsonWriter::RawNumber(const char* str, SizeType length, bool copy) {
    return str != nullptr && admits(false) && Base::RawNumber(str, length, copy);
}

bool CJsonWriter::String(const char* str, SizeType length, bool /*copy*/) {
    return writeText(str, length, false);
}

bool CJsonWriter::String(const char* str) {
    return str != nullptr && writeText(str, std::strlen(str), false);
}

bool CJsonWriter::String(const std::string& str) {
    return writeText(str.data(), str.size(), false);
}

bool CJsonWriter::String(const CData& str) {
    return writeText(str.c_str(), static_cast<size_t>(str.length()), false);
}

bool CJsonWriter::StartObject() {
    return admits(false) && Base::StartObject();
}

bool CJsonWriter::Key(const char* str, SizeType length, bool /*copy*/) {
    return writeText(str, length, true);
}

bool CJsonWriter::Key(const char* str) {
    return str != nullptr && writeText(str, std::strlen(str), true);
}

bool CJsonWriter::Key(const std::string& str) {
    return writeText(str.data(), str.size(), true);
}

bool CJsonWriter::EndObject(SizeType memberCount) {
    // Only an object whose last member is complete may close.
    return atMemberName() && Base::EndObject(memberCount);
}

bool CJsonWriter::StartArray() {
    return admits(false) && Base::StartArray();
}

bool CJsonWriter::EndArray(SizeType elementCount) {
    if (level_stack_.Empty() || !level_stack_.template Top<Level>()->inArray) {
        return false;
    }
    return Base::EndArray(elementCount);
}

bool CJsonWriter::RawValue(const char* json, size_t length, rapidjson::Type type) {
    if (json == nullptr || !admits(type == rapidjson::kStringType) ||
        std::memchr(json, '\0', length) != nullptr) {
        return false;
    }
    return Base::RawValue(json, length, type);
}

}  // namespace ORLEX
