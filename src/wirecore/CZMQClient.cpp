#include "wirecore/CZMQClient.h"

#include "bedrock/Logging.h"

namespace ORLEX {
namespace Net {

CZMQClient::CZMQClient() : CZMQSocketBase(ZMQ_DEALER), CDelayDelete("CZMQClient") {}

CZMQClient::~CZMQClient() {
    stop();
}

int CZMQClient::start(const char* endpoint, const char* identity) {
    if (endpoint == nullptr) {
        return -1;
    }
    m_endpoint = endpoint;
    if (identity != nullptr) {
        m_identity = identity;
    }
    return CZMQSocketBase::start();
}

void CZMQClient::onStart() {
    try {
        m_socket->set(zmq::sockopt::linger, 0);
        if (!m_identity.empty()) {
            m_socket->set(zmq::sockopt::routing_id, m_identity);
        }
        m_socket->connect(m_endpoint);
    } catch (const zmq::error_t& e) {
        if (ORLEX::rterrEnable()) {
            ORLEX_LOG_ERROR("zmq client connect to " << m_endpoint << " failed,errnum=" << e.num()
                                                     << ", errinfo=" << e.what());
        }
    }
}

void CZMQClient::checkReconnect() {
    if (m_reconnect <= 0 || m_silence <= static_cast<unsigned>(m_reconnect) * 1000u) {
        return;
    }
    ORLEX_LOG_DEBUG("reconnect zmq socket : " << m_endpoint);
    try {
        m_socket->close();
    } catch (const zmq::error_t&) {
    }
    resetSocket();
    onStart();
    m_silence = 0;
    ++m_reconnects;
}

}  // namespace Net
}  // namespace ORLEX
