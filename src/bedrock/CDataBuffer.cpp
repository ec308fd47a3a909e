#include "bedrock/CDataBuffer.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/CClassInstanceStat.h"

namespace ORLEX {

namespace {
const char* const kClassName = "CDataBuffer";
}

CDataBuffer::CDataBuffer()
    : m_data(nullptr),
      m_capacity(0),
      m_owns(false),
      m_readOffset(0),
      m_writeOffset(0),
      m_next(nullptr) {
    CClassInstanceStat::instance()->classConstruct(kClassName);
}

CDataBuffer::CDataBuffer(unsigned n)
    : m_data(new unsigned char[n]),
      m_capacity(n),
      m_owns(true),
      m_readOffset(0),
      m_writeOffset(0),
      m_next(nullptr) {
    CClassInstanceStat::instance()->classConstruct(kClassName);
}

CDataBuffer::CDataBuffer(const CDataBuffer& o)
    : m_data(o.m_data),
      m_capacity(o.m_capacity),
      m_owns(false),
      m_readOffset(o.m_readOffset),
      m_writeOffset(o.m_writeOffset),
      m_next(o.m_next) {
    // Counted like the other constructors: the destructor of the copy takes
    // one off again.
    CClassInstanceStat::instance()->classConstruct(kClassName);
}

CDataBuffer& CDataBuffer::operator=(const CDataBuffer& o) {
    if (&o == this) {
        return *this;
    }
    // Owned memory would otherwise leak once the view moves to o's memory.
    if (m_owns) {
        delete[] m_data;
    }
    m_data = o.m_data;
    m_capacity = o.m_capacity;
    m_owns = false;
    m_readOffset = o.m_readOffset;
    m_writeOffset = o.m_writeOffset;
    m_next = o.m_next;
    return *this;
}

CDataBuffer::~CDataBuffer() {
    if (m_owns) {
        delete[] m_data;
    }
    CClassInstanceStat::instance()->classDestruct(kClassName);
}

unsigned CDataBuffer::length() const {
    return m_readOffset < m_writeOffset ? m_writeOffset - m_readOffset : 0;
}

unsigned CDataBuffer::space() const {
    return m_writeOffset < m_capacity ? m_capacity - m_writeOffset : 0;
}

void CDataBuffer::set(unsigned char* p, unsigned n, bool owns) {
    m_data = p;
    m_capacity = n;
    m_owns = owns;
    m_readOffset = 0;
    m_writeOffset = 0;
}

int CDataBuffer::write(const unsigned char* p, unsigned n) {
    if (n > space()) {
        return -1;
    }
    if (n > 0) {
        std::memcpy(m_data + m_writeOffset, p, n);
    }
    m_writeOffset += n;
    return 0;
}

int CDataBuffer::write(unsigned char b) {
    if (m_writeOffset >= m_capacity) {
        return -1;
    }
    m_data[m_writeOffset++] = b;
    return 0;
}

int CDataBuffer::write(unsigned int v) {
    if (space() < 4) {
        return -1;
    }
    Bytes::storeBE32(m_data + m_writeOffset, v);
    m_writeOffset += 4;
    return 0;
}

int CDataBuffer::write_n(unsigned char b, unsigned n) {
    if (n > space()) {
        return -1;
    }
    if (n > 0) {
        std::memset(m_data + m_writeOffset, b, n);
    }
    m_writeOffset += n;
    return 0;
}

int CDataBuffer::move() {
    if (m_readOffset == 0) {
        return 0;
    }
    const unsigned unread = length();
    if (unread > 0) {
        std::memmove(m_data, m_data + m_readOffset, unread);
    }
    m_readOffset = 0;
    m_writeOffset = unread;
    return 0;
}

int CDataBuffer::resize(unsigned n) {
    if (m_data != nullptr && !m_owns) {
        return -1;
    }
    if (n <= m_capacity) {
        return 0;
    }
    unsigned char* fresh = new unsigned char[n];
    // Offsets moved by hand beyond the capacity are clamped for the copy only.
    const unsigned from = m_readOffset < m_capacity ? m_readOffset : m_capacity;
    const unsigned to = m_writeOffset < m_capacity ? m_writeOffset : m_capacity;
    if (from < to) {
        std::memcpy(fresh + from, m_data + from, to - from);
    }
    delete[] m_data;
    m_data = fresh;
    m_capacity = n;
    m_owns = true;
    return 0;
}

void CDataBuffer::reset() {
    m_readOffset = 0;
    m_writeOffset = 0;
}

CData CDataBuffer::toCData() const {
    return CData(reinterpret_cast<const char*>(rd_ptr()), static_cast<int>(length()));
}

void CDataBuffer::release() {
    delete this;
}

}  // namespace ORLEX
