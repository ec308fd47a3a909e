#include "wirecore/CMTProactor.h"

#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"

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
        m_threadIds[i] = startLoopThread(m_reactor.get(), m_threads[i]);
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
            joinLoopThread(m_threads[i]);
            m_threadIds[i] = 0;
        }
    }
    ORLEX_LOG_INFO("Close Proactor Circle Protocol thread");
    m_reactor.reset();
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

CMTProactor* getDefaultProactorPool() {
    return ORLEX::Singleton<DefaultLoopPool<CMTProactor>>::instance();
}

ACE_Reactor* getDefaultProactor() {
    return getDefaultProactorPool()->reactor();
}

void closeDefaultProactor() {
    ORLEX::Singleton<DefaultLoopPool<CMTProactor>>::close();
}

}  // namespace Net
}  // namespace ORLEX
