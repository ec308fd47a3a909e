#pragma once

// CJsonRPCProxyHandler: one entry of the JSON-RPC registry: the method name
// and URI path it was registered with and the handler (not owned).

#include <string>

#include "bedrock/BedrockExport.h"
#include "bedrock/CIJsonRPCHandler.h"

namespace ORLEX {

class BEDROCK_API CJsonRPCProxyHandler {
public:
    CJsonRPCProxyHandler(std::string method, std::string uri, CIJsonRPCHandler* handler)
        : m_method(std::move(method)), m_uri(std::move(uri)), m_handler(handler) {}
    virtual ~CJsonRPCProxyHandler() = default;

    const std::string& method() const { return m_method; }
    // The URI path as given at registration.
    const std::string& uri() const { return m_uri; }
    CIJsonRPCHandler* handler() const { return m_handler; }

private:
    std::string m_method;
    std::string m_uri;
    CIJsonRPCHandler* m_handler;
};

}  // namespace ORLEX
