#include "platform/mfc/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/CResources.h"

namespace {

bool IsLead(unsigned char c) {
    return (c & 0xC0) != 0x80;
}

std::string VFormat(const char* format, va_list args) {
    if (format == nullptr) {
        return {};
    }
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (n < 0) {
        return {};
    }
    if (static_cast<std::size_t>(n) < sizeof(small)) {
        return std::string(small, static_cast<std::size_t>(n));
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::size_t CString::ByteOffset(int index) const {
    if (index <= 0) {
        return 0;
    }
    std::size_t i = 0;
    int chars = 0;
    while (i < m_text.size()) {
        if (IsLead(static_cast<unsigned char>(m_text[i]))) {
            if (chars == index) {
                return i;
            }
            ++chars;
        }
        ++i;
    }
    return m_text.size();
}

int CString::CharIndex(std::size_t byteOffset) const {
    int chars = 0;
    for (std::size_t i = 0; i < byteOffset && i < m_text.size(); ++i) {
        if (IsLead(static_cast<unsigned char>(m_text[i]))) {
            ++chars;
        }
    }
    return chars;
}

int CString::GetLength() const {
    return CharIndex(m_text.size());
}

unsigned CString::operator[](int index) const {
    if (index < 0) {
        return 0;
    }
    std::size_t b = ByteOffset(index);
    if (b >= m_text.size()) {
        return 0;
    }
    auto c = static_cast<unsigned char>(m_text[b]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra && b + k < m_text.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(m_text[b + k]) & 0x3F);
    }
    return cp;
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, ByteOffset(count)));
}

CString CString::Right(int count) const {
    int len = GetLength();
    if (count >= len) {
        return *this;
    }
    return Mid(len - std::max(count, 0));
}

CString CString::Mid(int first) const {
    return CString(m_text.substr(ByteOffset(first)));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) {
        first = 0;
    }
    if (count <= 0) {
        return CString();
    }
    std::size_t b = ByteOffset(first);
    std::size_t e = ByteOffset(first + count);
    return CString(m_text.substr(b, e - b));
}

int CString::Find(const char* sub, int start) const {
    if (sub == nullptr) {
        return -1;
    }
    std::size_t pos = m_text.find(sub, ByteOffset(start));
    return pos == std::string::npos ? -1 : CharIndex(pos);
}

int CString::Find(char ch, int start) const {
    std::size_t pos = m_text.find(ch, ByteOffset(start));
    return pos == std::string::npos ? -1 : CharIndex(pos);
}

int CString::ReverseFind(char ch) const {
    std::size_t pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : CharIndex(pos);
}

CString CString::SpanIncluding(const char* set) const {
    std::size_t n = std::strspn(m_text.c_str(), set ? set : "");
    return CString(m_text.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
    std::size_t n = std::strcspn(m_text.c_str(), set ? set : "");
    return CString(m_text.substr(0, n));
}

CString CString::Tokenize(const char* delimiters, int& start) const {
    if (start < 0) {
        return CString();
    }
    const std::string delims = delimiters ? delimiters : "";
    std::size_t b = m_text.find_first_not_of(delims, ByteOffset(start));
    if (b == std::string::npos || b >= m_text.size()) {
        start = -1;
        return CString();
    }
    std::size_t e = m_text.find_first_of(delims, b);
    if (e == std::string::npos) {
        e = m_text.size();
    }
    start = CharIndex(e) + (e < m_text.size() ? 1 : 0);
    return CString(m_text.substr(b, e - b));
}

int CString::Replace(const char* from, const char* to) {
    if (from == nullptr || *from == '\0') {
        return 0;
    }
    std::string f = from, t = to ? to : "";
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(f, pos)) != std::string::npos) {
        m_text.replace(pos, f.size(), t);
        pos += t.size();
        ++count;
    }
    return count;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (auto& c : m_text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch) {
    auto old = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(old - m_text.size());
}

int CString::Insert(int index, const char* text) {
    m_text.insert(ByteOffset(index), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (count > 0 && index >= 0) {
        std::size_t b = ByteOffset(index);
        m_text.erase(b, ByteOffset(index + count) - b);
    }
    return GetLength();
}

CString& CString::Trim() {
    return TrimLeft().TrimRight();
}
CString& CString::TrimLeft() {
    return TrimLeft(" \t\r\n\v\f");
}
CString& CString::TrimRight() {
    return TrimRight(" \t\r\n\v\f");
}
CString& CString::Trim(const char* chars) {
    return TrimLeft(chars).TrimRight(chars);
}

CString& CString::TrimLeft(const char* chars) {
    std::size_t b = m_text.find_first_not_of(chars ? chars : "");
    m_text.erase(0, b == std::string::npos ? m_text.size() : b);
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    std::size_t e = m_text.find_last_not_of(chars ? chars : "");
    m_text.erase(e == std::string::npos ? 0 : e + 1);
    return *this;
}

CString& CString::TrimLeft(char ch) {
    char set[2] = {ch, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(char ch) {
    char set[2] = {ch, '\0'};
    return TrimRight(set);
}

CString& CString::MakeUpper() {
    for (auto& c : m_text) {
        c = Upper(c);
    }
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_text) {
        c = Lower(c);
    }
    return *this;
}

CString& CString::MakeReverse() {
    std::string out;
    std::size_t i = m_text.size();
    while (i > 0) {
        std::size_t e = i;
        do {
            --i;
        } while (i > 0 && !IsLead(static_cast<unsigned char>(m_text[i])));
        out.append(m_text, i, e - i);
    }
    m_text = out;
    return *this;
}

int CString::Compare(const char* other) const {
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const {
    const char* a = m_text.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        char x = Lower(*a), y = Lower(*b);
        if (x != y || x == '\0') {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : (x != y);
        }
    }
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_text = VFormat(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_text += VFormat(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id) {
    auto s = mfc::CResources::Instance().FindString(id);
    if (!s) {
        return FALSE;
    }
    m_text = *s;
    return TRUE;
}

char* CString::GetBuffer(int minBytes) {
    if (minBytes > 0 && m_text.size() < static_cast<std::size_t>(minBytes)) {
        m_text.resize(static_cast<std::size_t>(minBytes), '\0');
    }
    return &m_text[0];
}

char* CString::GetBufferSetLength(int bytes) {
    m_text.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    return &m_text[0];
}

void CString::ReleaseBuffer(int newBytes) {
    if (newBytes < 0) {
        m_text.resize(std::strlen(m_text.c_str()));
    } else if (static_cast<std::size_t>(newBytes) <= m_text.size()) {
        m_text.resize(static_cast<std::size_t>(newBytes));
    }
}
