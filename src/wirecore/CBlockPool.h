#pragma once

#include "wirecore/WirecoreExport.h"

#include <atomic>
#include <list>
#include <mutex>

class ACE_Message_Block;

namespace ORLEX {
namespace Net {

// The bounded pool of send blocks of one socket handler: blocks are made on
// demand up to the capacity and reused, never freed before the pool. Any
// thread (its own mutex is the last in the lock order).
class WIRECORE_API CBlockPool {
public:
    CBlockPool(unsigned capacity, unsigned blockSize);
    // Releases every block ever made.
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // A chain (linked through cont()) of blocks holding at least n bytes, or
    // null when fewer than n bytes are free.
    ACE_Message_Block* alloc(unsigned n);
    // One block of capacity >= n (first fit), or null.
    ACE_Message_Block* allocOne(unsigned n);
    // Returns one block (not its chain) to the free chain.
    void release(ACE_Message_Block* block);
    // Returns every block of a chain.
    void releaseChain(ACE_Message_Block* chain);
    // New capacity; -1 (unchanged) when shrinking below the bytes in use.
    int setCapacity(unsigned n);
    void setBlockSize(unsigned n);

    unsigned capacity() const;
    // A snapshot, read without the pool's lock (a send checks it first).
    unsigned freeBytes() const { return m_free.load(std::memory_order_relaxed); }
    unsigned blockSize() const;
    unsigned allocated() const;

private:
    ACE_Message_Block* takeBlockLocked();
    void shrinkFree(unsigned n);

    mutable std::mutex m_mutex;
    ACE_Message_Block* m_freeHead = nullptr;
    ACE_Message_Block* m_freeTail = nullptr;
    std::list<ACE_Message_Block*> m_all;
    unsigned m_capacity;
    unsigned m_allocated = 0;
    // Written under m_mutex only.
    std::atomic<unsigned> m_free;
    unsigned m_blockSize;
};

}  // namespace Net
}  // namespace ORLEX
