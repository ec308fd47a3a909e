#pragma once

#include <deque>
#include <memory>
#include <vector>

namespace framesplit {

// Record pool of one parser: a free list and a ready list, both first in first
// out. Records are allocated zero-filled, only ever added, and freed when the
// list is destroyed. Not thread safe.
template <typename T>
class CFrameList {
public:
    static constexpr size_t kInitialRecords = 100;

    CFrameList() {
        for (size_t i = 0; i < kInitialRecords; ++i) {
            m_free.push_back(allocate());
        }
    }

    // Oldest free record, or a new zero-filled one when none is free.
    T* getFree() {
        if (m_free.empty()) {
            return allocate();
        }
        T* r = m_free.front();
        m_free.pop_front();
        return r;
    }
    void release(T* r) { m_free.push_back(r); }
    void pushReady(T* r) { m_ready.push_back(r); }
    // Oldest ready record, or null.
    T* takeReady() {
        if (m_ready.empty()) {
            return nullptr;
        }
        T* r = m_ready.front();
        m_ready.pop_front();
        return r;
    }
    // Moves every ready record, oldest first, to the end of the free list.
    void recycleReady() {
        while (!m_ready.empty()) {
            m_free.push_back(m_ready.front());
            m_ready.pop_front();
        }
    }
    size_t freeCount() const { return m_free.size(); }
    size_t readyCount() const { return m_ready.size(); }
    size_t totalCount() const { return m_all.size(); }

private:
    T* allocate() {
        m_all.push_back(std::make_unique<T>());  // value-initialised: zero-filled
        return m_all.back().get();
    }

    std::vector<std::unique_ptr<T>> m_all;  // owns every record
    std::deque<T*> m_free;
    std::deque<T*> m_ready;
};

}  // namespace framesplit
