#include "wirecore/CMTReactor.h"

#include "bedrock/CLog.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"
#include "bedrock/Config.h"

#include <mutex>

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
        m_threadIds[i] = startLoopThread(m_reactors[i], m_threads[i]);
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
            m_threads[i].join();
            m_threadIds[i] = 0;
        }
        if (ORLEX::logEnable(6)) {
            ORLEX::logMsg("Close Reactor Circle Protocol thread", 6, __FILE__, __LINE__);
        }
        delete m_reactors[i];
        m_reactors[i] = nullptr;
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
    ACE_Reactor* r = m_reactors[m_cursor];
    if (++m_cursor >= m_threadCount) {
        m_cursor = 0;
    }
    return r;
}

ACE_Reactor* CMTReactor::reactor(int i) const {
    return (i >= 0 && i < MAX_THREADS) ? m_reactors[i] : nullptr;
}

int CMTReactor::threadId(int i) const {
    return (i >= 0 && i < MAX_THREADS) ? m_threadIds[i] : 0;
}

namespace {

std::mutex& defaultPoolMutex() {
    static std::mutex m;
    return m;
}

CMTReactor* g_defaultPool = nullptr;

}  // namespace

CMTReactor* getDefaultReactorPool() {
    std::lock_guard<std::mutex> lock(defaultPoolMutex());
    if (g_defaultPool == nullptr) {
        g_defaultPool = new CMTReactor("default");
        g_defaultPool->setThreadCount(ORLEX::Config::getInt("tcp.threadcount", 4));
        g_defaultPool->start();
    }
    return g_defaultPool;
}

void closeDefaultReactorPool() {
    CMTReactor* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(defaultPoolMutex());
        doomed = g_defaultPool;
        g_defaultPool = nullptr;
    }
    delete doomed;
}

}  // namespace Net
}  // namespace ORLEX
