#pragma once

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Reactor.h>

#include <memory>
#include <thread>

namespace ORLEX {
namespace Net {

// A named pool of threads that all run one event loop: the completion side of
// the transports. It runs on ACE's epoll reactor rather than a POSIX
// proactor (which cannot drive sockets on Linux): handlers registered with
// reactor() get their callbacks on any thread of the pool, several handlers at
// once, but one handler's callbacks never overlap (the handler is suspended
// while an upcall of it runs), so a connection has one outstanding read.
// start/stop/setThreadCount are called by the owner's thread; every pool
// thread is entered in the module's thread table under the pool's name.
class WIRECORE_API CMTProactor {
public:
    static const int MAX_THREADS = 32;

    // Not running, 4 threads; a null name leaves the name empty.
    explicit CMTProactor(const char* name);
    // Stops a running pool.
    ~CMTProactor();
    CMTProactor(const CMTProactor&) = delete;
    CMTProactor& operator=(const CMTProactor&) = delete;

    // Makes the event loop and its threads; true (also when already running).
    bool start();
    // Ends the loop, joins the threads and deletes the loop; start() may
    // make a new one. Handlers still registered are the owner's concern.
    void stop();
    // 1 to 32: stores n and answers true; any other value: false, count kept.
    bool setThreadCount(int n);
    int threadCount() const { return m_threadCount; }
    // The pool's event loop, null while not running.
    ACE_Reactor* reactor() const { return m_reactor.get(); }
    const CData& name() const { return m_name; }
    // Kernel id of pool thread i (0 = none).
    int threadId(int i) const;

private:
    std::unique_ptr<ACE_Reactor> m_reactor;
    int m_threadCount = 4;
    std::thread m_threads[MAX_THREADS];
    int m_threadIds[MAX_THREADS] = {0};
    CData m_name;
};

// The "default" pool of the TCP layer, made and started on first use with
// "tcp.threadcount" threads (default 4); returns its event loop.
WIRECORE_API ACE_Reactor* getDefaultProactor();
// The "default" pool itself (made on first use like getDefaultProactor).
WIRECORE_API CMTProactor* getDefaultProactorPool();
// Stops and deletes the "default" pool when it exists (wirecore_cleanup).
WIRECORE_API void closeDefaultProactor();

}  // namespace Net
}  // namespace ORLEX
