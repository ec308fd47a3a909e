#pragma once

// CFuncPtrHandler: adapts a plain handler function to CIJsonRPCHandler.

#include "bedrock/BedrockExport.h"
#include "bedrock/CIJsonRPCHandler.h"

namespace ORLEX {

class BEDROCK_API CFuncPtrHandler : public CIJsonRPCHandler {
public:
    using Function = int (*)(CJsonRPCRequest&, CJsonRPCResponse&);

    explicit CFuncPtrHandler(Function fn) : m_fn(fn) {}
    virtual ~CFuncPtrHandler() = default;

    // Calls the function when there is one; returns 0 whatever it returned.
    int Handle(CJsonRPCRequest& request, CJsonRPCResponse& response) override;

private:
    Function m_fn;
};

}  // namespace ORLEX
