#pragma once

// Text conversions of the control. Its UI texts ("wide strings" of the
// original platform) are CString, UTF-8 with characters counted as code
// points; device texts are either UTF-8 or in the ANSI code page (bedrock's
// code-page helper, setting "ansi.codepage", default GBK). Characters the
// target cannot hold, and bytes that are no valid character, become '?'
// (U+FFFD when the target is a UI text). Any thread.

#include <string>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CString.h"

// Longest text in characters that the code-page conversions take; a longer
// input is cut to this length.
constexpr int kAnsiConvertChars = 32009;

// The UTF-8 form of the whole text. True.
KQ410_API bool CStringToStdUtf8(const CString& in, std::string& out);
// The UI text of UTF-8 bytes (invalid bytes each become U+FFFD). True.
KQ410_API bool StdUtf8ToCString(CString& out, const std::string& in);
// The text in the ANSI code page (at most kAnsiConvertChars characters). True.
KQ410_API bool CStringToStdAnsi(const CString& in, std::string& out);
// The UI text of ANSI code-page bytes (at most kAnsiConvertChars characters). True.
KQ410_API bool StdAnsiToCString(CString& out, const std::string& in);

// count bytes of ANSI code-page text (up to the first NUL) as UTF-8; replaces
// out. A null pointer or a negative count gives "".
KQ410_API void AnsiToUtf8Bytes(std::string& out, const char* data, int count);
// count bytes of UTF-8 text (up to the first NUL) in the ANSI code page;
// replaces out. A null pointer or a negative count gives "".
KQ410_API void Utf8BytesToAnsi(std::string& out, const char* data, int count);

// text with every invalid UTF-8 byte replaced by U+FFFD.
KQ410_API std::string RepairUtf8(const std::string& text);
