#pragma once

// A JSON-RPC handler shared by the message-queue and UDP fuzzers: reads the
// parameters of every type and, when asked ("defer": 1), answers through the
// deferred reply context, so that path sees fuzzed requests too.

#include "bedrock/CIJsonRPCAsynchContext.h"
#include "bedrock/CIJsonRPCHandler.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"

namespace orlexfuzz {

class EchoHandler : public ORLEX::CIJsonRPCHandler {
public:
    int Handle(ORLEX::CJsonRPCRequest& request, ORLEX::CJsonRPCResponse& response) override {
        CData s;
        int i = 0;
        unsigned u = 0;
        double d = 0;
        request.getParamString("s", s);
        request.getParamInt("i", i);
        request.getParamUInt("u", u);
        request.getParamDouble("d", d);
        if (request.getParamValue("defer", 0) == 1) {
            ORLEX::CIJsonRPCAsynchContext* context = request.startAsynch();
            if (context != nullptr) {
                ORLEX::CJsonRPCResponse later;
                context->initResponse(later);
                later.writeSuccess();
                context->sendResponse(later);
                context->release();
            }
            return 0;
        }
        response.writeSuccess();
        return 0;
    }
};

// Registers the handler as "fuzz.echo" once.
inline void registerEchoHandler() {
    static EchoHandler handler;
    ORLEX::CJsonRPCRegister::regHandler("fuzz.echo", nullptr, &handler);
}

}  // namespace orlexfuzz
