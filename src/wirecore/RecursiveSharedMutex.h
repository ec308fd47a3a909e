#pragma once

// Internal: the connection table's lock.

#include <atomic>
#include <shared_mutex>
#include <thread>

namespace ORLEX {
namespace Net {

// A recursive mutex that lookups may share. The thread holding it may lock
// it again (callbacks made under the table lock call back into the table),
// and lookups from many loop threads run side by side instead of queueing
// behind each other (and sleeping) on every send by handle. A lookup on the
// thread that holds it exclusively takes nothing more; a shared holder never
// asks for it exclusively (lookups do not call out).
class RecursiveSharedMutex {
public:
    RecursiveSharedMutex() = default;
    RecursiveSharedMutex(const RecursiveSharedMutex&) = delete;
    RecursiveSharedMutex& operator=(const RecursiveSharedMutex&) = delete;

    void lock() {
        const std::thread::id self = std::this_thread::get_id();
        // Only this thread ever stores its own id: an equal value is ours.
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        m_mutex.lock();
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }

    void unlock() {
        if (--m_depth == 0) {
            m_owner.store(std::thread::id(), std::memory_order_relaxed);
            m_mutex.unlock();
        }
    }

    // Shared access; false (nothing taken) when the calling thread already
    // holds the mutex exclusively.
    bool lockShared() {
        if (m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
            return false;
        }
        m_mutex.lock_shared();
        return true;
    }

    void unlockShared() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // @GuardedBy m_mutex (exclusive)
};

// Holds a RecursiveSharedMutex shared for one scope.
class SharedLookupGuard {
public:
    explicit SharedLookupGuard(RecursiveSharedMutex& mutex)
        : m_mutex(mutex), m_taken(mutex.lockShared()) {}
    ~SharedLookupGuard() {
        if (m_taken) {
            m_mutex.unlockShared();
        }
    }
    SharedLookupGuard(const SharedLookupGuard&) = delete;
    SharedLookupGuard& operator=(const SharedLookupGuard&) = delete;

private:
    RecursiveSharedMutex& m_mutex;
    bool m_taken;
};

}  // namespace Net
}  // namespace ORLEX
