#pragma once

// A description's decoding of records without a window: every binding's field
// as text and number, every cell's text, every record condition and control
// rule evaluated, and every binding stored back into a copy, over records of
// any length (a field past a record's end reads as missing). The page
// harness and the fuzz targets use it; it never touches memory outside the
// records it is given.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "platform/mfc/CString.h"

namespace pages {

// records[i] stands for the description's record i (missing ones are empty);
// newer chooses the form. The texts in order: bindings, then cells.
KQ410_API std::vector<CString> DecodeRecords(const PageDescription& description,
                                             std::vector<std::vector<uint8_t>>& records,
                                             bool newer);

}  // namespace pages
