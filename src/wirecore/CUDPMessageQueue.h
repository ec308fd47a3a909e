#pragma once

// The send-buffer pool of one UDP socket: a chain of CUDPData blocks made on
// demand while their capacities add up to less than the limit, reused and
// never freed before the socket. Acquiring and freeing both take the
// queue's mutex (a block freed on a completion thread while a sender scans
// the chain would otherwise be handed out twice). Any thread.

#include "wirecore/WirecoreExport.h"

#include <ace/INET_Addr.h>
#include <ace/Message_Block.h>

#include <mutex>

namespace ORLEX {
namespace Net {

class WIRECORE_API CUDPData : public ACE_Message_Block {
public:
    // A data block of `size` bytes, free.
    explicit CUDPData(size_t size);
    ~CUDPData() override;

    ACE_INET_Addr m_destination;
    bool m_free = true;
    CUDPData* m_next = nullptr;
};

class WIRECORE_API CUDPMessageQueue {
public:
    static const int DEFAULT_BLOCK_SIZE = 1472;

    // An empty chain with the given limit (bytes).
    explicit CUDPMessageQueue(int limit);
    virtual ~CUDPMessageQueue();
    CUDPMessageQueue(const CUDPMessageQueue&) = delete;
    CUDPMessageQueue& operator=(const CUDPMessageQueue&) = delete;

    // The first free block, or a new one while the capacities stay below the
    // limit; marked not free. Null when none.
    CUDPData* AcquireBlock();
    // Resets the block's positions and marks it free.
    void FreeBlock(CUDPData* block);

    void setLimit(int bytes);
    int limit();
    // Block size of blocks made from now on.
    void setBlockSize(int bytes);
    int blockSize();
    // Number of blocks in the chain and how many are free (tests, console).
    int blockCount();
    int freeCount();

private:
    CUDPData* m_head = nullptr;
    std::mutex m_mutex;
    int m_limit;
    int m_blockSize = DEFAULT_BLOCK_SIZE;
};

}  // namespace Net
}  // namespace ORLEX
