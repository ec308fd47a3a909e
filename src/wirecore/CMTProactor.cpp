#include "wirecore/CMTProactor.h"

#include "bedrock/CLog.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"
#include "bedrock/Config.h"

#include <mutex>

namespace ORLEX {
namespace Net {

CMTProactor::CMTProactor(const char* name) : m_name(name != nullptr ? name : "") {}

CMTProactor::~CMTProactor() {
    stop();
}

bool CMTProactor::start() {
    if (m_reactor != nullptr) {
        return true;
    }
    m_reactor = makeEpollReactor();
    for (int i = 0; i < m_threadCount; ++i) {
        m_threadIds[i] = startLoopThread(m_reactor, m_threads[i]);
    }
    announceLoopThreads("CMTProactor", m_name.c_str(), m_threadIds, m_threadCount);
    return true;
}

void CMTProactor::stop() {
    if (m_reactor == nullptr) {
        return;
    }
    m_reactor->end_reactor_event_loop();
    for (int i = 0; i < MAX_THREADS; ++i) {
        if (m_threads[i].joinable()) {
            CWirecoreManager::removeThreadInfo(m_threadIds[i]);
            m_threads[i].join();
            m_threadIds[i] = 0;
        }
    }
    if (ORLEX::logEnable(6)) {
        ORLEX::logMsg("Close Proactor Circle Protocol thread", 6, __FILE__, __LINE__);
    }
    delete m_reactor;
    m_reactor = nullptr;
}

bool CMTProactor::setThreadCount(int n) {
    if (n < 1 || n > MAX_THREADS) {
        return false;
    }
    m_threadCount = n;
    return true;
}

int CMTProactor::threadId(int i) const {
    return (i >= 0 && i < MAX_THREADS) ? m_threadIds[i] : 0;
}

namespace {

std::mutex& defaultPoolMutex() {
    static std::mutex m;
    return m;
}

CMTProactor* g_defaultPool = nullptr;

}  // namespace

CMTProactor* getDefaultProactorPool() {
    std::lock_guard<std::mutex> lock(defaultPoolMutex());
    if (g_defaultPool == nullptr) {
        g_defaultPool = new CMTProactor("default");
        // Counts outside 1..32 are refused: the pool keeps its 4 threads.
        g_defaultPool->setThreadCount(ORLEX::Config::getInt("tcp.threadcount", 4));
        g_defaultPool->start();
    }
    return g_defaultPool;
}

ACE_Reactor* getDefaultProactor() {
    return getDefaultProactorPool()->reactor();
}

void closeDefaultProactor() {
    CMTProactor* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(defaultPoolMutex());
        doomed = g_defaultPool;
        g_defaultPool = nullptr;
    }
    delete doomed;
}

}  // namespace Net
}  // namespace ORLEX
