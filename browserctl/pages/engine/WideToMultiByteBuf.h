#pragma once

// The pages' one conversion of a control's text into a caller's byte buffer
// in a code page: the ANSI code page (bedrock's code-page helper, setting
// ansi.codepage) or UTF-8. Pure, any thread.

#include <cstddef>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CString.h"

namespace pages {

// The code pages the conversion knows (the Windows numbers).
constexpr unsigned kCodePageAnsi = 0;      // CP_ACP
constexpr unsigned kCodePageUtf8 = 65001;  // CP_UTF8

// Converts text with its terminator into buffer (size bytes). Null when the
// buffer or the text is missing; otherwise buffer[0] is set to 0 first and the
// buffer is returned when the whole text and its terminator fit, else null
// (nothing beyond buffer[0] is written then). An unknown code page fails.
KQ410_API char* WideToMultiByteBuf(char* buffer, const CString* text, size_t size,
                                   unsigned codePage);

}  // namespace pages
