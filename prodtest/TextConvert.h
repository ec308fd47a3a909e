#pragma once

// Text conversions and Base64. The UI's texts ("wide" on the original
// platform) are UTF-8 here; texts exchanged with camclient, devices and
// files are narrow in the ANSI code page (bedrock's code-page helper,
// default GBK). Characters the code page lacks become '?'. Any thread.

#include <cstddef>
#include <string>

namespace QCHELPER {

// UI text to the ANSI code page.
std::string WideToAnsi(const std::string& uiText);
// NUL-terminated UI characters to the ANSI code page (null gives "").
std::string WideCharsToAnsi(const char* uiChars);
// UTF-8 to the ANSI code page.
std::string Utf8ToAnsi(const std::string& utf8);
// The ANSI code page to UTF-8.
std::string AnsiToUtf8(const std::string& ansi);
// The ANSI text of a fixed-width record field: its bytes up to the first
// NUL, at most width bytes (a full field needs no NUL), as UTF-8.
std::string FieldText(const char* field, std::size_t width);
// The raw bytes of such a field up to the first NUL (at most width).
std::string FieldBytes(const char* field, std::size_t width);

// RFC 4648 Base64 (standard alphabet, '=' padding, no line breaks); "" for no bytes.
std::string Base64Encode(const void* data, std::size_t length);

// The first maxChars characters (code points) of UTF-8 text.
std::string CutToChars(const std::string& utf8, int maxChars);

}  // namespace QCHELPER
