#pragma once

// Conversion between the programs' UTF-8 and "the ANSI code page": the byte
// encoding of texts exchanged with devices, files and services. The code page
// is one process-wide setting (default "GBK", the encoding of the system's
// built-in Chinese texts; setting "ansi.codepage"). Byte-length limits of such
// texts count bytes of the converted text. All functions are thread-safe.

#include <string>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// Current code page name as iconv knows it ("GBK" until set).
BEDROCK_API std::string ansiCodePage();
// Sets the code page by iconv name; returns false (and keeps the old one)
// when iconv cannot convert between it and UTF-8.
BEDROCK_API bool setAnsiCodePage(const std::string& name);

// UTF-8 to the code page. Characters the code page lacks and invalid UTF-8
// bytes each become '?'.
BEDROCK_API std::string toAnsi(const std::string& utf8);
// The code page to UTF-8. Bytes that are no valid character of the code page
// each become '?'.
BEDROCK_API std::string fromAnsi(const std::string& ansi);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
BEDROCK_API bool isValidUtf8(const char* p, size_t n);
BEDROCK_API bool isValidUtf8(const std::string& s);
// The text itself when it is valid UTF-8, otherwise fromAnsi of it (the rule
// for files that may be in either encoding).
BEDROCK_API std::string toUtf8Auto(const std::string& text);

}  // namespace ORLEX
