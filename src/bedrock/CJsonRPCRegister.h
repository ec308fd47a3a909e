#pragma once

// CJsonRPCRegister: the process-wide registry of JSON-RPC handlers by method
// name (exact) and by URI path (case-blind). Registration normally happens
// during start-up, but may come later (the console controller registers
// "execmd" on its first use); a shared lock lets lookups from transport
// threads run side by side and never see a half-made entry. Entries and
// handlers are never removed or freed by the registry.

#include "bedrock/BedrockExport.h"
#include "bedrock/CFuncPtrHandler.h"
#include "bedrock/CIJsonRPCHandler.h"

namespace ORLEX {

class BEDROCK_API CJsonRPCRegister {
public:
    // Registers handler under method and/or uri (null = none). -1 when the
    // handler is null or both names are null; otherwise 0, also when a name
    // is taken already: the first registration keeps it and the duplicate is
    // logged at level 3 ("jsonrpc method already exsit:" / "jsonrpc uri
    // already exsit:"). Any thread.
    static int regHandler(const char* method, const char* uri, CIJsonRPCHandler* handler);
    // The handler registered for exactly that method name, or null.
    static CIJsonRPCHandler* getHandler(const char* method);
    // The handler whose URI equals the path without regard to case (no
    // prefix matching), or null.
    static CIJsonRPCHandler* getHandlerByURI(const char* path);
    // Registers a function through an adapter the registry keeps for the
    // life of the process; results as regHandler.
    static int regFunction(const char* method, const char* uri, CFuncPtrHandler::Function fn);
};

}  // namespace ORLEX
