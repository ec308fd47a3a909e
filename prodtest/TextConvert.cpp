#include "prodtest/TextConvert.h"

#include <cstring>

#include "bedrock/CodePage.h"

namespace QCHELPER {

std::string WideToAnsi(const std::string& uiText) {
    return ORLEX::toAnsi(uiText);
}

std::string WideCharsToAnsi(const char* uiChars) {
    return uiChars == nullptr ? std::string() : ORLEX::toAnsi(uiChars);
}

std::string Utf8ToAnsi(const std::string& utf8) {
    return ORLEX::toAnsi(utf8);
}

std::string AnsiToUtf8(const std::string& ansi) {
    return ORLEX::fromAnsi(ansi);
}

std::string FieldBytes(const char* field, std::size_t width) {
    const void* nul = std::memchr(field, 0, width);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : width);
}

std::string FieldText(const char* field, std::size_t width) {
    return ORLEX::fromAnsi(FieldBytes(field, width));
}

std::string Base64Encode(const void* data, std::size_t length) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        std::size_t left = length - i;
        unsigned v = static_cast<unsigned>(p[i]) << 16;
        if (left > 1) {
            v |= static_cast<unsigned>(p[i + 1]) << 8;
        }
        if (left > 2) {
            v |= p[i + 2];
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::string CutToChars(const std::string& utf8, int maxChars) {
    int chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) {
                return utf8.substr(0, i);
            }
            ++chars;
        }
    }
    return utf8;
}

}  // namespace QCHELPER
