#include "bedrock/CJsonRPCDispatcher.h"

#include <cstring>
#include <exception>
#include <string>

#include <Poco/Exception.h>

#include "bedrock/CIJsonRPCHandler.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/Logging.h"

namespace ORLEX {

namespace {

// The shape JSON-RPC requires of a request; a missing "method" is left to
// the lookup (no handler for the empty name).
bool wellFormed(const CJsonRPCRequest& request) {
    const rapidjson::Document& doc = request.document();
    if (!doc.IsObject()) {
        return false;
    }
    auto method = doc.FindMember("method");
    return method == doc.MemberEnd() || method->value.IsString();
}

void logFailure(const CJsonRPCRequest& request, const std::string& what) {
    ORLEX_LOG_ERROR("jsonrpc handler exception, method:" << request.method().convertString() << ", "
                                                         << what);
}

int parseAndCheck(CJsonRPCRequest& request, const char* text, CJsonRPCResponse& response) {
    const int parsed = request.parse(text);
    response.init(request.method(), request.id());
    if (parsed != 0) {
        response.writeError(CJsonRPCResponse::kParseError);
        return -1;
    }
    if (!wellFormed(request)) {
        response.writeError(CJsonRPCResponse::kInvalidRequest);
        return -1;
    }
    return 0;
}

int run(CIJsonRPCHandler* handler, CJsonRPCRequest& request, CJsonRPCResponse& response) {
    if (handler == nullptr) {
        response.writeError(CJsonRPCResponse::kMethodNotFound);
        return CJsonRPCDispatcher::kReply;
    }
    try {
        handler->Handle(request, response);
    } catch (const Poco::Exception& e) {
        logFailure(request, e.displayText());
        response.writeError(CJsonRPCResponse::kInternalError);
        return CJsonRPCDispatcher::kReply;
    } catch (const std::exception& e) {
        logFailure(request, e.what());
        response.writeError(CJsonRPCResponse::kInternalError);
        return CJsonRPCDispatcher::kReply;
    } catch (...) {
        logFailure(request, "unknown exception");
        response.writeError(CJsonRPCResponse::kInternalError);
        return CJsonRPCDispatcher::kReply;
    }
    if (request.isAsnych()) {
        return CJsonRPCDispatcher::kDeferred;
    }
    if (!response.isComplete()) {
        // A handler that returns without finishing would send broken JSON.
        logFailure(request, "reply not completed");
        response.writeError(CJsonRPCResponse::kInternalError);
    }
    return CJsonRPCDispatcher::kReply;
}

}  // namespace

int CJsonRPCDispatcher::dispatch(CJsonRPCRequest& request, const char* text,
                                 CJsonRPCResponse& response, const char* uri) {
    if (parseAndCheck(request, text, response) != 0) {
        return kReply;
    }
    const CData& method = request.method();
    CIJsonRPCHandler* handler = nullptr;
    if (uri != nullptr) {
        handler = CJsonRPCRegister::getHandlerByURI(uri);
    } else if (std::memchr(method.c_str(), '\0', static_cast<size_t>(method.length())) == nullptr) {
        // A name with a NUL inside must not reach the handler of its prefix.
        handler = CJsonRPCRegister::getHandler(method.c_str());
    }
    return run(handler, request, response);
}

int CJsonRPCDispatcher::dispatchTo(CIJsonRPCHandler* handler, CJsonRPCRequest& request,
                                   const char* text, CJsonRPCResponse& response) {
    if (parseAndCheck(request, text, response) != 0) {
        return kReply;
    }
    return run(handler, request, response);
}

}  // namespace ORLEX
