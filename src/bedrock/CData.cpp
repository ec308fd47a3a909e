#include "bedrock/CData.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

namespace {

const int kDefaultCapacity = 127;

int toIndex(std::string_view::size_type pos) {
    return pos == std::string_view::npos ? CData::npos : static_cast<int>(pos);
}

}  // namespace

CData::CData()
    : m_length(0), m_buffer(new char[kDefaultCapacity + 1]), m_capacity(kDefaultCapacity) {
    m_buffer[0] = 0;
}

CData::CData(int capacity, bool)
    : m_length(0), m_buffer(nullptr), m_capacity(std::max(capacity, 0)) {
    m_buffer = new char[m_capacity + 1];
    m_buffer[0] = 0;
}

CData::CData(const char* p, int n)
    : m_length(std::max(n, 0)), m_buffer(nullptr), m_capacity(m_length) {
    m_buffer = new char[m_capacity + 1];
    if (p != nullptr) {
        std::memcpy(m_buffer, p, m_length);
    } else {
        std::memset(m_buffer, 0, m_length);
    }
    m_buffer[m_length] = 0;
}

CData::CData(const char* s) : CData(s, s != nullptr ? static_cast<int>(std::strlen(s)) : 0) {}

CData::CData(const std::string& s) : CData(s.data(), static_cast<int>(s.size())) {}

void CData::assignUnsigned(unsigned long long magnitude, bool negative) {
    if (magnitude == 0) {
        m_length = m_capacity = 1;
        m_buffer = new char[2]{'0', 0};
        return;
    }
    int digits = 0;
    for (unsigned long long v = magnitude; v != 0; v /= 10) {
        ++digits;
    }
    m_length = m_capacity = digits + (negative ? 1 : 0);
    m_buffer = new char[m_capacity + 1];
    m_buffer[m_length] = 0;
    int pos = m_length;
    for (unsigned long long v = magnitude; v != 0; v /= 10) {
        m_buffer[--pos] = static_cast<char>('0' + v % 10);
    }
    if (negative) {
        m_buffer[0] = '-';
    }
}

// The magnitude is taken unsigned so that the most negative value converts.
#define CDATA_SIGNED_CTOR(T)                                                       \
    CData::CData(T v) : m_length(0), m_buffer(nullptr), m_capacity(0) {            \
        unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) \
                                       : static_cast<unsigned long long>(v);       \
        assignUnsigned(mag, v < 0);                                                \
    }
CDATA_SIGNED_CTOR(int)
CDATA_SIGNED_CTOR(long)
CDATA_SIGNED_CTOR(long long)
#undef CDATA_SIGNED_CTOR

CData::CData(unsigned int v) : m_length(0), m_buffer(nullptr), m_capacity(0) {
    assignUnsigned(v, false);
}

CData::CData(unsigned long v) : m_length(0), m_buffer(nullptr), m_capacity(0) {
    assignUnsigned(v, false);
}

CData::CData(unsigned long long v) : m_length(0), m_buffer(nullptr), m_capacity(0) {
    assignUnsigned(v, false);
}

CData::CData(char c) : m_length(1), m_buffer(new char[2]{c, 0}), m_capacity(1) {}

CData::CData(bool b) : CData(b ? "true" : "false") {}

CData::CData(double x, int decimals) : m_length(0), m_buffer(nullptr), m_capacity(0) {
    if (decimals < 0 || decimals > 9) {
        m_buffer = new char[1]{0};
        return;
    }
    const bool negative = x < 0;
    const double mag = negative ? -x : x;
    // Integer parts beyond 32 bits are cut, as the text form has always done.
    uint32_t intPart = mag < 4294967296.0 ? static_cast<uint32_t>(mag) : 0xffffffffu;
    double fraction = mag - std::floor(mag);
    uint32_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        fraction *= 10;
        scale *= 10;
    }
    uint32_t digits = static_cast<uint32_t>(std::floor(fraction + 0.5));
    if (digits >= scale) {
        ++intPart;
        digits = 0;
    }
    std::string fracText = "0";
    if (digits != 0) {
        fracText.assign(decimals, '0');
        for (int i = decimals - 1; i >= 0; --i, digits /= 10) {
            fracText[i] = static_cast<char>('0' + digits % 10);
        }
        fracText.erase(fracText.find_last_not_of('0') + 1);
    }
    std::string text = negative ? "-" : "";
    text += std::to_string(intPart);
    text += '.';
    text += fracText;
    m_length = m_capacity = static_cast<int>(text.size());
    m_buffer = new char[m_capacity + 1];
    std::memcpy(m_buffer, text.c_str(), m_length + 1);
}

