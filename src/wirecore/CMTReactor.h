#pragma once

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Reactor.h>

#include <memory>
#include <thread>

namespace ORLEX {
namespace Net {

// A named group of up to 32 reactors, each run by a thread of its own and
// handed out round robin (nextReactor). A handler's callbacks all run on the
// thread of the reactor it was registered with. The reactors use epoll.
// start/stop/setThreadCount/nextReactor are called by the owner's thread.
class WIRECORE_API CMTReactor {
public:
    static const int MAX_THREADS = 32;

    // Not started, 4 reactors; a null name leaves the name empty.
    explicit CMTReactor(const char* name);
    // Stops the reactors.
    ~CMTReactor();
    CMTReactor(const CMTReactor&) = delete;
    CMTReactor& operator=(const CMTReactor&) = delete;

    // Makes thread-count reactors with a thread each; true. A pool starts once:
    // after stop() it stays empty.
    bool start();
    // Ends every loop, joins the threads and deletes the reactors.
    void stop();
    // 1 to 32: stores n and answers true; otherwise false, count kept.
    bool setThreadCount(int n);
    int threadCount() const { return m_threadCount; }
    // The reactor at the cursor (null before start or after stop); the cursor
    // moves on and wraps at the thread count.
    ACE_Reactor* nextReactor();
    // Reactor of slot i, null when none.
    ACE_Reactor* reactor(int i) const;
    const CData& name() const { return m_name; }
    int threadId(int i) const;

private:
    std::unique_ptr<ACE_Reactor> m_reactors[MAX_THREADS];
    int m_threadCount = 4;
    std::thread m_threads[MAX_THREADS];
    int m_threadIds[MAX_THREADS] = {0};
    int m_cursor = 0;
    CData m_name;
    bool m_started = false;
};

// The "default" reactor group of the TCP layer, made and started on first use
// with "tcp.threadcount" threads (default 4).
WIRECORE_API CMTReactor* getDefaultReactorPool();
// Stops and deletes the "default" group when it exists (wirecore_cleanup).
WIRECORE_API void closeDefaultReactorPool();

}  // namespace Net
}  // namespace ORLEX
