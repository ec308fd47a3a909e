#pragma once

#include <cstddef>
#include <cstdint>

#include "framesplit/AVIStream.h"

namespace framesplit {

// Parser codes of the holder.
enum StreamKind : int {
    kKindNone = 0,
    kKindAvi = 2,
    kKindDevice = 4,
    kKindPs = 7,
    kKindDhav = 8,
    kKindSvac = 10,
    kKindXm = 14,
};

// Decides the stream kind from the bytes p[0..length), scanning from p[from]
// (bytes before it were examined already and held no signature). Returns
// kKindNone when no signature passes its test; for kKindAvi fills *avi from
// the "avih" and "strf" chunks and sets *aviComplete when "movi" (the end of
// the AVI headers) is among the bytes.
int detectStreamKind(const uint8_t* p, size_t length, size_t from, AviParams* avi,
                     bool* aviComplete);

}  // namespace framesplit
