#pragma once

// A JSON-RPC request received over the message queue, and its deferred
// reply context. The context reaches the socket through a weak handle, so a
// reply after the socket is gone fails (-1) instead of touching freed memory;
// from other threads the reply is queued for the socket's poll thread.

#include <memory>

#include "bedrock/CAbstractJsonRPCAsynchContext.h"
#include "bedrock/CJsonRPCRequest.h"
#include "wirecore/CZMQSocketBase.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CZMQMessage;

class WIRECORE_API CZMQMsgContext : public ORLEX::CAbstractJsonRPCAsynchContext {
public:
    CZMQMsgContext(const CData& identity, std::shared_ptr<CZMQSocketBase::Handle> socket, int id);
    // sendMQResponse with the kept socket, identity and id: 0 when sent or
    // queued, -1 otherwise.
    int sendResponse(ORLEX::CJsonRPCResponse& response) override;

private:
    CData m_identity;
    std::shared_ptr<CZMQSocketBase::Handle> m_socket;
    int m_id;
};

class WIRECORE_API CZMQJsonRPCRequest : public ORLEX::CJsonRPCRequest {
public:
    explicit CZMQJsonRPCRequest(const CZMQMessage& msg);
    ~CZMQJsonRPCRequest() override;
    bool isAsnych() override { return m_context == nullptr; }
    // Hands the context (with this request's id and method) to the caller.
    ORLEX::CIJsonRPCAsynchContext* startAsynch() override;

private:
    CZMQMsgContext* m_context;
};

}  // namespace Net
}  // namespace ORLEX
