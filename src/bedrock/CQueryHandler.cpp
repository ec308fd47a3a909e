#include "bedrock/CQueryHandler.h"

namespace ORLEX {

CQueryHandler::CQueryHandler() : m_event(Poco::Event::EVENT_AUTORESET) {}

CQueryHandler::~CQueryHandler() = default;

void CQueryHandler::notifyQueryFinish() {
    m_event.set();
}

void CQueryHandler::beforeQuery() {}

void CQueryHandler::endQuery() {}

bool CQueryHandler::wait(int seconds) {
    return m_event.tryWait(static_cast<long>(seconds) * 1000);
}

}  // namespace ORLEX
