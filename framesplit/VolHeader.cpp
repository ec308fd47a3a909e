#include "framesplit/VolHeader.h"

namespace framesplit {

namespace {
// Big-endian bit reader that fails instead of reading past the end.
class Bits {
public:
    Bits(const uint8_t* p, size_t n) : m_p(p), m_bits(n * 8) {}
    bool read(unsigned count, uint32_t* v) {
        if (count > m_bits - m_at || m_at > m_bits) {
            return false;
        }
        uint32_t r = 0;
        for (unsigned i = 0; i < count; ++i, ++m_at) {
            r = r << 1 | ((m_p[m_at >> 3] >> (7 - (m_at & 7))) & 1);
        }
        *v = r;
        return true;
    }
    bool skip(unsigned count) {
        uint32_t v;
        while (count > 16) {
            if (!read(16, &v)) {
                return false;
            }
            count -= 16;
        }
        return read(count, &v);
    }

private:
    const uint8_t* m_p;
    size_t m_bits;
    size_t m_at = 0;
};
}  // namespace

bool parseVolSize(const uint8_t* p, size_t n, int32_t* width, int32_t* height) {
    Bits b(p, n);
    uint32_t v = 0, verid = 1;
    if (!b.skip(1 + 8) || !b.read(1, &v)) {
        return false;
    }
    if (v) {
        if (!b.read(4, &verid) || !b.skip(3)) {
            return false;
        }
    }
    if (!b.read(4, &v)) {
        return false;
    }
    if (v == 15 && !b.skip(16)) {
        return false;
    }
    if (!b.read(1, &v)) {
        return false;
    }
    if (v) {
        if (!b.skip(3) || !b.read(1, &v)) {
            return false;
        }
        if (v && !b.skip(15 + 1 + 15 + 1 + 15 + 1 + 3 + 11 + 1 + 15 + 1)) {
            return false;
        }
    }
    uint32_t shape = 0;
    if (!b.read(2, &shape)) {
        return false;
    }
    if (shape == 3 && verid != 1 && !b.skip(4)) {
        return false;
    }
    uint32_t resolution = 0;
    if (!b.skip(1) || !b.read(16, &resolution) || !b.skip(1) || !b.read(1, &v)) {
        return false;
    }
    if (v) {
        unsigned bits = 0;
        if (resolution == 0) {
            bits = 1;
        } else {
            for (uint32_t r = resolution - 1; r; r >>= 1) {
                ++bits;
            }
        }
        if (!b.skip(bits)) {
            return false;
        }
    }
    if (shape != 0) {
        return false;
    }
    uint32_t w = 0, h = 0;
    if (!b.skip(1) || !b.read(13, &w) || !b.skip(1) || !b.read(13, &h)) {
        return false;
    }
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}

}  // namespace framesplit
