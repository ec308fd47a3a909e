#pragma once

// The copies between a page's newer record and the older layout its controls
// are bound to (PageDescription.h's FormCopy rows), as one pure function over
// the page's records. Every access is bounded by the record it touches: a row
// whose field does not lie inside its record (a record of another length than
// the description's) copies nothing. Any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/PageDescription.h"

namespace pages {

// The bytes and length of record index (null, 0: none).
using RecordAt = std::function<std::pair<uint8_t*, size_t>(int index)>;

enum class CopyWay { ToOlder, ToNewer };

// Runs every row of copies in the given direction.
KQ410_API void ApplyFormCopies(Span<FormCopy> copies, const RecordAt& records, CopyWay way);

// Copies a text field into another: byte for byte when the source field is
// no larger; else its text up to the terminator, cut at a character boundary
// of the destination's encoding when longer (a text that fills the
// destination keeps no terminator). The rest of the destination is zero-filled.
KQ410_API void CopyTextField(const FieldRef& from, FieldRef& to);
// Puts a UTF-8 text into a text field the same way: zero-filled, cut at a
// character boundary, no terminator when the text fills the field.
KQ410_API void FillTextField(FieldRef& to, const CString& text);

}  // namespace pages
