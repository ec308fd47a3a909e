// Feeds arbitrary bytes to the JSON-RPC dispatch every transport shares:
// request parsing, handler lookup by method and by URI, handlers that read
// params and write replies (the console's "execmd" among them), reply
// parsing and re-encoding. Every reply must be complete, valid JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCRegHelper.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/CLog.h"
#include "bedrock/CProperties.h"

namespace {

int echoParams(ORLEX::CJsonRPCRequest& request, ORLEX::CJsonRPCResponse& response) {
    CData s;
    int i = 0;
    unsigned u = 0;
    double d = 0;
    request.getParamString("s", s);
    request.getParamInt("i", i);
    request.getParamUInt("u", u);
    request.getParamDouble("d", d);
    ORLEX::CProperties props;
    ORLEX::CJsonRPCMessage::parseParamsArray(request.params(), props);
    ORLEX::CJsonWriter& w = response.beginWrite();
    w.StartObject();
    w.Key("s");
    w.String(s);
    w.Key("i");
    w.Int(i);
    w.Key("d");
    w.Double(d);
    w.Key("params");
    request.params().Accept(w);
    w.Key("id");
    request.id().Accept(w);
    w.EndObject();
    response.endWrite();
    return 0;
}

int failing(ORLEX::CJsonRPCRequest& request, ORLEX::CJsonRPCResponse& response) {
    response.beginWrite().StartArray();
    if (request.getParamValue("throw", 0) != 0) {
        throw std::runtime_error("fuzz");
    }
    return 0;
}

class EchoTarget : public ORLEX::ICmdTarget {
public:
    void onCommand(CCmd& cmd) override {
        cmd.stream() << cmd.name() << "|" << cmd.value() << "|" << cmd.getOpt("f") << "\n";
    }
};

void setUp() {
    ORLEX::CLog::m_bEnable = false;  // keep the run quiet
    static EchoTarget target;
    ORLEX::CCmdController::Instance().addTarget(&target);
    ORLEX::CJsonRPCRegHelper("echo", "/fuzz/echo", echoParams);
    ORLEX::CJsonRPCRegHelper("fail", nullptr, failing);
}

void check(const ORLEX::CJsonRPCResponse& response) {
    if (!response.isComplete()) {
        std::abort();
    }
    ORLEX::CJsonRPCResponse back;
    if (back.parse(response.msgstr()) != 0) {
        std::abort();  // a reply that is not JSON
    }
    CData text;
    back.encoder(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ORLEX::CJsonRPCRequest request;
        ORLEX::CJsonRPCResponse response;
        ORLEX::CJsonRPCDispatcher::dispatch(request, text.c_str(), response);
        check(response);
    }
    {
        ORLEX::CJsonRPCRequest request;
        ORLEX::CJsonRPCResponse response;
        ORLEX::CJsonRPCDispatcher::dispatch(request, text.c_str(), response, "/FUZZ/echo");
        check(response);
    }
    ORLEX::CJsonRPCResponse reply;
    if (reply.parse(text.c_str()) == 0) {
        CData out;
        reply.encoder(out);
        (void)ORLEX::CJsonRPCMessage::encoder(reply.result());
    }
    return 0;
}
