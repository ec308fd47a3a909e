#pragma once

#include "wirecore/WirecoreExport.h"

#include <ace/Reactor.h>

#include <memory>
#include <thread>

namespace ORLEX {
namespace Net {

// One reactor (epoll) on one thread, for a client connection that wants a loop
// of its own. start/stop are called by the owner's thread.
class WIRECORE_API CSTReactor {
public:
    // Makes the reactor; no thread yet.
    CSTReactor();
    // Calls stop().
    ~CSTReactor();
    CSTReactor(const CSTReactor&) = delete;
    CSTReactor& operator=(const CSTReactor&) = delete;

    // Starts the loop thread when none runs.
    void start();
    // Ends the loop, joins the thread and deletes the reactor (for good).
    void stop();
    // The reactor, null after stop().
    ACE_Reactor* reactor() const { return m_reactor.get(); }
    int threadId() const { return m_threadId; }

private:
    std::unique_ptr<ACE_Reactor> m_reactor;
    std::thread m_thread;
    int m_threadId = 0;
};

}  // namespace Net
}  // namespace ORLEX
