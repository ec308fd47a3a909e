#include "wirecore/CIOBufVec.h"

#include <ace/Message_Block.h>

#include <algorithm>
#include <cstring>

#include <sys/uio.h>

namespace ORLEX {
namespace Net {

CIOBufVec::CIOBufVec(const T_IOBuf* bufs, int count)
    : m_bufs(bufs), m_count(bufs == nullptr || count < 0 ? 0 : count) {
    uint64_t total = 0;
    for (int i = 0; i < m_count; ++i) {
        total += segLen(m_bufs[i]);
    }
    // Sends are bounded by the pool (at most 4 MiB), far below this.
    m_total = total > 0x7fffffffu ? 0x7fffffffu : static_cast<unsigned>(total);
}

int CIOBufVec::skip(unsigned n) {
    if (n > m_total) {
        return -1;
    }
    m_index = 0;
    m_pos = 0;
    m_consumed = 0;
    while (m_consumed < n && m_index < m_count) {
        unsigned len = segLen(m_bufs[m_index]);
        unsigned step = std::min(len - m_pos, n - m_consumed);
        m_pos += step;
        m_consumed += step;
        if (m_pos == len) {
            ++m_index;
            m_pos = 0;
        }
    }
    return 0;
}

int CIOBufVec::fill(ACE_Message_Block* block) {
    if (m_index >= m_count || remaining() == 0) {
        return -1;
    }
    int copied = 0;
    while (block->space() > 0 && m_index < m_count && m_consumed < m_total) {
        unsigned len = segLen(m_bufs[m_index]);
        unsigned step = std::min<unsigned>(len - m_pos, static_cast<unsigned>(block->space()));
        if (step > 0) {
            std::memcpy(block->wr_ptr(), m_bufs[m_index].data + m_pos, step);
            block->wr_ptr(step);
        }
        m_pos += step;
        m_consumed += step;
        copied += static_cast<int>(step);
        if (m_pos == len) {
            ++m_index;
            m_pos = 0;
        }
    }
    return copied;
}

int CIOBufVec::gather(iovec* out, int max) const {
    int n = 0;
    unsigned pos = m_pos;
    for (int i = m_index; i < m_count && n < max; ++i) {
        unsigned len = segLen(m_bufs[i]);
        if (len > pos) {
            out[n].iov_base = const_cast<char*>(m_bufs[i].data + pos);
            out[n].iov_len = len - pos;
            ++n;
        }
        pos = 0;
    }
    return n;
}

}  // namespace Net
}  // namespace ORLEX
