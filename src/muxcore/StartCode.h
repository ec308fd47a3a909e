#pragma once

namespace ORLEX {
namespace Media {

// Annex B start codes: 00 00 01, or 00 00 00 01 when a zero byte stands in
// front (encoders use the short form before SEI and slices inside an access
// unit). A zero directly before 00 00 01 belongs to the start code, so a
// unit never ends with the leading zero of the next one.

// First start code in [from, end): its first byte, or null. *size gets 3
// or 4. Never reads outside [from, end).
inline const unsigned char* findStartCode(const unsigned char* from, const unsigned char* end,
                                          int* size) {
    if (from == nullptr || end - from < 3) {
        return nullptr;
    }
    const unsigned char* p = from;
    const unsigned char* last = end - 3;  // last position where 00 00 01 fits
    while (p <= last) {
        // Skip ahead by three while the third byte cannot end a start code.
        if (p[2] > 1) {
            p += 3;
        } else if (p[2] == 1 && p[1] == 0 && p[0] == 0) {
            if (p > from && p[-1] == 0) {
                if (size) {
                    *size = 4;
                }
                return p - 1;
            }
            if (size) {
                *size = 3;
            }
            return p;
        } else {
            ++p;
        }
    }
    return nullptr;
}

// Size of the start code at p (3 or 4), 0 when there is none within end.
inline int startCodeSize(const unsigned char* p, const unsigned char* end) {
    if (p == nullptr || end - p < 3 || p[0] != 0 || p[1] != 0) {
        return 0;
    }
    if (p[2] == 1) {
        return 3;
    }
    if (end - p >= 4 && p[2] == 0 && p[3] == 1) {
        return 4;
    }
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
