#include "wirecore/SecretRedaction.h"

#include <cctype>
#include <cstring>

namespace ORLEX {
namespace Net {

namespace {

const char* const kSecretNames[] = {"secret", "password", "passwd", "pwd", "key", "token"};

bool isSecretName(const std::string& name) {
    std::string lower;
    lower.reserve(name.size());
    for (char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* n : kSecretNames) {
        if (lower.find(n) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// End of the JSON string whose opening quote is at `open`: the index of its
// closing quote, or npos when it never closes.
size_t stringEnd(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return std::string::npos;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string redactSecrets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t close = stringEnd(text, i);
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, close + 1 - i);
        const std::string name = text.substr(i + 1, close - i - 1);
        i = close + 1;
        size_t colon = i;
        while (colon < text.size() && isBlank(text[colon])) {
            ++colon;
        }
        if (colon >= text.size() || text[colon] != ':' || !isSecretName(name)) {
            continue;  // not a member name, or not a secret one
        }
        size_t value = colon + 1;
        while (value < text.size() && isBlank(text[value])) {
            ++value;
        }
        out.append(text, i, value - i);
        size_t end = value;
        if (value < text.size() && text[value] == '"') {
            const size_t valueClose = stringEnd(text, value);
            end = valueClose == std::string::npos ? text.size() : valueClose + 1;
        } else {
            while (end < text.size() && std::strchr(",}] \t\r\n", text[end]) == nullptr) {
                ++end;
            }
        }
        out += "\"<hidden>\"";
        i = end;
    }
    return out;
}

}  // namespace Net
}  // namespace ORLEX
