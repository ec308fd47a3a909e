#include "bedrock/CAbstractJsonRPCAsynchContext.h"

#include "bedrock/CJsonRPCResponse.h"

namespace ORLEX {

CAbstractJsonRPCAsynchContext::CAbstractJsonRPCAsynchContext() = default;

CAbstractJsonRPCAsynchContext::~CAbstractJsonRPCAsynchContext() = default;

void CAbstractJsonRPCAsynchContext::setReqJsonrpcId(const rapidjson::Value& id) {
    m_id.CopyFrom(id, m_id.GetAllocator());
}

int CAbstractJsonRPCAsynchContext::initResponse(CJsonRPCResponse& response) {
    response.init(m_method, m_id);
    return 0;
}

void CAbstractJsonRPCAsynchContext::release() {
    delete this;
}

}  // namespace ORLEX
