#pragma once

// The growable byte buffer of the media and talk sessions: blocks of
// 0x20000 x 2^k bytes, grown (never shrunk) to hold what is appended, up to a
// limit. One thread at a time (the connection's event-loop thread).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "camclient/CamclientExport.h"

namespace QELSDK {

class CAMCLIENT_API CQELSdkGrowBuffer {
public:
    static constexpr size_t kBlock = 0x20000;

    // limit: the most bytes the buffer ever holds.
    explicit CQELSdkGrowBuffer(size_t limit);

    // Appends len bytes; false (nothing appended) when used + len would pass the limit.
    bool append(const void* data, size_t len);
    // Empties the buffer, then appends.
    bool replace(const void* data, size_t len);
    // Removes the first n bytes (n >= used empties it) and moves the rest to the front.
    void consume(size_t n);
    void clear() { m_used = 0; }

    const uint8_t* data() const { return m_data.get(); }
    size_t used() const { return m_used; }
    size_t capacity() const { return m_capacity; }
    size_t limit() const { return m_limit; }

private:
    size_t m_capacity = 0;
    size_t m_used = 0;
    size_t m_limit;
    std::unique_ptr<uint8_t[]> m_data;
};

}  // namespace QELSDK
