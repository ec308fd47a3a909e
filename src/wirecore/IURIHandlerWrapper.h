#pragma once

// A route of the HTTP server: a URI pattern and the handler type it makes.

#include <Poco/Net/HTTPRequestHandler.h>

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API IURIHandlerWrapper {
public:
    // True when the (decoded, query-free) path matches this route.
    virtual bool match(const std::string& path) = 0;
    // A new handler; the Poco server deletes it after the request.
    virtual Poco::Net::HTTPRequestHandler* createHandler() = 0;
    virtual ~IURIHandlerWrapper() = default;

    // Case-blind match: a pattern ending in "*" is a prefix (stored patterns
    // are lower case); otherwise the whole path must equal it. An empty
    // pattern matches nothing.
    static bool isMatch(const std::string& path, const std::string& pattern);
};

}  // namespace Net
}  // namespace ORLEX