CData::CData(const CData& o) : CData(o.m_buffer, o.m_length) {}

CData::~CData() {
    delete[] m_buffer;
}

void CData::resize(int n) {
    if (n < m_capacity) {
        return;
    }
    char* fresh = new char[n + 1];
    std::memcpy(fresh, m_buffer, m_length);
    fresh[m_length] = 0;
    delete[] m_buffer;
    m_buffer = fresh;
    m_capacity = n;
}

void CData::reserveExact(int n) {
    if (n > m_capacity) {
        resize(n);
    }
}

char CData::getChar(int pos) const {
    return pos >= 0 && pos < m_length ? m_buffer[pos] : 0;
}

char* CData::getCData(char* dst, int size) const {
    if (size < 1) {
        return nullptr;
    }
    std::strncpy(dst, m_buffer, size - 1);
    dst[size - 1] = 0;
    return dst;
}

void CData::setchar(int pos, char c) {
    if (pos < 0) {
        return;
    }
    if (pos >= m_length) {
        const int oldLength = m_length;
        resize(pos + 1);
        m_length = pos + 1;
        // The bytes between the old end and pos are zeroed too, so the text
        // never exposes stale memory.
        std::memset(m_buffer + oldLength, 0, m_capacity + 1 - oldLength);
    }
    m_buffer[pos] = c;
}

void CData::setBufferSize(int n) {
    resize(n);
}

CData& CData::operator=(const CData& o) {
    if (&o == this) {
        return *this;
    }
    reserveExact(o.m_length);
    std::memcpy(m_buffer, o.m_buffer, o.m_length + 1);
    m_length = o.m_length;
    return *this;
}

CData& CData::operator=(const char* s) {
    if (s == nullptr) {
        erase();
        return *this;
    }
    const int n = static_cast<int>(std::strlen(s));
    reserveExact(n);
    // s may point into this very buffer (no reallocation happens then).
    std::memmove(m_buffer, s, n + 1);
    m_length = n;
    return *this;
}

bool CData::operator==(const char* s) const {
    return s != nullptr && std::strcmp(m_buffer, s) == 0;
}

bool CData::operator==(const CData& o) const {
    return std::strcmp(m_buffer, o.m_buffer) == 0;
}

bool CData::operator!=(const char* s) const {
    return !(*this == s);
}

bool CData::operator!=(const CData& o) const {
    return !(*this == o);
}

bool CData::operator<(const CData& o) const {
    return std::strcmp(m_buffer, o.m_buffer) < 0;
}

bool CData::operator<(const char* s) const {
    return std::strcmp(m_buffer, s) < 0;
}

bool CData::operator>(const CData& o) const {
    return std::strcmp(m_buffer, o.m_buffer) > 0;
}

bool CData::operator>(const char* s) const {
    return std::strcmp(m_buffer, s) > 0;
}

int CData::compare(const char* s, int n) const {
    return n <= 0 ? 0 : std::strncmp(m_buffer, s, n);
}

int CData::compare(const CData& o) const {
    return compare(o.m_buffer, o.m_length);
}

int CData::compareNoCase(const char* s, int n) const {
    return n <= 0 ? 0 : strncasecmp(m_buffer, s, n);
}

int CData::compareNoCase(const CData& o) const {
    return compareNoCase(o.m_buffer, o.m_length);
}

CData CData::operator+(const CData& o) const {
    CData r(m_length + o.m_length, true);
    r.appendBytes(m_buffer, m_length);
    r.appendBytes(o.m_buffer, o.m_length);
    return r;
}

CData CData::operator+(const char* s) const {
    if (s == nullptr) {
        return *this;
    }
    const int n = static_cast<int>(std::strlen(s));
    CData r(m_length + n, true);
    r.appendBytes(m_buffer, m_length);
    r.appendBytes(s, n);
    return r;
}

CData CData::operator+(char c) const {
    CData r(m_length + 1, true);
    r.appendBytes(m_buffer, m_length);
    r.appendBytes(&c, 1);
    return r;
}

