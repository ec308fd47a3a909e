#include "platform/office/XlsxText.h"

namespace office {

namespace {

int hexValue(char c) {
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

// The code unit of an escape "_xHHHH_" at text[at], or -1.
int escapeAt(std::string_view text, size_t at) {
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') {
        return -1;
    }
    int value = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

const char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned unit) {
    out += "_x";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
    out += '_';
}

}  // namespace

std::string decodeStoredText(std::string_view stored) {
    if (stored.find("_x") == std::string_view::npos) {
        return std::string(stored);
    }
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size();) {
        const int unit = escapeAt(stored, i);
        if (unit < 0) {
            out += stored[i++];
            continue;
        }
        uint32_t cp = static_cast<uint32_t>(unit);
        size_t used = 7;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const int low = escapeAt(stored, i + 7);
            if (low < 0xDC00 || low > 0xDFFF) {
                out += stored[i++];
                continue;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            used = 14;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            out += stored[i++];
            continue;
        }
        appendUtf8(out, cp);
        i += used;
    }
    return out;
}

std::string encodeStoredText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '_' && escapeAt(text, i) >= 0) {
            appendEscape(out, '_');  // a literal escape stays literal
            continue;
        }
        if ((c < 0x20 && c != '\t' && c != '\n') || c == '\r') {
            appendEscape(out, c);
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

size_t utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) {
            units += (c >= 0xF0) ? 2 : 1;
        }
    }
    return units;
}

}  // namespace office
