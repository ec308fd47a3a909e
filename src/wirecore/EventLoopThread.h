#pragma once

// Internal: the threads of the event-loop pools.

#include "bedrock/Config.h"

#include <ace/Reactor.h>

#include <cassert>
#include <memory>
#include <thread>

namespace ORLEX {
namespace Net {

// Makes an ACE reactor on epoll (ACE_Dev_Poll_Reactor): no FD_SETSIZE limit,
// and a handler is suspended while one of its upcalls runs, so several
// threads may run one loop without two callbacks of a handler overlapping.
// It is an EpollLoop: other threads may queue work for it (queueInLoop).
std::unique_ptr<ACE_Reactor> makeEpollReactor();

// Starts a thread that runs the reactor's event loop until it is ended;
// returns the thread's kernel id (0 when the thread could not be spawned,
// the thread object then stays empty).
int startLoopThread(ACE_Reactor* reactor, std::thread& thread);

// Joins a loop thread whose loop was ended. Called on that thread itself
// (a callback that ends the process), it detaches instead: a thread cannot
// join itself.
void joinLoopThread(std::thread& thread);

// Kernel id of the calling thread.
int currentThreadId();

// The reactor whose event loop the calling thread runs; null on any thread
// that startLoopThread did not start.
ACE_Reactor* currentLoop();

// Debug builds: aborts unless the calling thread runs the loop of `reactor`.
// For the operations a header calls "loop thread only".
inline void assertInLoopThread(const ACE_Reactor* reactor) {
    assert(currentLoop() == reactor && "called outside its event-loop thread");
    (void)reactor;
}

// After a pool's threads started: logs each ("<kind> <name> Thread i ID :id")
// and registers it with the manager's thread table under the pool's name.
void announceLoopThreads(const char* kind, const char* name, const int* ids, int count);

// The "default" pool of a kind (CMTProactor, CMTReactor) that the TCP layer
// shares: named "default", "tcp.threadcount" threads (4 by default; counts
// outside 1..32 are refused and the pool keeps 4), started when made. Held by
// ORLEX::Singleton in the pool's own source file.
template <typename Pool>
class DefaultLoopPool : public Pool {
public:
    DefaultLoopPool() : Pool("default") {
        this->setThreadCount(ORLEX::Config::getInt("tcp.threadcount", 4));
        this->start();
    }
};

}  // namespace Net
}  // namespace ORLEX
