#pragma once

// A route for one handler type: registers itself with the request handler
// factory when constructed (static objects at library load).

#include <Poco/String.h>

#include <string>

#include "wirecore/HTTPRequestHandlerFactoryImp.h"
#include "wirecore/IURIHandlerWrapper.h"

namespace ORLEX {
namespace Net {

template <class Handler>
class CHTTPRequestHandlerWrapper : public IURIHandlerWrapper {
public:
    explicit CHTTPRequestHandlerWrapper(const std::string& pattern)
        : m_pattern(Poco::toLower(pattern)) {
        HTTPRequestHandlerFactoryImp::Instance()->registerHandler(this);
    }
    ~CHTTPRequestHandlerWrapper() override = default;

    bool match(const std::string& path) override { return isMatch(path, m_pattern); }
    Poco::Net::HTTPRequestHandler* createHandler() override { return new Handler; }

private:
    std::string m_pattern;
};

}  // namespace Net
}  // namespace ORLEX
