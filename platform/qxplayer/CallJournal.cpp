#include "platform/qxplayer/CallJournal.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace standin {

uint32_t journalDigest(const void* data, size_t size) {
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

std::string journalRecord(const void* data, size_t size) {
    if (!data) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%zu:%08x", size, journalDigest(data, size));
    return text;
}

void CallJournal::setEnabled(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_on = on;
    if (!on) {
        m_lines.clear();
    }
}

void CallJournal::add(std::string line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_on) {
        return;
    }
    m_lines.push_back(std::move(line));
    if (m_lines.size() > kMaxLines) {
        m_lines.pop_front();
    }
}

bool CallJournal::next(std::string* line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lines.empty()) {
        return false;
    }
    *line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

namespace detail {

void writeValue(std::ostream& out, const char* text) {
    if (!text) {
        out << "null";
        return;
    }
    // Texts from callers may be long or hold anything: cut, and quotes escaped.
    out << '"';
    size_t n = strnlen(text, 256);
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '"' || text[i] == '\\') {
            out << '\\';
        }
        out << text[i];
    }
    out << (text[n] != 0 ? "...\"" : "\"");
}

void writeValue(std::ostream& out, const Rec& r) {
    out << journalRecord(r.data, r.size);
}

void writeValue(std::ostream& out, const Secret& s) {
    if (!s.text) {
        out << "null";
        return;
    }
    out << '<' << std::strlen(s.text) << " chars>";
}

std::string nextName(const char*& names) {
    while (*names == ' ' || *names == ',') {
        ++names;
    }
    const char* begin = names;
    int depth = 0;
    const char* open = nullptr;
    for (; *names != 0 && (depth > 0 || *names != ','); ++names) {
        if (*names == '(') {
            if (depth++ == 0) {
                open = names;
            }
        } else if (*names == ')') {
            --depth;
        }
    }
    std::string item(begin, names);
    if (open) {
        // rec(buf, len) -> buf
        std::string inner(open + 1, names);
        size_t end = 0;
        while (end < inner.size() &&
               (std::isalnum(static_cast<unsigned char>(inner[end])) || inner[end] == '_' ||
                inner[end] == ' ' || inner[end] == '&' || inner[end] == '*')) {
            ++end;
        }
        item = inner.substr(0, end);
    }
    std::string name;
    for (char c : item) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            name += c;
        }
    }
    return name;
}

}  // namespace detail

}  // namespace standin
