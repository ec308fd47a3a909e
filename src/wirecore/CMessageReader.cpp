#include "wirecore/CMessageReader.h"

#include "wirecore/CIMessageAnalyzer.h"

#include <ace/Message_Block.h>

#include <cstring>

namespace ORLEX {
namespace Net {

CMessageReader::CMessageReader() = default;

CMessageReader::~CMessageReader() {
    if (m_analyzer != nullptr) {
        m_analyzer->release();
    }
}

void CMessageReader::setMsgCallback(MsgCallback callback, void* user) {
    m_callback = callback;
    m_user = user;
}

void CMessageReader::setAnalyzer(CIMessageAnalyzer* analyzer) {
    m_analyzer = analyzer;
}

void CMessageReader::deliver(ACE_Message_Block& block, uint32_t n) {
    ++m_messageCount;
    if (m_callback != nullptr) {
        m_callback(block.rd_ptr(), static_cast<int>(n), m_user);
    }
    block.rd_ptr(n);
    m_pendingHeaderLen = 0;
    m_pendingBodyLen = 0;
}

int CMessageReader::refuse(ACE_Message_Block& block) {
    m_refused = true;
    m_pendingHeaderLen = 0;
    m_pendingBodyLen = 0;
    block.rd_ptr(block.base());
    block.wr_ptr(block.base());
    return -1;
}

int CMessageReader::readMessages(ACE_Message_Block& block) {
    if (m_refused) {
        return refuse(block);
    }
    m_lengthAtStart = static_cast<uint32_t>(block.length());
    while (block.length() > 0) {
        uint32_t unread = static_cast<uint32_t>(block.length());
        if (m_pendingHeaderLen != 0 && m_pendingBodyLen != 0) {
            // The end of this message is known: wait for it without asking
            // the analyzer again.
            uint32_t n = m_pendingHeaderLen + m_pendingBodyLen;
            if (unread < n) {
                return 0;
            }
            deliver(block, n);
            continue;
        }
        if (m_analyzer == nullptr) {
            break;
        }
        unsigned skip = 0;
        unsigned headerLen = 0;
        unsigned bodyLen = 0;
        m_pendingHeaderLen = 0;
        m_pendingBodyLen = 0;
        bool found = m_analyzer->findHeader(block.rd_ptr(), unread, skip, headerLen, bodyLen);
        if (skip > unread) {
            // REFUSED, or a skip beyond the data: nothing here can be framed.
            return refuse(block);
        }
        block.rd_ptr(skip);
        unread -= skip;
        if (!found) {
            break;
        }
        if (skip != 0) {
            ++m_resyncCount;
        }
        uint64_t n64 = static_cast<uint64_t>(headerLen) + bodyLen;
        if (n64 > 0xFFFFFFFFu || (n64 == 0 && skip == 0)) {
            // A length that wraps, or an empty message at the same place
            // (which would loop for ever).
            return refuse(block);
        }
        uint32_t n = static_cast<uint32_t>(n64);
        if (unread < n) {
            m_pendingHeaderLen = headerLen;
            m_pendingBodyLen = bodyLen;
            break;
        }
        deliver(block, n);
    }
    uint32_t remaining = static_cast<uint32_t>(block.length());
    if (remaining > 0 && block.rd_ptr() != block.base()) {
        memmove(block.base(), block.rd_ptr(), remaining);
    }
    block.rd_ptr(block.base());
    block.wr_ptr(block.base() + remaining);
    m_lastConsumed = m_lengthAtStart - remaining;
    m_totalConsumed += m_lastConsumed;
    return 0;
}

}  // namespace Net
}  // namespace ORLEX
