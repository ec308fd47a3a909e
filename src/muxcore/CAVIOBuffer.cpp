#include "muxcore/CAVIOBuffer.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"
#include "muxcore/StartCode.h"

namespace ORLEX {
namespace Media {

void CAVIOBuffer::set(const unsigned char* data, int length) {
    if (data == nullptr || length < 0) {
        length = 0;
    }
    m_base = data;
    m_cursor = data;
    m_size = length;
    m_end = data == nullptr ? nullptr : data + length;
}

unsigned int CAVIOBuffer::readint(int n) {
    if (n <= 0 || n > 4 || getUnRead() < n) {
        return 0;
    }
    unsigned int v = n == 1   ? m_cursor[0]
                     : n == 2 ? ORLEX::Bytes::loadBE16(m_cursor)
                     : n == 3 ? ORLEX::Bytes::loadBE24(m_cursor)
                              : ORLEX::Bytes::loadBE32(m_cursor);
    m_cursor += n;
    return v;
}

void CAVIOBuffer::skipBytes(int n) {
    if (n < 0) {
        return;
    }
    if (n < getUnRead()) {
        m_cursor += n;
    } else if (m_cursor < m_end) {
        m_cursor = m_end;
    }
}

int CAVIOBuffer::moveNext() {
    if (eof()) {
        return -1;
    }
    ++m_cursor;
    return 0;
}

int CAVIOBuffer::moveForward(int n) {
    if (n < 0) {
        return 0;
    }
    int unread = getUnRead();
    if (n < unread) {
        m_cursor += n;
        return n;
    }
    if (m_cursor < m_end) {
        m_cursor = m_end;
    }
    return unread;
}

int CAVIOBuffer::moveBack(int n) {
    if (n >= 0 && n < getReaded()) {
        m_cursor -= n;
        return n;
    }
    m_cursor = m_base;
    return 0;
}

int CAVIOBuffer::moveTo(const unsigned char* p) {
    if (p < m_base || p > m_end) {
        return -1;
    }
    m_cursor = p;
    return 0;
}

int CAVIOBuffer::findNext(const unsigned char* pattern, int length) {
    if (pattern == nullptr || length <= 0) {
        return -1;
    }
    while (getUnRead() >= length) {
        const void* hit = std::memchr(m_cursor, pattern[0], getUnRead() - length + 1);
        if (hit == nullptr) {
            m_cursor = m_end - length + 1;
            return -1;
        }
        m_cursor = static_cast<const unsigned char*>(hit);
        if (std::memcmp(m_cursor, pattern, length) == 0) {
            return 0;
        }
        ++m_cursor;
    }
    return -1;
}

int CAVIOBuffer::findNextStartCode(unsigned int code) {
    if (code == 1) {
        const unsigned char* p = findStartCode(m_cursor, m_end, nullptr);
        if (p == nullptr) {
            if (m_cursor < m_end) {
                m_cursor = m_end;
            }
            return -1;
        }
        m_cursor = p;
        return 0;
    }
    while (getUnRead() >= 4) {
        if (ORLEX::Bytes::loadBE32(m_cursor) == code) {
            return 0;
        }
        ++m_cursor;
    }
    if (m_cursor < m_end) {
        m_cursor = m_end;
    }
    return -1;
}

int CAVIOBuffer::findNextByte(unsigned char b) {
    if (eof()) {
        return -1;
    }
    const void* hit = std::memchr(m_cursor, b, getUnRead());
    if (hit == nullptr) {
        m_cursor = m_end;
        return -1;
    }
    m_cursor = static_cast<const unsigned char*>(hit);
    return 0;
}

int CAVIOBuffer::readOneNal(int encodeType, _NaluUnit& unit, bool vclToEnd, bool tailToEnd) {
    if (encodeType != 2 && encodeType != 3) {
        return -1;
    }
    if (findNextStartCode(1) != 0) {
        return -1;
    }
    const unsigned char* start = m_cursor;
    skipBytes(startCodeSize(m_cursor, m_end));
    if (eof()) {
        m_cursor = start;  // a start code at the very end: the unit is still to come
        return -1;
    }
    int type;
    bool vcl;
    if (encodeType == 2) {
        type = CH264ParserHelper::readNalType(*m_cursor);
        vcl = CH264ParserHelper::isVCLNal(type);
    } else {
        type = CHevcParserHelper::readNalType(*m_cursor);
        vcl = CHevcParserHelper::isVCLNal(type);
    }
    if (vclToEnd && vcl) {
        m_cursor = m_end;
    } else {
        const unsigned char* next = findStartCode(m_cursor, m_end, nullptr);
        if (next != nullptr) {
            m_cursor = next;
        } else if (tailToEnd) {
            m_cursor = m_end;
        } else {
            m_cursor = start;
            return -1;
        }
    }
    unit.data = start;
    unit.type = type;
    unit.length = static_cast<int>(m_cursor - start);
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
