#pragma once

// Internal: the threads of the event-loop pools.

#include <ace/Reactor.h>

#include <thread>

namespace ORLEX {
namespace Net {

// Makes an ACE reactor on epoll (ACE_Dev_Poll_Reactor): no FD_SETSIZE limit,
// and a handler is suspended while one of its upcalls runs, so several
// threads may run one loop without two callbacks of a handler overlapping.
ACE_Reactor* makeEpollReactor();

// Starts a thread that runs the reactor's event loop until it is ended;
// returns the thread's kernel id (0 when the thread could not be spawned,
// the thread object then stays empty).
int startLoopThread(ACE_Reactor* reactor, std::thread& thread);

// Kernel id of the calling thread.
int currentThreadId();

// After a pool's threads started: logs each ("<kind> <name> Thread i ID :id")
// and registers it with the manager's thread table under the pool's name.
void announceLoopThreads(const char* kind, const char* name, const int* ids, int count);

}  // namespace Net
}  // namespace ORLEX
