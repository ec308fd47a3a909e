#pragma once

// The project's one way to read and write multi-byte integers in records that
// cross a wire, a file or the device interface. Header-only with no link
// dependency, so libraries that link nothing of bedrock (framesplit, remux)
// use it too.
//
// Two forms:
//   raw      loadLE32(p) / storeBE16(p, v): the caller has checked that the
//            bytes p .. p+N-1 exist (a record of fixed size, a length checked
//            once for several fields);
//   checked  loadLE32(data, size, offset, out) / storeLE32(data, size, offset, v):
//            false, and nothing read or written, when offset+N passes size.
// No alignment is assumed; every access goes byte by byte through memcpy-free
// shifts, which compilers fold into single loads.

#include <cstddef>
#include <cstdint>

namespace ORLEX {
namespace Bytes {

namespace detail {

inline const uint8_t* u8(const void* p) {
    return static_cast<const uint8_t*>(p);
}
inline uint8_t* u8(void* p) {
    return static_cast<uint8_t*>(p);
}

template <typename T, size_t N>
inline T loadLittle(const void* p) {
    const uint8_t* b = u8(p);
    T v = 0;
    for (size_t i = 0; i < N; ++i) {
        v |= static_cast<T>(b[i]) << (8 * i);
    }
    return v;
}

template <typename T, size_t N>
inline T loadBig(const void* p) {
    const uint8_t* b = u8(p);
    T v = 0;
    for (size_t i = 0; i < N; ++i) {
        v = static_cast<T>((v << 8) | b[i]);
    }
    return v;
}

template <typename T, size_t N>
inline void storeLittle(void* p, T v) {
    uint8_t* b = u8(p);
    for (size_t i = 0; i < N; ++i) {
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

template <typename T, size_t N>
inline void storeBig(void* p, T v) {
    uint8_t* b = u8(p);
    for (size_t i = 0; i < N; ++i) {
        b[N - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// True when N bytes at offset lie inside size (no wrap-around).
inline bool fits(size_t size, size_t offset, size_t n) {
    return offset <= size && n <= size - offset;
}

}  // namespace detail

// ---- raw access (bounds checked by the caller) ----------------------------

inline uint16_t loadLE16(const void* p) { return detail::loadLittle<uint16_t, 2>(p); }
inline uint32_t loadLE24(const void* p) { return detail::loadLittle<uint32_t, 3>(p); }
inline uint32_t loadLE32(const void* p) { return detail::loadLittle<uint32_t, 4>(p); }
inline uint64_t loadLE64(const void* p) { return detail::loadLittle<uint64_t, 8>(p); }
inline uint16_t loadBE16(const void* p) { return detail::loadBig<uint16_t, 2>(p); }
inline uint32_t loadBE24(const void* p) { return detail::loadBig<uint32_t, 3>(p); }
inline uint32_t loadBE32(const void* p) { return detail::loadBig<uint32_t, 4>(p); }
inline uint64_t loadBE64(const void* p) { return detail::loadBig<uint64_t, 8>(p); }

inline void storeLE16(void* p, uint16_t v) { detail::storeLittle<uint16_t, 2>(p, v); }
inline void storeLE24(void* p, uint32_t v) { detail::storeLittle<uint32_t, 3>(p, v); }
inline void storeLE32(void* p, uint32_t v) { detail::storeLittle<uint32_t, 4>(p, v); }
inline void storeLE64(void* p, uint64_t v) { detail::storeLittle<uint64_t, 8>(p, v); }
inline void storeBE16(void* p, uint16_t v) { detail::storeBig<uint16_t, 2>(p, v); }
inline void storeBE24(void* p, uint32_t v) { detail::storeBig<uint32_t, 3>(p, v); }
inline void storeBE32(void* p, uint32_t v) { detail::storeBig<uint32_t, 4>(p, v); }
inline void storeBE64(void* p, uint64_t v) { detail::storeBig<uint64_t, 8>(p, v); }

// ---- checked access over (data, size): false when the field passes the end ----

#define ORLEX_BYTES_CHECKED(NAME, TYPE, N)                                              \
    inline bool load##NAME(const void* data, size_t size, size_t offset, TYPE& out) {   \
        if (!detail::fits(size, offset, N)) {                                           \
            return false;                                                               \
        }                                                                               \
        out = load##NAME(detail::u8(data) + offset);                                    \
        return true;                                                                    \
    }                                                                                   \
    inline bool store##NAME(void* data, size_t size, size_t offset, TYPE v) {           \
        if (!detail::fits(size, offset, N)) {                                           \
            return false;                                                               \
        }                                                                               \
        store##NAME(detail::u8(data) + offset, v);                                      \
        return true;                                                                    \
    }

ORLEX_BYTES_CHECKED(LE16, uint16_t, 2)
ORLEX_BYTES_CHECKED(LE24, uint32_t, 3)
ORLEX_BYTES_CHECKED(LE32, uint32_t, 4)
ORLEX_BYTES_CHECKED(LE64, uint64_t, 8)
ORLEX_BYTES_CHECKED(BE16, uint16_t, 2)
ORLEX_BYTES_CHECKED(BE24, uint32_t, 3)
ORLEX_BYTES_CHECKED(BE32, uint32_t, 4)
ORLEX_BYTES_CHECKED(BE64, uint64_t, 8)

#undef ORLEX_BYTES_CHECKED

// True when `n` bytes at `offset` lie inside a buffer of `size` bytes.
inline bool inBounds(size_t size, size_t offset, size_t n) {
    return detail::fits(size, offset, n);
}

}  // namespace Bytes
}  // namespace ORLEX
