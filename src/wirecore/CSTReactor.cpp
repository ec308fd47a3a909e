#include "wirecore/CSTReactor.h"

#include "bedrock/Logging.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"

namespace ORLEX {
namespace Net {

CSTReactor::CSTReactor() : m_reactor(makeEpollReactor()) {}

CSTReactor::~CSTReactor() {
    stop();
}

void CSTReactor::start() {
    if (m_reactor == nullptr || m_thread.joinable()) {
        return;
    }
    m_threadId = startLoopThread(m_reactor.get(), m_thread);
    ORLEX_LOG_INFO("CSTReactor Thread  ID :" << m_threadId);  // two blanks, as logged before
    CWirecoreManager::addThreadInfo(m_threadId, "Single Thread Reactor");
}

void CSTReactor::stop() {
    if (m_reactor == nullptr) {
        return;
    }
    m_reactor->end_reactor_event_loop();
    if (m_thread.joinable()) {
        CWirecoreManager::removeThreadInfo(m_threadId);
        joinLoopThread(m_thread);
        ORLEX_LOG_INFO("Close Reactor Circle Protocol thread");
    }
    m_reactor.reset();
}

}  // namespace Net
}  // namespace ORLEX
