#include "camclient/CQELSdkGrowBuffer.h"

#include <cstring>

namespace QELSDK {

CQELSdkGrowBuffer::CQELSdkGrowBuffer(size_t limit) : m_limit(limit) {}

bool CQELSdkGrowBuffer::append(const void* data, size_t len) {
    // Compared as a subtraction: used + len could wrap.
    if (len > m_limit - m_used) {
        return false;
    }
    if (len == 0) {
        return true;
    }
    const size_t need = m_used + len;
    if (m_data == nullptr || need > m_capacity) {
        size_t size = kBlock;
        while (size < need) {
            size *= 2;  // need <= limit, far below SIZE_MAX / 2: cannot wrap
        }
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[size]);
        if (m_used > 0) {
            std::memcpy(bigger.get(), m_data.get(), m_used);
        }
        m_data = std::move(bigger);
        m_capacity = size;
    }
    std::memcpy(m_data.get() + m_used, data, len);
    m_used = need;
    return true;
}

bool CQELSdkGrowBuffer::replace(const void* data, size_t len) {
    m_used = 0;
    return append(data, len);
}

void CQELSdkGrowBuffer::consume(size_t n) {
    if (n >= m_used) {
        m_used = 0;
        return;
    }
    std::memmove(m_data.get(), m_data.get() + n, m_used - n);
    m_used -= n;
}

}  // namespace QELSDK
