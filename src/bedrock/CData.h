#pragma once

// CData: the libraries' own text type. Owns a NUL-terminated character buffer
// with a length and a capacity; grows to exactly the size needed and never
// shrinks. Searches report "not found" as 0x7fffffff (CData::npos), not -1.
// No lock: one object is used by one thread at a time.

#include <iosfwd>
#include <string>

#include "bedrock/BedrockExport.h"

class BEDROCK_API CData {
public:
    // Value every search returns when nothing is found.
    static constexpr int npos = 0x7fffffff;

    // Empty text with room for 127 characters.
    CData();
    // Empty text with room for `capacity` characters; the flag has no effect.
    CData(int capacity, bool);
    // The first n bytes of p, zero bytes included; a null p gives n zero bytes.
    CData(const char* p, int n);
    // s up to its terminator; null gives the empty text (capacity 0).
    CData(const char* s);
    CData(const std::string& s);
    // Decimal text; capacity = length.
    explicit CData(int v);
    explicit CData(unsigned int v);
    explicit CData(long v);
    explicit CData(unsigned long v);
    explicit CData(long long v);
    explicit CData(unsigned long long v);
    // The one character c.
    explicit CData(char c);
    // "true" or "false".
    explicit CData(bool b);
    // Fixed-point text with trailing zeros of the fraction dropped ("2.0" for
    // (2.0, 4)); empty for decimals outside 0..9.
    CData(double x, int decimals);
    // Deep copy; capacity = the source's length.
    CData(const CData& o);
    ~CData();

    int length() const { return m_length; }
    int size() const { return m_length; }
    int capacity() const { return m_capacity; }
    bool empty() const { return m_length == 0; }
    const char* c_str() const { return m_buffer; }

    // Character at pos for 0 <= pos < length, otherwise 0.
    char getChar(int pos) const;
    char operator[](int pos) const { return getChar(pos); }
    // Copies at most size-1 characters (zero-terminated, rest zero-filled) into
    // dst and returns dst; a size below 1 writes nothing and returns null.
    char* getCData(char* dst, int size) const;
    // Writes c at pos, extending the text to pos+1 when pos >= length.
    void setchar(int pos, char c);
    void setChar(int pos, char c) { setchar(pos, c); }
    // Grows the capacity to n when n >= capacity; the text is kept.
    void setBufferSize(int n);

    CData& operator=(const CData& o);
    // A null pointer empties the text and keeps the capacity.
    CData& operator=(const char* s);

    // Equality as zero-terminated strings; a null pointer is never equal.
    bool operator==(const char* s) const;
    bool operator==(const CData& o) const;
    bool operator!=(const char* s) const;
    bool operator!=(const CData& o) const;
    // strcmp order (unsigned bytes); the key order of sorted maps.
    bool operator<(const CData& o) const;
    bool operator<(const char* s) const;
    bool operator>(const CData& o) const;
    bool operator>(const char* s) const;

    // strncmp over n bytes: negative, zero or positive.
    int compare(const char* s, int n) const;
    // strncmp over o's length: 0 whenever o is a prefix (or empty).
    int compare(const CData& o) const;
    int compareNoCase(const char* s, int n) const;
    int compareNoCase(const CData& o) const;

    // New text of exactly the combined length; a null pointer gives a copy.
    CData operator+(const CData& o) const;
    CData operator+(const char* s) const;
    CData operator+(char c) const;
    // Appends in place, growing to exactly the new length; a null pointer is
    // ignored; appending a text to itself doubles it.
    CData& operator+=(const CData& o);
    CData& operator+=(const std::string& s);
    CData& operator+=(const char* s);
    CData& operator+=(char c);

    // In-place tolower/toupper up to the first zero byte; return *this.
    CData& lowercase();
    CData& uppercase();
    // Length 0, capacity kept.
    void erase();
    // Strips 0x20 (only) at both ends; returns *this.
    CData& removeSpaces();
    // Turns each CR LF followed by a space or tab into two spaces (length kept).
    CData& removeLWS();

    // First occurrence of needle at or after start, or npos (see the class note
    // on empty needles). A CData needle matches over its full length.
    int find(const CData& needle, int start = 0) const;
    int find(const char* needle, int start = 0) const;
    // std::string semantics over the text up to its first zero byte, start
    // taken as unsigned; npos when nothing is found.
    int find_first_of(CData set, int start = 0) const;
    int find_first_not_of(CData set, int start = 0) const;
    int find_last_of(CData set, int start = npos) const;
    int find_last_not_of(CData set, int start = npos) const;
    // True when c is one of the characters of set (the terminator is not).
    static bool isIn(char c, const char* set);

    // Characters [start, end); an end of -1 or npos means the length; invalid
    // ranges give the empty text.
    CData substring(int start, int end) const;
    // substring(pos, pos + count); count npos means to the end.
    CData substr(int pos, int count) const;
    // Replaces count characters at pos by `with`; nothing happens when
    // pos + count > length or count <= 0.
    void replace(int pos, int count, const CData& with);

    // Cuts the first token off the front (up to a delimiter; the whole run of
    // delimiters is dropped). No delimiter: *notFound = true, empty result,
    // text unchanged.
    CData parse(const char* delimiters, bool* notFound = nullptr);
    // Cuts the first LF-terminated line off the front (a CR before the LF is
    // dropped). No LF: *noLine = true, empty result, text unchanged.
    CData getLine(bool* noLine = nullptr);

    // Leading white space, optional '-', decimal digits; 32-bit wrapping.
    int convertInt() const;
    long convertLong() const;
    long long convertInt64() const;
    // Optional '-', digits, '.' and fraction digits; no exponent, no '+'.
    double convertDouble() const;
    // The text up to its first zero byte.
    std::string convertString() const;

private:
    // Reallocates to n + 1 bytes when n >= capacity (never shrinks).
    void resize(int n);
    // Grows to exactly n when n exceeds the capacity.
    void reserveExact(int n);
    // Replaces [start, end) by n bytes of src.
    void replace(int start, int end, const char* src, int n);
    void appendBytes(const char* p, int n);
    void assignUnsigned(unsigned long long magnitude, bool negative);

    int m_length;
    char* m_buffer;
    int m_capacity;
};

// Writes the text up to its first zero byte.
BEDROCK_API std::ostream& operator<<(std::ostream& out, const CData& s);
BEDROCK_API CData operator+(const char* s, const CData& o);
BEDROCK_API bool operator==(const char* s, const CData& o);
BEDROCK_API bool operator!=(const char* s, const CData& o);
