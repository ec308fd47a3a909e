#include "bedrock/CFormatMessage.h"

#include <cstring>
#include <fstream>
#include <map>

#include "bedrock/CData.h"

namespace ORLEX {

namespace {

constexpr size_t kMaxLine = 255;

std::map<int, std::string>& table() {
    static std::map<int, std::string> messages;
    return messages;
}

}  // namespace

std::string CFormatMessage::format(int code) {
    if (code >= 1 && code <= 19999) {
        const char* text = strerrordesc_np(code);
        return text != nullptr ? std::string(text) : std::string();
    }
    auto it = table().find(code);
    return it == table().end() ? std::string("???") : it->second;
}

int CFormatMessage::loadMsgResource(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    std::ifstream in(path);
    if (!in.is_open()) {
        return -1;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine) {
            line.resize(kMaxLine);
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // files written on Windows
        }
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line[start] == '!') {
            continue;
        }
        const size_t eq = line.find('=', start);
        CData key(line.substr(start, eq == std::string::npos ? std::string::npos : eq - start));
        CData value(eq == std::string::npos ? std::string() : line.substr(eq + 1));
        value.removeSpaces();
        table()[key.convertInt()] = value.convertString();
    }
    return 0;
}

void CFormatMessage::clear() {
    table().clear();
}

}  // namespace ORLEX
