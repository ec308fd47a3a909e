#include "bedrock/SqlText.h"

#include <cctype>
#include <cstring>
#include <string>

namespace ORLEX {
namespace Sql {

namespace {

bool identStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

void skipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
}

bool readIdent(const std::string& s, size_t& i, std::string* out = nullptr) {
    if (i >= s.size() || !identStart(s[i])) {
        return false;
    }
    size_t b = i;
    while (i < s.size() && identChar(s[i])) {
        ++i;
    }
    if (out != nullptr) {
        *out = s.substr(b, i - b);
    }
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// One select item starting at i; stops before "," or the end.
bool readSelectItem(const std::string& s, size_t& i) {
    skipBlanks(s, i);
    if (i < s.size() && s[i] == '*') {
        ++i;
    } else {
        if (!readIdent(s, i)) {
            return false;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            if (i < s.size() && s[i] == '*') {
                ++i;
            } else if (!readIdent(s, i)) {
                return false;
            }
        } else if (i < s.size() && s[i] == '(') {
            ++i;
            skipBlanks(s, i);
            if (i < s.size() && s[i] == '*') {
                ++i;
            } else if (!readIdent(s, i)) {
                return false;
            }
            skipBlanks(s, i);
            if (i >= s.size() || s[i] != ')') {
                return false;
            }
            ++i;
        }
    }
    size_t save = i;
    skipBlanks(s, i);
    std::string word;
    size_t w = i;
    if (readIdent(s, w, &word) && lower(word) == "as") {
        i = w;
        skipBlanks(s, i);
        if (!readIdent(s, i)) {
            return false;
        }
        skipBlanks(s, i);
    } else {
        i = save;
        skipBlanks(s, i);
    }
    return true;
}

}  // namespace

bool isIdentifier(const char* name) {
    if (name == nullptr || !identStart(name[0])) {
        return false;
    }
    for (const char* p = name + 1; *p != 0; ++p) {
        if (!identChar(*p)) {
            return false;
        }
    }
    return true;
}

bool isIdentifier(const CData& name) {
    return !hasZeroByte(name) && isIdentifier(name.c_str());
}

bool isSelectList(const CData& list) {
    if (hasZeroByte(list)) {
        return false;
    }
    const std::string s = list.c_str();
    size_t i = 0;
    for (;;) {
        if (!readSelectItem(s, i)) {
            return false;
        }
        if (i == s.size()) {
            return true;
        }
        if (s[i] != ',') {
            return false;
        }
        ++i;
    }
}

bool isOrderList(const char* list) {
    if (list == nullptr) {
        return false;
    }
    const std::string s = list;
    size_t i = 0;
    for (;;) {
        skipBlanks(s, i);
        if (!readIdent(s, i)) {
            return false;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            if (!readIdent(s, i)) {
                return false;
            }
        }
        skipBlanks(s, i);
        std::string word;
        size_t w = i;
        if (readIdent(s, w, &word)) {
            const std::string l = lower(word);
            if (l != "asc" && l != "desc") {
                return false;
            }
            i = w;
            skipBlanks(s, i);
        }
        if (i == s.size()) {
            return true;
        }
        if (s[i] != ',') {
            return false;
        }
        ++i;
    }
}

bool isComparison(const char* op) {
    if (op == nullptr) {
        return false;
    }
    std::string s = op;
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    if (b == std::string::npos) {
        return false;
    }
    s = lower(s.substr(b, e - b + 1));
    static const char* const ops[] = {"=",  "==",   "!=", "<>",       "<",    "<=",    ">",
                                      ">=", "like", "is", "not like", "glob", "is not"};
    for (const char* o : ops) {
        if (s == o) {
            return true;
        }
    }
    return false;
}

bool isJoin(const char* join) {
    if (join == nullptr) {
        return false;
    }
    std::string s = join;
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    if (b == std::string::npos) {
        return false;
    }
    s = lower(s.substr(b, e - b + 1));
    return s == "and" || s == "or";
}

CData quote(const CData& value) {
    CData out(value.length() + 2, true);
    out += '\'';
    const char* p = value.c_str();
    const int n = value.length();
    int run = 0;  // start of the pending run without quotes
    for (int i = 0; i < n; ++i) {
        if (p[i] == '\'') {
            out += CData(p + run, i - run + 1);
            out += '\'';
            run = i + 1;
        }
    }
    out += CData(p + run, n - run);
    out += '\'';
    return out;
}

bool isNumberText(const CData& value) {
    const char* p = value.c_str();
    const int n = value.length();
    int i = 0;
    if (i < n && p[i] == '-') {
        ++i;
    }
    int digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(p[i]))) {
        ++i;
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && p[i] == '.') {
        ++i;
        int frac = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(p[i]))) {
            ++i;
            ++frac;
        }
        if (frac == 0) {
            return false;
        }
    }
    return i == n;
}

bool hasZeroByte(const CData& text) {
    return std::memchr(text.c_str(), 0, static_cast<size_t>(text.length())) != nullptr;
}

}  // namespace Sql
}  // namespace ORLEX
