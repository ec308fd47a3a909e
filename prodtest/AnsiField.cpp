#include "prodtest/AnsiField.h"

#include <cstring>

#include "prodtest/TextConvert.h"

namespace QCHELPER {

std::string WideToAnsiCut(const std::string& uiText, std::size_t maxBytes) {
    std::string whole = WideToAnsi(uiText);
    if (whole.size() <= maxBytes) {
        return whole;
    }
    // Character by character (the code pages in use have no shift states),
    // so a cut never leaves half a double-byte character behind.
    std::string out;
    std::size_t start = 0;
    while (start < uiText.size()) {
        std::size_t end = start + 1;
        while (end < uiText.size() && (static_cast<unsigned char>(uiText[end]) & 0xC0) == 0x80) {
            ++end;
        }
        std::string character = WideToAnsi(uiText.substr(start, end - start));
        if (out.size() + character.size() > maxBytes) {
            break;
        }
        out += character;
        start = end;
    }
    return out;
}

void PutAnsiField(char* field, std::size_t width, const std::string& uiText) {
    std::string text = WideToAnsiCut(uiText, width);
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size());
}

}  // namespace QCHELPER
