#pragma once

// Cursor over a character run for the text-protocol parsers. The reader never
// owns or changes the characters. End of input ("eof") is a zero byte or the
// length limit, whichever comes first; no operation reads past either. Reads
// append to the target without clearing it and return the number of
// characters taken (skipped spaces and passed delimiters are not counted).
// No lock: one thread at a time.

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"

namespace ORLEX {

class BEDROCK_API CStrReader {
public:
    // Limit strlen(s); a null s is an empty run.
    explicit CStrReader(const char* s);
    // Limit n characters (a zero byte before them still ends the input).
    CStrReader(const char* s, int n);
    CStrReader(const CStrReader& o) = default;
    CStrReader& operator=(const CStrReader& o) = default;
    ~CStrReader() = default;

    // Skips spaces, then takes up to n characters (n = -1: up to eof).
    int read(CData& out, int n);
    // Skips spaces, then takes characters up to a member of delimiters; with
    // skipDelimiters the whole run of delimiter characters is passed.
    int read(CData& out, const char* delimiters, bool skipDelimiters);
    // Skips spaces, then takes characters up to delimiter; with skipDelimiter
    // that one delimiter is passed.
    int read(CData& out, char delimiter, bool skipDelimiter);
    // Skips spaces, takes the line up to CR, LF or eof and passes the line end
    // (CR LF, a lone CR or a lone LF).
    int readLine(CData& out);
    // Skips spaces; optional '-', decimal digits (32-bit, wrapping).
    int readInt();
    // Skips spaces; optional '-', digits, '.' and fraction digits; stops at
    // eof like every other read.
    double readDouble();

    // Advances up to n characters; returns how many.
    int skip(int n);
    // Passes a run of c; returns how many.
    int skip(char c);
    // Passes a run of characters from set; returns how many.
    int skip(const char* set);
    // Passes spaces, tabs, CR and LF; returns how many.
    int skipLWS();

    // Advances until the cursor stands on c (not consumed) or eof; true on c.
    bool match(char c);
    // Consumes up to and including the first character from set; false at eof.
    bool match(const char* set);

    // Character at the cursor, 0 at eof.
    char currChar() const;
    const char* getCurrentPtr() const { return m_cursor; }
    // Characters passed since the start.
    int getReaded() const { return static_cast<int>(m_cursor - m_start); }
    void resetPtr() { m_cursor = m_start; }
    bool eof() const;

    // Distance from the cursor to the next c before eof, or -1.
    int indexOf(char c) const;
    // Index of c in s (the terminator is not found), or -1.
    static int indexOf(const char* s, char c);

private:
    void skipSpaces();
    // Appends the characters from `from` to the cursor to out; returns count.
    static int take(CData& out, const char* from, const char* to);

    const char* m_start;
    const char* m_cursor;
    int m_limit;
};

}  // namespace ORLEX
