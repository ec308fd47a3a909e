#include "platform/office/NumberFormats.h"

#include <cctype>
#include <map>

namespace office {

namespace {

// The built-in formats whose code does not depend on the locale.
const std::map<uint32_t, std::string_view>& builtinCodes() {
    static const std::map<uint32_t, std::string_view> codes = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},
        {14, "mm-dd-yy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yy h:mm"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mmss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    return codes;
}

bool isBuiltinDateId(uint32_t id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// True when the bracket text (without the brackets) is an elapsed-time unit.
bool isElapsedTime(std::string_view inner) {
    if (inner.empty()) {
        return false;
    }
    const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(inner[0])));
    if (unit != 'h' && unit != 'm' && unit != 's') {
        return false;
    }
    for (char c : inner) {
        if (std::tolower(static_cast<unsigned char>(c)) != unit) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string builtinFormatCode(uint32_t id) {
    const auto& codes = builtinCodes();
    const auto it = codes.find(id);
    return it == codes.end() ? std::string() : std::string(it->second);
}

int builtinFormatId(std::string_view code) {
    for (const auto& [id, text] : builtinCodes()) {
        if (text == code) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

bool isDateFormat(uint32_t id, std::string_view code) {
    if (code.empty()) {
        return isBuiltinDateId(id);
    }
    if (equalsNoCase(code, "General")) {
        return false;
    }
    // Only the first section decides: it is the one positive numbers use.
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        switch (c) {
            case ';':
                return false;
            case '"': {
                const size_t end = code.find('"', i + 1);
                if (end == std::string_view::npos) {
                    return false;
                }
                i = end;
                break;
            }
            case '\\':
            case '_':
            case '*':
                ++i;  // the next character is a literal
                break;
            case '[': {
                const size_t end = code.find(']', i + 1);
                if (end == std::string_view::npos) {
                    return false;
                }
                if (isElapsedTime(code.substr(i + 1, end - i - 1))) {
                    return true;
                }
                i = end;
                break;
            }
            default: {
                const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') {
                    return true;
                }
                // "e" is the era year, "E+" / "E-" an exponent.
                if (lower == 'e' && (i + 1 >= code.size() ||
                                     (code[i + 1] != '+' && code[i + 1] != '-'))) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

bool isTextFormat(uint32_t id, std::string_view code) {
    return code.empty() ? id == kTextFormatId : code == "@";
}

}  // namespace office
