#include "wirecore/CBlockPool.h"

#include <ace/Message_Block.h>

#include <algorithm>

namespace ORLEX {
namespace Net {

CBlockPool::CBlockPool(unsigned capacity, unsigned blockSize)
    : m_capacity(capacity), m_free(capacity), m_blockSize(blockSize) {}

CBlockPool::~CBlockPool() {
    for (ACE_Message_Block* b : m_all) {
        b->cont(nullptr);
        b->release();
    }
}

void CBlockPool::shrinkFree(unsigned n) {
    m_free = n > m_free ? 0 : m_free - n;
}

ACE_Message_Block* CBlockPool::takeBlockLocked() {
    ACE_Message_Block* b = m_freeHead;
    if (b != nullptr) {
        m_freeHead = b->cont();
        if (m_freeHead == nullptr) {
            m_freeTail = nullptr;
        }
        b->cont(nullptr);
    } else if (m_allocated < m_capacity) {
        b = new ACE_Message_Block(m_blockSize);
        m_all.push_back(b);
        m_allocated += m_blockSize;
    } else {
        return nullptr;
    }
    shrinkFree(static_cast<unsigned>(b->capacity()));
    return b;
}

ACE_Message_Block* CBlockPool::alloc(unsigned n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_free < n || n == 0) {
        return nullptr;
    }
    ACE_Message_Block* head = nullptr;
    ACE_Message_Block* tail = nullptr;
    size_t got = 0;
    while (got < n) {
        ACE_Message_Block* b = takeBlockLocked();
        if (b == nullptr) {
            // Blocks of another size may leave the count short: give back.
            for (ACE_Message_Block* p = head; p != nullptr;) {
                ACE_Message_Block* next = p->cont();
                p->cont(nullptr);
                p->reset();
                if (m_freeTail == nullptr) {
                    m_freeHead = m_freeTail = p;
                } else {
                    m_freeTail->cont(p);
                    m_freeTail = p;
                }
                m_free += static_cast<unsigned>(p->capacity());
                p = next;
            }
            return nullptr;
        }
        got += b->capacity();
        if (tail == nullptr) {
            head = tail = b;
        } else {
            tail->cont(b);
            tail = b;
        }
    }
    return head;
}

ACE_Message_Block* CBlockPool::allocOne(unsigned n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_free < n) {
        return nullptr;
    }
    ACE_Message_Block* prev = nullptr;
    for (ACE_Message_Block* b = m_freeHead; b != nullptr; prev = b, b = b->cont()) {
        if (b->capacity() >= n) {
            if (prev == nullptr) {
                m_freeHead = b->cont();
            } else {
                prev->cont(b->cont());
            }
            if (m_freeTail == b) {
                m_freeTail = prev;
            }
            b->cont(nullptr);
            shrinkFree(static_cast<unsigned>(b->capacity()));
            return b;
        }
    }
    if (m_allocated >= m_capacity) {
        return nullptr;
    }
    ACE_Message_Block* b = new ACE_Message_Block(m_blockSize);
    m_all.push_back(b);
    m_allocated += m_blockSize;
    shrinkFree(static_cast<unsigned>(b->capacity()));
    return b;
}

void CBlockPool::release(ACE_Message_Block* block) {
    if (block == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    block->reset();
    block->cont(nullptr);
    if (m_freeTail == nullptr) {
        m_freeHead = m_freeTail = block;
    } else {
        m_freeTail->cont(block);
        m_freeTail = block;
    }
    m_free = std::min(m_capacity, m_free + static_cast<unsigned>(block->capacity()));
}

void CBlockPool::releaseChain(ACE_Message_Block* chain) {
    while (chain != nullptr) {
        ACE_Message_Block* next = chain->cont();
        release(chain);
        chain = next;
    }
}

int CBlockPool::setCapacity(unsigned n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (n > m_capacity) {
        m_free += n - m_capacity;
    } else {
        unsigned diff = m_capacity - n;
        if (m_free <= diff && diff != 0) {
            return -1;
        }
        m_free -= diff;
    }
    m_capacity = n;
    return 0;
}

void CBlockPool::setBlockSize(unsigned n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blockSize = n;
}

unsigned CBlockPool::capacity() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity;
}

unsigned CBlockPool::blockSize() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blockSize;
}

unsigned CBlockPool::allocated() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_allocated;
}

}  // namespace Net
}  // namespace ORLEX
