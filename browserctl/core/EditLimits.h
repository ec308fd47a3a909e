#pragma once

// Limits that pages enforce on their edit controls while the user types
// (called from EN_CHANGE or EN_KILLFOCUS). Each reads the control's text and
// may rewrite it; after a rewrite the caret goes to the end of the text. The
// one-character rules expect to run once per change: each keystroke that
// makes the text one character too long is undone. UI thread.

#include "browserctl/core/Kq410Export.h"

class CWnd;

// More than limit characters: the last character is removed.
KQ410_API void TrimEditText(CWnd& edit, int limit);
// The same rule as TrimEditText.
KQ410_API void LimitEditCharCount(CWnd& edit, int limit);
// UTF-8 length above limit bytes: characters are removed from the end until
// it is at most limit (or the text is empty).
KQ410_API void LimitEditUtf8Length(CWnd& edit, int limit);
// A text whose length in the ANSI code page plus the terminator exceeds
// limit bytes loses its last character.
KQ410_API void LimitEditAnsiLength(CWnd& edit, int limit);
// v = the text read as a decimal integer (leading blanks, a sign, digits up
// to the first other character; 0 without digits). Below minimum: the text
// becomes the minimum; above maximum: the maximum; otherwise it stays when
// it is not empty and has one character or does not start with "0", else
// it becomes v ("0600" -> "600", "" -> "0").
KQ410_API void ClampEditValue(CWnd& edit, int minimum, int maximum);
