#pragma once

// CAbstractJsonRPCAsynchContext: base of the transports' deferred-reply
// contexts. It keeps its own copy of the request's method and id, so it stays
// valid after the request is gone; the transport adds the sender and the
// peer's address and implements sendResponse.

#include <rapidjson/document.h>

#include "bedrock/BedrockExport.h"
#include "bedrock/CData.h"
#include "bedrock/CIJsonRPCAsynchContext.h"

namespace ORLEX {

class BEDROCK_API CAbstractJsonRPCAsynchContext : public CIJsonRPCAsynchContext {
public:
    // Empty method, null id.
    CAbstractJsonRPCAsynchContext();
    virtual ~CAbstractJsonRPCAsynchContext();
    CAbstractJsonRPCAsynchContext(const CAbstractJsonRPCAsynchContext&) = delete;
    CAbstractJsonRPCAsynchContext& operator=(const CAbstractJsonRPCAsynchContext&) = delete;

    // Keeps a copy of the request's id value.
    void setReqJsonrpcId(const rapidjson::Value& id);
    void setMethod(const CData& method) { m_method = method; }
    const CData& method() const { return m_method; }
    const rapidjson::Value& reqJsonrpcId() const { return m_id; }

    // CJsonRPCResponse::init with the kept method and id; returns 0.
    int initResponse(CJsonRPCResponse& response) override;
    // Deletes the context through its virtual destructor.
    void release() override;

private:
    CData m_method;
    rapidjson::Document m_id;  // own allocator: independent of the request
};

}  // namespace ORLEX
