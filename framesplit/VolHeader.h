#pragma once

#include <cstddef>
#include <cstdint>

namespace framesplit {

// Reads width and height from an MPEG-4 Visual video object layer header
// (p: the bytes behind its 00 00 01 2x start code, n of them). false when
// the header ends early or the shape is not rectangular.
bool parseVolSize(const uint8_t* p, size_t n, int32_t* width, int32_t* height);

}  // namespace framesplit
