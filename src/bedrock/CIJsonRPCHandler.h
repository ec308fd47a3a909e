#pragma once

// CIJsonRPCHandler: a JSON-RPC method handler. The transport calls Handle on
// its own thread with the parsed request and a response that already holds
// the head and "method"; the handler completes the response (writeSuccess,
// writeError, or beginWrite + one value + endWrite) or starts a deferred
// reply through request.startAsynch(). The result of Handle is not used.

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class CJsonRPCRequest;
class CJsonRPCResponse;

class BEDROCK_API CIJsonRPCHandler {
public:
    virtual int Handle(CJsonRPCRequest& request, CJsonRPCResponse& response) = 0;

protected:
    // Handlers are never deleted through this interface.
    ~CIJsonRPCHandler() = default;
};

}  // namespace ORLEX
