#pragma once

// Conversion between the programs' UTF-8 text and the system ANSI code page
// (setting ansi.codepage, default GBK), as the ini reader and the MFC layer
// need it. Thread-safe.

#include <string>

#include "platform/win32/Win32Export.h"

namespace win32 {

// UTF-8 -> ANSI code page; characters the code page lacks become '?'.
WIN32_API std::string Utf8ToAnsi(const std::string& utf8);
// ANSI code page -> UTF-8; undecodable bytes become U+FFFD.
WIN32_API std::string AnsiToUtf8(const std::string& ansi);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
WIN32_API bool IsValidUtf8(const char* data, std::size_t size);

}  // namespace win32
