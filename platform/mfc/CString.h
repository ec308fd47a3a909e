#pragma once

// The programs' text type: UTF-8 text with MFC's CString operations. Positions
// and lengths count characters (code points), as CStringW counts its units,
// so Left, Mid, Find and GetLength behave the same on Chinese text; the byte
// size of the UTF-8 form is GetByteLength. Not thread-safe (a value type).
// Pass GetString() (or the LPCTSTR conversion) to printf-style functions.

#include <string>

#include "platform/mfc/MfcExport.h"
#include "platform/win32/WinTypes.h"

class MFC_API CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit like MFC
    CString(const std::string& text) : m_text(text) {}       // NOLINT
    CString(const char* text, int bytes)
        : m_text(text ? std::string(text, static_cast<std::size_t>(bytes)) : "") {}
    CString(char ch, int repeat) : m_text(static_cast<std::size_t>(repeat > 0 ? repeat : 0), ch) {}

    operator const char*() const { return m_text.c_str(); }  // NOLINT: LPCTSTR like MFC
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Length in characters.
    int GetLength() const;
    // Length of the UTF-8 form in bytes.
    int GetByteLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // Character at index as UTF-8 text; empty when out of range.
    CString GetAt(int index) const { return Mid(index, 1); }
    // Code point at index; 0 when out of range.
    unsigned operator[](int index) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    // Character index of the first match at or after start, -1 when none.
    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    // Character index of the last ch, -1 when none.
    int ReverseFind(char ch) const;
    // Characters of set/not of set from the start.
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // Next token delimited by any of the delimiter bytes from start (a
    // character index, moved past the token; -1 at the end), MFC Tokenize.
    CString Tokenize(const char* delimiters, int& start) const;

    // Replaces every occurrence; returns the count.
    int Replace(const char* from, const char* to);
    int Replace(char from, char to);
    int Remove(char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const char* chars);
    CString& TrimLeft(const char* chars);
    CString& TrimRight(const char* chars);
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // <0, 0, >0 as strcmp; CompareNoCase folds ASCII letters.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Append(const char* text) { m_text += text ? text : ""; }
    void AppendChar(char ch) { m_text += ch; }
    void SetString(const char* text) { m_text = text ? text : ""; }

    // Loads string resource id of the process's resources; FALSE when missing.
    BOOL LoadString(UINT id);

    // Room for at least minBytes bytes plus the terminator for C-style
    // writers; ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int minBytes = 0);
    char* GetBufferSetLength(int bytes);
    void ReleaseBuffer(int newBytes = -1);

    CString& operator=(const char* text) {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator=(const std::string& text) {
        m_text = text;
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(const char* text) {
        m_text += text ? text : "";
        return *this;
    }
    CString& operator+=(char ch) {
        m_text += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString& a, const char* b) {
        return CString(a.m_text + (b ? b : ""));
    }
    friend CString operator+(const char* a, const CString& b) {
        return CString((a ? a : "") + b.m_text);
    }
    friend CString operator+(const CString& a, char b) { return CString(a.m_text + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

private:
    // Byte offset of character index (clamped to the text).
    std::size_t ByteOffset(int index) const;
    int CharIndex(std::size_t byteOffset) const;

    std::string m_text;
};

using CStringW = CString;
using CStringA = CString;
