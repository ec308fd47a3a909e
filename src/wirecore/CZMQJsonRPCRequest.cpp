#include "wirecore/CZMQJsonRPCRequest.h"

#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CZMQMessage.h"

namespace ORLEX {
namespace Net {

CZMQMsgContext::CZMQMsgContext(const CData& identity,
                               std::shared_ptr<CZMQSocketBase::Handle> socket, int id)
    : m_identity(identity), m_socket(std::move(socket)), m_id(id) {}

int CZMQMsgContext::sendResponse(ORLEX::CJsonRPCResponse& response) {
    if (!m_socket) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_socket->mutex);
    const int r = sendMQResponse(m_socket->socket, m_identity, m_id, response.msgstr(),
                                 static_cast<int>(response.msglen()));
    return r < 0 ? -1 : 0;
}

CZMQJsonRPCRequest::CZMQJsonRPCRequest(const CZMQMessage& msg)
    : m_context(new CZMQMsgContext(
          msg.identity, msg.socket != nullptr ? msg.socket->handle() : nullptr, msg.id)) {}

CZMQJsonRPCRequest::~CZMQJsonRPCRequest() {
    delete m_context;
}

ORLEX::CIJsonRPCAsynchContext* CZMQJsonRPCRequest::startAsynch() {
    if (m_context == nullptr) {
        return nullptr;
    }
    m_context->setReqJsonrpcId(id());
    m_context->setMethod(method());
    CZMQMsgContext* c = m_context;
    m_context = nullptr;
    return c;
}

}  // namespace Net
}  // namespace ORLEX
