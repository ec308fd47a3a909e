#pragma once

// CJsonRPCDispatcher: the one dispatch every JSON-RPC transport shares:
// parse, find the handler, call it, and leave a complete reply (or nothing,
// for a deferred reply). Safe with any input text; runs on the caller's
// thread.
//
// Error replies: -32700 for a text that does not parse (invalid JSON, too
// long, nested deeper than CJsonRPCMessage::kMaxDepth, not UTF-8); -32600 for
// a document that is not an object or whose "method" is not a string; -32601
// when no handler is registered (a missing "method" included); -32603 when
// the handler throws or returns without completing its reply.

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class CJsonRPCRequest;
class CJsonRPCResponse;
class CIJsonRPCHandler;

class BEDROCK_API CJsonRPCDispatcher {
public:
    // Reply complete in the response: send msgstr()/msglen().
    static constexpr int kReply = 0;
    // The handler deferred its reply: send nothing now.
    static constexpr int kDeferred = 1;

    // Parses text into request, answers it through the handler registered for
    // its method (or, when uri is not null, for that URI path) and leaves the
    // reply in response, which must be fresh (default-constructed). Returns
    // kReply or kDeferred.
    static int dispatch(CJsonRPCRequest& request, const char* text, CJsonRPCResponse& response,
                        const char* uri = nullptr);
    // The same with the handler given (null answers -32601).
    static int dispatchTo(CIJsonRPCHandler* handler, CJsonRPCRequest& request, const char* text,
                          CJsonRPCResponse& response);
};

}  // namespace ORLEX
