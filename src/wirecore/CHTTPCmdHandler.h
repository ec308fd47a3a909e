#pragma once

// "/cmd/*": the rest of the path is a console command name and the query
// parameters become its options; the command's text output is the reply
// (text/plain, always 200). The client's address is added as -remoteip; a
// client cannot set it, and parameter names must be [A-Za-z0-9_]+. Other
// hosts than this one get 403 unless authenticated or remote console
// access is on.

#include <string>

#include "wirecore/CAbstractHTTPRequestHandler.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CHTTPCmdHandler : public CAbstractHTTPRequestHandler {
public:
    CHTTPCmdHandler() = default;
    ~CHTTPCmdHandler() override = default;
    void processRequest(Poco::Net::HTTPServerRequest& request,
                        Poco::Net::HTTPServerResponse& response, const Poco::URI& uri) override;

    // The command line of a request: the command text, the client's address
    // as -remoteip, then each accepted parameter as -name "value". False
    // when the command text holds anything but [A-Za-z0-9_].
    static bool buildCommandLine(const std::string& path, const Poco::URI::QueryParameters& query,
                                 const std::string& clientIp, std::string& line);
};

}  // namespace Net
}  // namespace ORLEX
