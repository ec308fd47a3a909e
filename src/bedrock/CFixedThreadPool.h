#pragma once

// CFixedThreadPool: a fixed set of threads that all run the same virtual
// run(); each thread keeps one user pointer (get/set). The owner starts the
// pool once and joins it with joinAll() before destroying it.

#include <mutex>
#include <thread>
#include <vector>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class BEDROCK_API CFixedThreadPool {
public:
    // Largest count start() accepts.
    static int m_maxCount;

    CFixedThreadPool();
    // Frees the tables; neither stops nor joins the threads (threads still
    // running are detached, so the owner must have joined them).
    virtual ~CFixedThreadPool();
    CFixedThreadPool(const CFixedThreadPool&) = delete;
    CFixedThreadPool& operator=(const CFixedThreadPool&) = delete;

    // The work of every pool thread; its return ends the thread.
    virtual void run() = 0;

    // Spawns n threads running run(); returns 0, or -1 for n < 0 or
    // n > m_maxCount, and for a second start while threads of the first are
    // not joined yet or with more threads than the first start made room for.
    // A thread whose spawn fails is left out silently. run() is entered only
    // after every thread of the start is recorded, so get()/set() work from
    // its first line.
    int start(int n);
    // Joins every spawned thread not joined yet (except the caller itself);
    // returns 0.
    int joinAll();
    // User pointer of the calling pool thread; null for any other thread.
    void* get() const;
    // Stores p as the calling pool thread's user pointer; other callers
    // change nothing.
    void set(void* p);
    // Threads of the last start.
    int count() const { return m_count; }

private:
    static int RunProactorLoop(void* arg);

    int m_count;
    std::vector<std::thread::id> m_ids;
    std::vector<std::thread> m_handles;
    std::vector<void*> m_slots;
    std::mutex m_lock;       // guards set()
    std::mutex m_startLock;  // held by start() while it records the threads
};

}  // namespace ORLEX
