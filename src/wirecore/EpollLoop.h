#pragma once

// Internal: the event loop of every pool thread.

#include "wirecore/WirecoreExport.h"

#include <ace/Reactor.h>

#include <functional>
#include <memory>

namespace ORLEX {
namespace Net {

// ACE's epoll reactor (ACE_Dev_Poll_Reactor) with an inbox: other threads
// hand it work that must run on a thread of the loop, such as a socket
// accepted on another loop that this loop is to serve. The inbox wakes the
// loop through the reactor's own notification. Made by makeEpollReactor.
class WIRECORE_API EpollLoop : public ACE_Reactor {
public:
    // Room for handle numbers below `size`.
    explicit EpollLoop(size_t size);
    // Once the loop's threads have ended: tasks never run are dropped (what
    // they hold is released).
    ~EpollLoop() override;
    EpollLoop(const EpollLoop&) = delete;
    EpollLoop& operator=(const EpollLoop&) = delete;

    // Runs task on a thread of the loop, after the event being handled; any
    // thread may queue. Tasks run in the order they were queued; a burst of
    // them costs one wake-up of the loop.
    void queueInLoop(std::function<void()> task);

private:
    class Inbox;
    std::unique_ptr<Inbox> m_inbox;
};

// queueInLoop on `loop` when it is an EpollLoop; any other loop (or none)
// runs the task at once on the calling thread.
WIRECORE_API void queueInLoop(ACE_Reactor* loop, std::function<void()> task);

}  // namespace Net
}  // namespace ORLEX
