#include "bedrock/CThreadMonitor.h"

#include "bedrock/Singleton.h"
#include "bedrock/TimeUtil.h"

#include <Poco/Clock.h>
#include <Poco/Thread.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace ORLEX {

namespace {

int currentOsTid() {
    return static_cast<int>(::syscall(SYS_gettid));
}

}  // namespace

CThreadMonitor& CThreadMonitor::Instance() {
    // Never closed, so kept to the very end of the process: flush threads of
    // channels torn down during static destruction still beat.
    return *Singleton<CThreadMonitor>::instance();
}

CThreadMonitor::CThreadMonitor() {
    for (auto& s : m_slots) {
        s.store(nullptr);
    }
}

CThreadMonitor::~CThreadMonitor() {
    for (auto& s : m_slots) {
        delete s.exchange(nullptr);
    }
}

int64_t CThreadMonitor::nowSeconds() {
    return Poco::Clock().raw() / Poco::Clock::resolution();
}

_ThreadInfo* CThreadMonitor::getThreadInfo(int tid) {
    for (auto& s : m_slots) {
        _ThreadInfo* p = s.load(std::memory_order_acquire);
        if (p != nullptr && p->threadId == tid) {
            return p;
        }
    }
    return nullptr;
}

bool CThreadMonitor::addThreadInfo(_ThreadInfo* info) {
    for (auto& s : m_slots) {
        if (s.load(std::memory_order_relaxed) == nullptr) {
            s.store(info, std::memory_order_release);
            return true;
        }
    }
    return false;
}

_ThreadInfo* CThreadMonitor::createThreadInfo(const char* name, int tid) {
    Poco::FastMutex::ScopedLock lock(m_lock);
    _ThreadInfo* p = getThreadInfo(tid);
    if (p != nullptr) {
        return p;
    }
    auto* info = new _ThreadInfo;
    info->threadId = tid;
    if (name != nullptr) {
        info->name = name;
    } else if (Poco::Thread* t = Poco::Thread::current()) {
        info->name = t->getName().c_str();
    } else {
        info->name = "no name";
    }
    if (!addThreadInfo(info)) {
        delete info;  // table full: this thread stays unmonitored
        return nullptr;
    }
    return info;
}

void CThreadMonitor::onHeardBeat(const char* name, int timeoutSeconds) {
    onHeardBeat(name, timeoutSeconds, nowSeconds());
}

void CThreadMonitor::onHeardBeat(const char* name, int timeoutSeconds, int64_t now) {
    CThreadMonitor& m = Instance();
    const int tid = currentOsTid();
    _ThreadInfo* p = m.getThreadInfo(tid);
    if (p == nullptr) {
        p = m.createThreadInfo(name, tid);
        if (p == nullptr) {
            return;
        }
    }
    p->lastBeat.store(static_cast<int>(now), std::memory_order_relaxed);
    p->timeOut.store(timeoutSeconds, std::memory_order_relaxed);
}

bool CThreadMonitor::isAllLive() {
    return isAllLive(nowSeconds());
}

bool CThreadMonitor::isAllLive(int64_t now) {
    CThreadMonitor& m = Instance();
    for (auto& s : m.m_slots) {
        _ThreadInfo* p = s.load(std::memory_order_acquire);
        if (p != nullptr && now - p->lastBeat.load(std::memory_order_relaxed) >=
                                p->timeOut.load(std::memory_order_relaxed)) {
            return false;
        }
    }
    return true;
}

void CThreadMonitor::toStream(std::ostream& os) {
    toStream(os, nowSeconds());
}

void CThreadMonitor::toStream(std::ostream& os, int64_t now) {
    std::string text = "threads information, now is " + nowToString() + "\n";
    int count = 0;
    for (int i = 0; i < MAX_THREADS; ++i) {
        _ThreadInfo* p = m_slots[i].load(std::memory_order_acquire);
        if (p == nullptr) {
            continue;
        }
        const int last = p->lastBeat.load(std::memory_order_relaxed);
        const int timeout = p->timeOut.load(std::memory_order_relaxed);
        text += "thread " + std::to_string(i + 1) + " " +
                (now - last < timeout ? "[running]" : "[no response]") + " name=[" +
                p->name.c_str() + "]; id=" + std::to_string(p->threadId) +
                "; lastHearBeat=" + clockSecondToString(static_cast<unsigned>(last)) +
                "; timeout=" + std::to_string(timeout) + "\n";
        ++count;
    }
    text += "total " + std::to_string(count) + " monitored threads\n";
    os << text;
}

}  // namespace ORLEX
