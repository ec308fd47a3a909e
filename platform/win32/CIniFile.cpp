#include "platform/win32/CIniFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "bedrock/AtomicFile.h"
#include "bedrock/CodePage.h"

namespace win32 {

namespace {
const char* const kSpaces = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(kSpaces);
    if (b == std::string::npos) {
        return {};
    }
    auto e = s.find_last_not_of(kSpaces);
    return s.substr(b, e - b + 1);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

CIniFile::Line CIniFile::Classify(const std::string& raw) {
    Line line;
    line.raw = raw;
    std::string t = Trim(raw);
    if (t.empty() || t[0] == ';') {
        return line;
    }
    if (t[0] == '[') {
        auto close = t.find(']');
        if (close != std::string::npos) {
            line.kind = Line::Section;
            line.name = Trim(t.substr(1, close - 1));
        }
        return line;
    }
    auto eq = t.find('=');
    if (eq == std::string::npos) {
        return line;
    }
    line.kind = Line::Key;
    line.name = Trim(t.substr(0, eq));
    std::string v = Trim(t.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    line.value = v;
    return line;
}

bool CIniFile::Load(const std::string& path) {
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    m_bom = data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (m_bom) {
        data.erase(0, 3);
    }
    Parse(ORLEX::toUtf8Auto(data));
    return true;
}

void CIniFile::Parse(const std::string& utf8) {
    m_lines.clear();
    m_eol = utf8.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto nl = utf8.find('\n', pos);
        std::string raw = utf8.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        m_lines.push_back(Classify(raw));
        if (nl == std::string::npos) {
            break;
        }
        pos = nl + 1;
    }
}

std::string CIniFile::Text() const {
    std::string out = m_bom ? "\xEF\xBB\xBF" : "";
    for (const auto& l : m_lines) {
        out += l.raw + m_eol;
    }
    return out;
}

bool CIniFile::Save(const std::string& path) const {
    return ORLEX::writeFileAtomically(path, Text(), ORLEX::FileAccess::Shared);
}

int CIniFile::FindSection(const std::string& section) const {
    std::string name = Trim(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Section && EqualsNoCase(m_lines[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::size_t CIniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section) {
        ++i;
    }
    return i;
}

std::optional<std::string> CIniFile::Get(const std::string& section, const std::string& key) const {
    int s = FindSection(section);
    if (s < 0) {
        return std::nullopt;
    }
    std::string name = Trim(key);
    for (std::size_t i = s + 1, e = SectionEnd(s); i < e; ++i) {
        if (m_lines[i].kind == Line::Key && EqualsNoCase(m_lines[i].name, name)) {
            return m_lines[i].value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> CIniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& l : m_lines) {
        if (l.kind != Line::Section) {
            continue;
        }
        bool seen = false;
        for (const auto& n : names) {
            seen = seen || EqualsNoCase(n, l.name);
        }
        if (!seen) {
            names.push_back(l.name);
        }
    }
    return names;
}

std::vector<std::string> CIniFile::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    int s = FindSection(section);
    if (s < 0) {
        return names;
    }
    for (std::size_t i = s + 1, e = SectionEnd(s); i < e; ++i) {
        if (m_lines[i].kind != Line::Key) {
            continue;
        }
        bool seen = false;
        for (const auto& n : names) {
            seen = seen || EqualsNoCase(n, m_lines[i].name);
        }
        if (!seen) {
            names.push_back(m_lines[i].name);
        }
    }
    return names;
}

void CIniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    std::string name = Trim(key);
    int s = FindSection(section);
    if (s < 0) {
        Line header = Classify("[" + Trim(section) + "]");
        m_lines.push_back(header);
        m_lines.push_back(Classify(name + "=" + value));
        return;
    }
    std::size_t end = SectionEnd(s);
    std::size_t insertAt = s + 1;
    for (std::size_t i = s + 1; i < end; ++i) {
        Line& l = m_lines[i];
        if (l.kind == Line::Key && EqualsNoCase(l.name, name)) {
            // Keep the spelling the file already uses for the key.
            l = Classify(l.name + "=" + value);
            return;
        }
        if (!Trim(l.raw).empty()) {
            insertAt = i + 1;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<long>(insertAt), Classify(name + "=" + value));
}

bool CIniFile::RemoveKey(const std::string& section, const std::string& key) {
    int s = FindSection(section);
    if (s < 0) {
        return false;
    }
    std::string name = Trim(key);
    for (std::size_t i = s + 1, e = SectionEnd(s); i < e; ++i) {
        if (m_lines[i].kind == Line::Key && EqualsNoCase(m_lines[i].name, name)) {
            m_lines.erase(m_lines.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool CIniFile::RemoveSection(const std::string& section) {
    int s = FindSection(section);
    if (s < 0) {
        return false;
    }
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + static_cast<long>(SectionEnd(s)));
    return true;
}

}  // namespace win32