void CData::appendBytes(const char* p, int n) {
    if (n <= 0) {
        return;
    }
    // p may point into this buffer (appending the text or a piece of it to
    // itself), which growing would free: keep the offset instead.
    const char* oldBuffer = m_buffer;
    const bool inside = p >= oldBuffer && p <= oldBuffer + m_capacity;
    const std::ptrdiff_t offset = p - oldBuffer;
    reserveExact(m_length + n);
    if (inside) {
        p = m_buffer + offset;
    }
    std::memmove(m_buffer + m_length, p, n);
    m_length += n;
    m_buffer[m_length] = 0;
}

CData& CData::operator+=(const CData& o) {
    appendBytes(o.m_buffer, o.m_length);
    return *this;
}

CData& CData::operator+=(const std::string& s) {
    appendBytes(s.data(), static_cast<int>(s.size()));
    return *this;
}

CData& CData::operator+=(const char* s) {
    if (s != nullptr) {
        appendBytes(s, static_cast<int>(std::strlen(s)));
    }
    return *this;
}

CData& CData::operator+=(char c) {
    appendBytes(&c, 1);
    return *this;
}

CData& CData::lowercase() {
    for (char* p = m_buffer; *p != 0; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return *this;
}

CData& CData::uppercase() {
    for (char* p = m_buffer; *p != 0; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return *this;
}

void CData::erase() {
    m_length = 0;
    m_buffer[0] = 0;
}

CData& CData::removeSpaces() {
    int begin = 0;
    while (begin < m_length && m_buffer[begin] == ' ') {
        ++begin;
    }
    int end = m_length;
    while (end > begin && m_buffer[end - 1] == ' ') {
        --end;
    }
    m_length = end - begin;
    std::memmove(m_buffer, m_buffer + begin, m_length);
    m_buffer[m_length] = 0;
    return *this;
}

CData& CData::removeLWS() {
    int p = 0;
    while (p + 2 < m_length) {
        if (m_buffer[p] == '\r' && m_buffer[p + 1] == '\n' &&
            (m_buffer[p + 2] == ' ' || m_buffer[p + 2] == '\t')) {
            m_buffer[p] = ' ';
            m_buffer[p + 1] = ' ';
            p += 2;
        } else {
            ++p;
        }
    }
    return *this;
}

namespace {

int findIn(const char* hay, int hayLen, const char* needle, int needleLen, int start) {
    if (start < 0 || start > hayLen) {
        return CData::npos;
    }
    if (needleLen == 0) {
        if (start < hayLen) {
            return start;
        }
        return hayLen > 0 ? 0 : CData::npos;
    }
    return toIndex(std::string_view(hay, hayLen).find(std::string_view(needle, needleLen), start));
}

}  // namespace

int CData::find(const CData& needle, int start) const {
    return findIn(m_buffer, m_length, needle.m_buffer, needle.m_length, start);
}

int CData::find(const char* needle, int start) const {
    return findIn(m_buffer, m_length, needle, static_cast<int>(std::strlen(needle)), start);
}

int CData::find_first_of(CData set, int start) const {
    return toIndex(
        std::string_view(m_buffer).find_first_of(set.m_buffer, static_cast<unsigned>(start)));
}

int CData::find_first_not_of(CData set, int start) const {
    return toIndex(
        std::string_view(m_buffer).find_first_not_of(set.m_buffer, static_cast<unsigned>(start)));
}

int CData::find_last_of(CData set, int start) const {
    return toIndex(
        std::string_view(m_buffer).find_last_of(set.m_buffer, static_cast<unsigned>(start)));
}

int CData::find_last_not_of(CData set, int start) const {
    return toIndex(
        std::string_view(m_buffer).find_last_not_of(set.m_buffer, static_cast<unsigned>(start)));
}

bool CData::isIn(char c, const char* set) {
    return c != 0 && std::strchr(set, c) != nullptr;
}

CData CData::substring(int start, int end) const {
    if (end == -1 || end == npos) {
        end = m_length;
    }
    if (start < 0 || end < start || end > m_length) {
        return CData();
    }
    return CData(m_buffer + start, end - start);
}

CData CData::substr(int pos, int count) const {
    if (count == npos) {
        return substring(pos, -1);
    }
    // Checked in 64 bits so that pos + count cannot wrap.
    if (count < 0 || pos < 0 || static_cast<long long>(pos) + count > m_length) {
        return CData();
    }
    return substring(pos, pos + count);
}

void CData::replace(int pos, int count, const CData& with) {
    if (pos < 0 || count <= 0 || static_cast<long long>(pos) + count > m_length) {
        return;
    }
    replace(pos, pos + count, with.m_buffer, with.m_length);
}

void CData::replace(int start, int end, const char* src, int n) {
    if (src == nullptr || start >= end || end > m_length) {
        return;
    }
    // Build the result apart: src may be this very buffer.
    std::string result(m_buffer, start);
    result.append(src, n);
    result.append(m_buffer + end, m_length - end);
    reserveExact(static_cast<int>(result.size()));
    std::memcpy(m_buffer, result.data(), result.size());
    m_length = static_cast<int>(result.size());
    m_buffer[m_length] = 0;
}

CData CData::parse(const char* delimiters, bool* notFound) {
    if (delimiters == nullptr) {
        return CData(0, true);
    }
    int i = 0;
    while (i < m_length && !isIn(m_buffer[i], delimiters)) {
        ++i;
    }
    if (i == m_length) {
        if (notFound != nullptr) {
            *notFound = true;
        }
        return CData();
    }
    int j = i;
    while (j < m_length && isIn(m_buffer[j], delimiters)) {
        ++j;
    }
    CData token(m_buffer, i);
    std::memmove(m_buffer, m_buffer + j, m_length - j + 1);
    m_length -= j;
    if (notFound != nullptr) {
        *notFound = false;
    }
    return token;
}

CData CData::getLine(bool* noLine) {
    const void* lf = std::memchr(m_buffer, '\n', m_length);
    if (lf == nullptr) {
        if (noLine != nullptr) {
            *noLine = true;
        }
        return CData();
    }
    const int lfPos = static_cast<int>(static_cast<const char*>(lf) - m_buffer);
    int lineLen = lfPos;
    if (lineLen > 0 && m_buffer[lineLen - 1] == '\r') {
        --lineLen;
    }
    CData line(m_buffer, lineLen);
    const int cut = lfPos + 1;
    std::memmove(m_buffer, m_buffer + cut, m_length - cut + 1);
    m_length -= cut;
    if (noLine != nullptr) {
        *noLine = false;
    }
    return line;
}

namespace {

// Shared by the integer conversions; the accumulator wraps like the fixed
// width it stands for (done unsigned to stay defined).
template <typename U>
U convertDigits(const char* p, int length, bool* negative) {
    int i = 0;
    while (i < length && std::isspace(static_cast<unsigned char>(p[i]))) {
        ++i;
    }
    *negative = false;
    if (i < length && p[i] == '-') {
        *negative = true;
        ++i;
    }
    U value = 0;
    while (i < length && p[i] >= '0' && p[i] <= '9') {
        value = static_cast<U>(value * 10u + static_cast<U>(p[i] - '0'));
        ++i;
    }
    return *negative ? static_cast<U>(0u - value) : value;
}

}  // namespace

int CData::convertInt() const {
    bool negative = false;
    return static_cast<int32_t>(convertDigits<uint32_t>(m_buffer, m_length, &negative));
}

long CData::convertLong() const {
    return convertInt();
}

long long CData::convertInt64() const {
    bool negative = false;
    return static_cast<int64_t>(convertDigits<uint64_t>(m_buffer, m_length, &negative));
}

double CData::convertDouble() const {
    // The buffer is always terminated, so the scan ends at the terminator.
    const char* p = m_buffer;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    }
    uint32_t integer = 0;
    while (*p >= '0' && *p <= '9') {
        integer = integer * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    uint32_t fraction = 0;
    double divisor = 1.0;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            fraction = fraction * 10u + static_cast<uint32_t>(*p - '0');
            divisor *= 10.0;
            ++p;
        }
    }
    return sign * (static_cast<int32_t>(integer) + static_cast<int32_t>(fraction) / divisor);
}

std::string CData::convertString() const {
    return std::string(m_buffer);
}

std::ostream& operator<<(std::ostream& out, const CData& s) {
    return out << s.c_str();
}

CData operator+(const char* s, const CData& o) {
    return CData(s) + o;
}

bool operator==(const char* s, const CData& o) {
    return o == s;
}

bool operator!=(const char* s, const CData& o) {
    return o != s;
}
