#include "wirecore/EventLoopThread.h"

#include "bedrock/Logging.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EpollLoop.h"

#include <ace/ACE.h>
#include <ace/OS_NS_Thread.h>

#include <algorithm>
#include <future>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {
// Set once by the loop thread before its loop runs.
thread_local ACE_Reactor* t_loop = nullptr;
}  // namespace

std::unique_ptr<ACE_Reactor> makeEpollReactor() {
    // The size bounds the handle numbers the reactor accepts. Room for the
    // hard descriptor limit (up to 65536), so that a process that raises its
    // soft limit later can still register its new descriptors.
    rlimit lim{};
    size_t size = static_cast<size_t>(ACE::max_handles());
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0) {
        size = std::max(size, static_cast<size_t>(std::min<rlim_t>(lim.rlim_max, 65536)));
    }
    return std::make_unique<EpollLoop>(size);
}

int currentThreadId() {
    return static_cast<int>(syscall(SYS_gettid));
}

int startLoopThread(ACE_Reactor* reactor, std::thread& thread) {
    std::promise<int> idPromise;
    std::future<int> id = idPromise.get_future();
    try {
        thread = std::thread([reactor, &idPromise] {
            t_loop = reactor;
            reactor->owner(ACE_OS::thr_self());
            idPromise.set_value(currentThreadId());
            reactor->run_reactor_event_loop();
        });
    } catch (const std::system_error&) {
        return 0;
    }
    return id.get();
}

void joinLoopThread(std::thread& thread) {
    if (!thread.joinable()) {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

ACE_Reactor* currentLoop() {
    return t_loop;
}

void announceLoopThreads(const char* kind, const char* name, const int* ids, int count) {
    for (int i = 0; i < count; ++i) {
        ORLEX_LOG_INFO(kind << " " << name << " Thread " << i << " ID :" << ids[i]);
        CWirecoreManager::addThreadInfo(ids[i], name);
    }
}

}  // namespace Net
}  // namespace ORLEX
