#include "browserctl/core/TextConvert.h"

#include <cstring>

#include "bedrock/CodePage.h"

namespace {

// Bytes of text up to its first NUL, at most count.
std::string TextBytes(const char* data, int count) {
    if (data == nullptr || count <= 0) {
        return {};
    }
    const void* nul = std::memchr(data, '\0', static_cast<size_t>(count));
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data)
                         : static_cast<size_t>(count);
    return std::string(data, n);
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
size_t SequenceLength(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) ||
        (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F)) {
        return 0;
    }
    return n;
}

}  // namespace

std::string RepairUtf8(const std::string& text) {
    if (ORLEX::isValidUtf8(text)) {
        return text;
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

bool CStringToStdUtf8(const CString& in, std::string& out) {
    out = in.str();
    return true;
}

bool StdUtf8ToCString(CString& out, const std::string& in) {
    out = RepairUtf8(in);
    return true;
}

bool CStringToStdAnsi(const CString& in, std::string& out) {
    out = ORLEX::toAnsi(in.Left(kAnsiConvertChars).str());
    return true;
}

bool StdAnsiToCString(CString& out, const std::string& in) {
    out = CString(ORLEX::fromAnsi(in)).Left(kAnsiConvertChars);
    return true;
}

void AnsiToUtf8Bytes(std::string& out, const char* data, int count) {
    out = ORLEX::fromAnsi(TextBytes(data, count));
}

void Utf8BytesToAnsi(std::string& out, const char* data, int count) {
    out = ORLEX::toAnsi(TextBytes(data, count));
}
