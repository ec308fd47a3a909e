#include "prodtest/LangFormat.h"

std::string FillLangText(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            char kind = text[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next < values.size()) {
                out += values[next++];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
