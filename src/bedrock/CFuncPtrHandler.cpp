#include "bedrock/CFuncPtrHandler.h"

namespace ORLEX {

int CFuncPtrHandler::Handle(CJsonRPCRequest& request, CJsonRPCResponse& response) {
    if (m_fn != nullptr) {
        m_fn(request, response);
    }
    return 0;
}

}  // namespace ORLEX
