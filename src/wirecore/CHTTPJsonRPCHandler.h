#pragma once

// "/ORLEX/*": the body is one JSON-RPC request, dispatched by the request
// path through the process-wide registry; the reply is always HTTP 200 with
// the JSON-RPC response (errors included). The console method ("execmd") is
// refused with 403 for other hosts unless the request was authenticated or
// remote console access is on.

#include "wirecore/CAbstractHTTPRequestHandler.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CHTTPJsonRPCHandler : public CAbstractHTTPRequestHandler {
public:
    CHTTPJsonRPCHandler() = default;
    ~CHTTPJsonRPCHandler() override = default;
    void processRequest(Poco::Net::HTTPServerRequest& request,
                        Poco::Net::HTTPServerResponse& response, const Poco::URI& uri) override;
};

}  // namespace Net
}  // namespace ORLEX
