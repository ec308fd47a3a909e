#include "bedrock/CFixedThreadPool.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace ORLEX {

int CFixedThreadPool::m_maxCount = 500;

CFixedThreadPool::CFixedThreadPool() : m_count(0) {}

CFixedThreadPool::~CFixedThreadPool() {
    for (std::thread& t : m_handles) {
        if (t.joinable()) {
            t.detach();
        }
    }
}

int CFixedThreadPool::RunProactorLoop(void* arg) {
    auto* pool = static_cast<CFixedThreadPool*>(arg);
    {
        // Wait until start() has recorded every thread id.
        std::lock_guard<std::mutex> gate(pool->m_startLock);
    }
    pool->run();
    return 0;
}

int CFixedThreadPool::start(int n) {
    if (n < 0 || n > m_maxCount) {
        return -1;
    }
    std::lock_guard<std::mutex> gate(m_startLock);
    for (const std::thread& t : m_handles) {
        if (t.joinable()) {
            return -1;
        }
    }
    if (!m_handles.empty() && static_cast<size_t>(n) > m_handles.size()) {
        return -1;
    }
    if (m_handles.empty()) {
        m_ids.assign(n, std::thread::id());
        m_handles.resize(n);
        m_slots.assign(n, nullptr);
    } else {
        std::fill(m_ids.begin(), m_ids.end(), std::thread::id());
        std::fill(m_slots.begin(), m_slots.end(), nullptr);
    }
    m_count = n;
    for (int i = 0; i < n; ++i) {
        try {
            m_handles[i] = std::thread(&CFixedThreadPool::RunProactorLoop, this);
            m_ids[i] = m_handles[i].get_id();
        } catch (const std::system_error&) {
            // Out of threads: the pool runs with fewer.
        }
    }
    return 0;
}

int CFixedThreadPool::joinAll() {
    const std::thread::id self = std::this_thread::get_id();
    const int n = std::min(m_count, static_cast<int>(m_handles.size()));
    std::vector<bool> joined(static_cast<size_t>(std::max(n, 0)), false);
    for (int i = 0; i < n; ++i) {
        std::thread& t = m_handles[i];
        if (t.joinable() && t.get_id() != self) {
            t.join();
            joined[i] = true;
        }
    }
    // A joined thread's id may be reused by an unrelated thread, so it is
    // forgotten; only once every thread is joined, since running threads
    // read the table in get().
    for (int i = 0; i < n; ++i) {
        if (joined[i]) {
            m_ids[i] = std::thread::id();
        }
    }
    return 0;
}

void* CFixedThreadPool::get() const {
    const std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == self) {
            return m_slots[i];
        }
    }
    return nullptr;
}

void CFixedThreadPool::set(void* p) {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_lock);
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == self) {
            m_slots[i] = p;
        }
    }
}

}  // namespace ORLEX
