#include "bedrock/CDataBufferPool.h"

#include <cstdint>
#include <list>

namespace ORLEX {

class CDataBufferPoolImp {
public:
    virtual ~CDataBufferPoolImp() = default;

    int maxCount = 0;
    unsigned maxSize = 0;
    unsigned fixBufferSize = 1024;
    std::list<CDataBuffer*> allBuffers;
    std::list<CDataBuffer*> freeBuffers;
};

CDataBufferPool::CDataBufferPool() : m_imp(std::make_shared<CDataBufferPoolImp>()) {}

CDataBufferPool::~CDataBufferPool() = default;

void CDataBufferPool::setMaxCount(int n) {
    m_imp->maxCount = n;
}

void CDataBufferPool::setMaxSize(unsigned n) {
    m_imp->maxSize = n;
}

void CDataBufferPool::setFixBufferSize(unsigned n) {
    m_imp->fixBufferSize = n;
}

CDataBuffer* CDataBufferPool::getDataBuffer() {
    CDataBufferPoolImp& imp = *m_imp;
    if (!imp.freeBuffers.empty()) {
        CDataBuffer* b = imp.freeBuffers.front();
        imp.freeBuffers.pop_front();
        return b;
    }
    const uint64_t created = imp.allBuffers.size();
    if (imp.maxCount > 0 && created >= static_cast<uint64_t>(imp.maxCount)) {
        return nullptr;
    }
    // 64-bit product: count x size must not wrap past the limit.
    if (imp.maxSize > 0 && created * imp.fixBufferSize >= imp.maxSize) {
        return nullptr;
    }
    CDataBuffer* b = new CDataBuffer(imp.fixBufferSize);
    imp.allBuffers.push_back(b);
    return b;
}

void CDataBufferPool::releaseDataBuffer(CDataBuffer* b) {
    if (b == nullptr) {
        return;
    }
    b->reset();
    m_imp->freeBuffers.push_back(b);
}

}  // namespace ORLEX
