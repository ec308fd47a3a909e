#include "wirecore/CWSPSession.h"

#include "bedrock/CClassInstanceStat.h"

namespace ORLEX {
namespace Net {

CWSPSession::CWSPSession() : CDelayDelete("CWSPSession") {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CWSPSession");
}

CWSPSession::~CWSPSession() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CWSPSession");
}

void CWSPSession::detachSession(CWebSocketSession* s) {
    CWebSocketSession* expected = s;
    m_control.compare_exchange_strong(expected, nullptr);
    expected = s;
    m_data.compare_exchange_strong(expected, nullptr);
}

CData CWSPSession::sequence() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sequence;
}

void CWSPSession::setSequence(const CData& seq) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sequence = seq;
}

}  // namespace Net
}  // namespace ORLEX
