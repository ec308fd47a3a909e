#pragma once

// UI texts put into fixed-width ANSI fields of records: converted to the
// ANSI code page (WideToAnsi) and cut at the field's size, never inside a
// character of the code page. Any thread.

#include <cstddef>
#include <string>

namespace QCHELPER {

// The text in the ANSI code page, at most maxBytes bytes: the longest run
// of whole characters that fits.
std::string WideToAnsiCut(const std::string& uiText, std::size_t maxBytes);

// Copies WideToAnsiCut(uiText, width) into the width bytes of field and
// zero-fills the rest; a text that fills the field has no terminator.
void PutAnsiField(char* field, std::size_t width, const std::string& uiText);

}  // namespace QCHELPER
