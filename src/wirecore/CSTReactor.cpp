#include "wirecore/CSTReactor.h"

#include "bedrock/CLog.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EventLoopThread.h"

#include <sstream>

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
    m_threadId = startLoopThread(m_reactor, m_thread);
    if (ORLEX::logEnable(6)) {
        std::ostringstream os;
        os << "CSTReactor Thread  ID :" << m_threadId;  // two blanks, as logged before
        ORLEX::logMsg(os.str(), 6, __FILE__, __LINE__);
    }
    CWirecoreManager::addThreadInfo(m_threadId, "Single Thread Reactor");
}

void CSTReactor::stop() {
    if (m_reactor == nullptr) {
        return;
    }
    m_reactor->end_reactor_event_loop();
    if (m_thread.joinable()) {
        CWirecoreManager::removeThreadInfo(m_threadId);
        m_thread.join();
        if (ORLEX::logEnable(6)) {
            ORLEX::logMsg("Close Reactor Circle Protocol thread", 6, __FILE__, __LINE__);
        }
    }
    delete m_reactor;
    m_reactor = nullptr;
}

}  // namespace Net
}  // namespace ORLEX
