#pragma once

// CIJsonRPCAsynchContext: a deferred JSON-RPC reply. A handler takes it from
// request.startAsynch() inside Handle and owns it from then on; later, on any
// thread, it builds a fresh CJsonRPCResponse, calls initResponse, completes
// the response, calls sendResponse and finally release.

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class CJsonRPCResponse;

class BEDROCK_API CIJsonRPCAsynchContext {
public:
    // Writes the head of the reply (the request's id and method); 0.
    virtual int initResponse(CJsonRPCResponse& response) = 0;
    // Sends the completed reply through the transport; any thread. The
    // transport's result (0 sent, -1 failed).
    virtual int sendResponse(CJsonRPCResponse& response) = 0;
    // Gives the context up (deletes it).
    virtual void release() = 0;

protected:
    // Contexts are given up through release().
    ~CIJsonRPCAsynchContext() = default;
};

}  // namespace ORLEX
