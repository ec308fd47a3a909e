#include "bedrock/CStrReader.h"

#include <cstdint>
#include <cstring>

namespace ORLEX {

namespace {
const char kEmpty[] = "";
}

CStrReader::CStrReader(const char* s)
    : m_start(s != nullptr ? s : kEmpty),
      m_cursor(m_start),
      m_limit(static_cast<int>(std::strlen(m_start))) {}

CStrReader::CStrReader(const char* s, int n)
    : m_start(s != nullptr ? s : kEmpty),
      m_cursor(m_start),
      m_limit(s != nullptr && n > 0 ? n : 0) {}

bool CStrReader::eof() const {
    return m_cursor - m_start >= m_limit || *m_cursor == 0;
}

char CStrReader::currChar() const {
    return eof() ? 0 : *m_cursor;
}

void CStrReader::skipSpaces() {
    while (!eof() && *m_cursor == ' ') {
        ++m_cursor;
    }
}

int CStrReader::take(CData& out, const char* from, const char* to) {
    const int n = static_cast<int>(to - from);
    if (n > 0) {
        out += CData(from, n);
    }
    return n;
}

int CStrReader::read(CData& out, int n) {
    skipSpaces();
    const char* from = m_cursor;
    while (!eof() && (n < 0 || m_cursor - from < n)) {
        ++m_cursor;
    }
    return take(out, from, m_cursor);
}

int CStrReader::read(CData& out, const char* delimiters, bool skipDelimiters) {
    skipSpaces();
    const char* from = m_cursor;
    while (!eof() && !CData::isIn(*m_cursor, delimiters)) {
        ++m_cursor;
    }
    const int n = take(out, from, m_cursor);
    if (skipDelimiters) {
        skip(delimiters);
    }
    return n;
}

int CStrReader::read(CData& out, char delimiter, bool skipDelimiter) {
    skipSpaces();
    const char* from = m_cursor;
    while (!eof() && *m_cursor != delimiter) {
        ++m_cursor;
    }
    const int n = take(out, from, m_cursor);
    if (skipDelimiter && !eof()) {
        ++m_cursor;
    }
    return n;
}

int CStrReader::readLine(CData& out) {
    skipSpaces();
    const char* from = m_cursor;
    while (!eof() && *m_cursor != '\r' && *m_cursor != '\n') {
        ++m_cursor;
    }
    const int n = take(out, from, m_cursor);
    if (!eof() && *m_cursor == '\r') {
        ++m_cursor;
    }
    if (!eof() && *m_cursor == '\n') {
        ++m_cursor;
    }
    return n;
}

int CStrReader::readInt() {
    skipSpaces();
    bool negative = false;
    if (!eof() && *m_cursor == '-') {
        negative = true;
        ++m_cursor;
    }
    uint32_t value = 0;
    while (!eof() && *m_cursor >= '0' && *m_cursor <= '9') {
        value = value * 10u + static_cast<uint32_t>(*m_cursor - '0');
        ++m_cursor;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double CStrReader::readDouble() {
    skipSpaces();
    double sign = 1.0;
    if (!eof() && *m_cursor == '-') {
        sign = -1.0;
        ++m_cursor;
    }
    uint32_t integer = 0;
    while (!eof() && *m_cursor >= '0' && *m_cursor <= '9') {
        integer = integer * 10u + static_cast<uint32_t>(*m_cursor - '0');
        ++m_cursor;
    }
    uint32_t fraction = 0;
    double divisor = 1.0;
    if (!eof() && *m_cursor == '.') {
        ++m_cursor;
        while (!eof() && *m_cursor >= '0' && *m_cursor <= '9') {
            fraction = fraction * 10u + static_cast<uint32_t>(*m_cursor - '0');
            divisor *= 10.0;
            ++m_cursor;
        }
    }
    return sign * (static_cast<int32_t>(integer) + static_cast<int32_t>(fraction) / divisor);
}

int CStrReader::skip(int n) {
    int count = 0;
    while (count < n && !eof()) {
        ++m_cursor;
        ++count;
    }
    return count;
}

int CStrReader::skip(char c) {
    int count = 0;
    while (!eof() && *m_cursor == c) {
        ++m_cursor;
        ++count;
    }
    return count;
}

int CStrReader::skip(const char* set) {
    int count = 0;
    while (!eof() && CData::isIn(*m_cursor, set)) {
        ++m_cursor;
        ++count;
    }
    return count;
}

int CStrReader::skipLWS() {
    return skip(" \t\r\n");
}

bool CStrReader::match(char c) {
    while (!eof() && *m_cursor != c) {
        ++m_cursor;
    }
    return !eof();
}

bool CStrReader::match(const char* set) {
    while (!eof()) {
        const bool found = CData::isIn(*m_cursor, set);
        ++m_cursor;
        if (found) {
            return true;
        }
    }
    return false;
}

int CStrReader::indexOf(char c) const {
    for (const char* p = m_cursor; p - m_start < m_limit && *p != 0; ++p) {
        if (*p == c) {
            return static_cast<int>(p - m_cursor);
        }
    }
    return -1;
}

int CStrReader::indexOf(const char* s, char c) {
    if (s == nullptr || c == 0) {
        return -1;
    }
    const char* p = std::strchr(s, c);
    return p != nullptr ? static_cast<int>(p - s) : -1;
}

}  // namespace ORLEX
