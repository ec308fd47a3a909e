#include "wirecore/CUDPMessageQueue.h"

#include "bedrock/CClassInstanceStat.h"

namespace ORLEX {
namespace Net {

CUDPData::CUDPData(size_t size) : ACE_Message_Block(size) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CUDPData");
}

CUDPData::~CUDPData() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CUDPData");
}

CUDPMessageQueue::CUDPMessageQueue(int limit) : m_limit(limit) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CUDPMessageQueue");
}

CUDPMessageQueue::~CUDPMessageQueue() {
    CUDPData* p = m_head;
    while (p != nullptr) {
        CUDPData* next = p->m_next;
        delete p;
        p = next;
    }
    ORLEX::CClassInstanceStat::instance()->classDestruct("CUDPMessageQueue");
}

CUDPData* CUDPMessageQueue::AcquireBlock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t capacity = 0;
    CUDPData* last = nullptr;
    for (CUDPData* p = m_head; p != nullptr; p = p->m_next) {
        if (p->m_free) {
            p->m_free = false;
            return p;
        }
        capacity += p->capacity();
        last = p;
    }
    if (capacity >= static_cast<size_t>(m_limit < 0 ? 0 : m_limit)) {
        return nullptr;
    }
    CUDPData* made = new CUDPData(static_cast<size_t>(m_blockSize));
    made->m_free = false;
    if (last == nullptr) {
        m_head = made;
    } else {
        last->m_next = made;
    }
    return made;
}

void CUDPMessageQueue::FreeBlock(CUDPData* block) {
    if (block == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    block->reset();
    block->m_free = true;
}

void CUDPMessageQueue::setLimit(int bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limit = bytes;
}

int CUDPMessageQueue::limit() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

void CUDPMessageQueue::setBlockSize(int bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blockSize = bytes;
}

int CUDPMessageQueue::blockSize() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blockSize;
}

int CUDPMessageQueue::blockCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (CUDPData* p = m_head; p != nullptr; p = p->m_next) {
        ++n;
    }
    return n;
}

int CUDPMessageQueue::freeCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (CUDPData* p = m_head; p != nullptr; p = p->m_next) {
        n += p->m_free ? 1 : 0;
    }
    return n;
}

}  // namespace Net
}  // namespace ORLEX
