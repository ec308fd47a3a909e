#include "wirecore/CHTTPJsonRPCHandler.h"

#include <istream>
#include <string>

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CHTTPCmdHandler.h"
#include "wirecore/CHTTPRequestHandlerWrapper.h"

namespace ORLEX {
namespace Net {

namespace {

// Routes in registration order: console commands, then JSON-RPC.
CHTTPRequestHandlerWrapper<CHTTPCmdHandler> g_cmdRoute("/cmd/*");
CHTTPRequestHandlerWrapper<CHTTPJsonRPCHandler> g_jsonRoute("/ORLEX/*");

// Bodies are read up to their end or their first NUL byte, bounded like
// every JSON-RPC text.
std::string readBody(std::istream& in) {
    std::string text;
    char buf[128];
    for (;;) {
        in.read(buf, sizeof buf - 1);
        const std::streamsize n = in.gcount();
        if (n <= 0) {
            break;
        }
        const std::string piece(buf, static_cast<size_t>(n));
        const size_t nul = piece.find('\0');
        if (nul != std::string::npos) {
            text.append(piece, 0, nul);
            break;
        }
        text += piece;
        if (text.size() > ORLEX::CJsonRPCMessage::kMaxTextLength) {
            break;  // parse() refuses it
        }
    }
    return text;
}

}  // namespace

void CHTTPJsonRPCHandler::processRequest(Poco::Net::HTTPServerRequest& request,
                                         Poco::Net::HTTPServerResponse& response,
                                         const Poco::URI& uri) {
    const std::string body = readBody(request.stream());
    ORLEX::CJsonRPCRequest rpc;
    const int parsed = rpc.parse(body.c_str());
    ORLEX::CJsonRPCResponse reply(rpc);
    if (parsed == -1) {
        reply.writeError(ORLEX::CJsonRPCResponse::kParseError);
    } else {
        ORLEX::CCmdController::Instance();  // its first use registers "execmd"
        ORLEX::CIJsonRPCHandler* handler =
            ORLEX::CJsonRPCRegister::getHandlerByURI(uri.getPath().c_str());
        if (handler == nullptr) {
            reply.writeError(ORLEX::CJsonRPCResponse::kMethodNotFound);
        } else {
            // The console is reached through "execmd" as well as "/cmd/*".
            if (handler == ORLEX::CJsonRPCRegister::getHandler("execmd") &&
                !consoleAllowed(request)) {
                sendHttpError(response, Poco::Net::HTTPResponse::HTTP_FORBIDDEN);
                return;
            }
            handler->Handle(rpc, reply);
        }
    }
    response.setContentType("application/json");
    response.sendBuffer(reply.msgstr(), reply.msglen());
}

}  // namespace Net
}  // namespace ORLEX
