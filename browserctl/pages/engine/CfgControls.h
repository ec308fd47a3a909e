#pragma once

// The page base's small control services (free functions): combo selection by
// item data, slider range and position, the byte limit and the number clamp of
// edits, and the ANSI code-page conversions of record texts. UI thread only;
// a null control does nothing (and answers 0 or -1).

#include "browserctl/core/Kq410Export.h"
#include <cstddef>

#include "platform/mfc/CString.h"

class CWnd;

// Selects the first item whose item data equals value; 1 found, 0 (selection
// unchanged) when no item has it.
KQ410_API int ComboSelectByData(int value, CWnd* combo);
// Item data of the selected item, -1 when nothing is selected.
KQ410_API int ComboGetSelData(CWnd* combo);
// Sets the range without redraw, then the position (redrawn) when it lies
// inside the range.
KQ410_API void SliderSetRangePos(int minimum, int maximum, int position, CWnd* slider);
// Cuts the edit's text to limit bytes of the ANSI code page (whole
// characters); a limit below 1 does nothing.
KQ410_API void TruncateEditText(int limit, CWnd* edit);
// The edit's decimal number limited to [minimum, maximum]; an empty text or
// one with a leading zero is rewritten as its number, with the caret at the
// end. A text in range and in canonical form stays.
KQ410_API void ClampEditNumber(int minimum, int maximum, CWnd* edit);
// Clears buffer (size bytes) and converts text into it in the ANSI code page,
// whole characters, at most size - 1 bytes so that the terminator fits.
KQ410_API void CStringToAnsi(char* buffer, int size, const CString& text);
// The text of a zero-terminated ANSI string (empty for null).
KQ410_API CString AnsiToCString(const char* ansi);
