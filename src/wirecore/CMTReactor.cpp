#include "wirecore/CMTReactor.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"

namespace ORLEX {
namespace Net {

CMTReactor::CMTReactor(const char* name) : m_name(name != nullptr ? name : "") {}

CMTReactor::~CMTReactor() {
    stop();
}

bool CMTReactor::start() {
    if (m_started) {
        return true;
    }
    for (int i = 0; i < m_threadCount; ++i) {
        m_reactors[i] = makeEpollReactor();
        m_threadIds[i] = startLoopThread(m_reactors[i].get(), m_threads[i]);
    }
    announceLoopThreads("CMTReactor", m_name.c_str(), m_threadIds, m_threadCount);
    m_started = true;
    return true;
}

void CMTReactor::stop() {
    for (int i = 0; i < MAX_THREADS; ++i) {
        if (m_reactors[i] == nullptr) {
            continue;
        }
        m_reactors[i]->end_reactor_event_loop();
        if (m_threads[i].joinable()) {
            CWirecoreManager::removeThreadInfo(m_threadIds[i]);
            joinLoopThread(m_threads[i]);
            m_threadIds[i] = 0;
        }
        ORLEX_LOG_INFO("Close Reactor Circle Protocol thread");
        m_reactors[i].reset();
    }
}

bool CMTReactor::setThreadCount(int n) {
    if (n < 1 || n > MAX_THREADS) {
        return false;
    }
    m_threadCount = n;
    return true;
}

ACE_Reactor* CMTReactor::nextReactor() {
    if (m_cursor >= m_threadCount) {
        m_cursor = 0;
    }
    ACE_Reactor* r = m_reactors[m_cursor].get();
    if (++m_cursor >= m_threadCount) {
        m_cursor = 0;
    }
    return r;
}

ACE_Reactor* CMTReactor::reactor(int i) const {
    return (i >= 0 && i < MAX_THREADS) ? m_reactors[i].get() : nullptr;
}

int CMTReactor::threadId(int i) const {
    return (i >= 0 && i < MAX_THREADS) ? m_threadIds[i] : 0;
}

CMTReactor* getDefaultReactorPool() {
    return ORLEX::Singleton<DefaultLoopPool<CMTReactor>>::instance();
}

void closeDefaultReactorPool() {
    ORLEX::Singleton<DefaultLoopPool<CMTReactor>>::close();
}

}  // namespace Net
}  // namespace ORLEX
