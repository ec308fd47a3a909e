#pragma once

// Keeper of fixed-size CDataBuffer objects for reuse: released buffers are
// handed out again first-released, first-reused. No lock: a pool shared by
// threads needs the caller's lock around get/release. The pool never deletes
// the buffers it made; they belong to whoever holds them.

#include <memory>

#include "bedrock/BedrockExport.h"
#include "bedrock/CDataBuffer.h"

namespace ORLEX {

class CDataBufferPoolImp;

class BEDROCK_API CDataBufferPool {
public:
    // No count or size limit, fixed buffer size 1024.
    CDataBufferPool();
    // Copies share the implementation.
    CDataBufferPool(const CDataBufferPool& o) = default;
    CDataBufferPool& operator=(const CDataBufferPool& o) = default;
    virtual ~CDataBufferPool();

    // Limits on the buffers created (0 = none) and the size of new buffers;
    // existing buffers keep their capacity.
    void setMaxCount(int n);
    void setMaxSize(unsigned n);
    void setFixBufferSize(unsigned n);

    // A released buffer (offsets 0), else a new one of the fixed size; null
    // when a limit stops the pool from creating one. The caller owns it until
    // releaseDataBuffer.
    CDataBuffer* getDataBuffer();
    // Resets b and queues it for reuse; null is ignored. b is not checked.
    void releaseDataBuffer(CDataBuffer* b);

private:
    std::shared_ptr<CDataBufferPoolImp> m_imp;
};

}  // namespace ORLEX
