#pragma once

// CJsonRPCRegHelper: registers a JSON-RPC handler from its constructor;
// typically a static object or a temporary in one-time initialisation. The
// registration outlives the helper.

#include "bedrock/BedrockExport.h"
#include "bedrock/CFuncPtrHandler.h"

namespace ORLEX {

class BEDROCK_API CJsonRPCRegHelper {
public:
    // Registers fn (through an adapter kept by the registry).
    CJsonRPCRegHelper(const char* method, const char* uri, CFuncPtrHandler::Function fn);
    // Registers handler (not owned; it must live as long as the process).
    CJsonRPCRegHelper(const char* method, const char* uri, CIJsonRPCHandler* handler);
    virtual ~CJsonRPCRegHelper();
};

}  // namespace ORLEX
