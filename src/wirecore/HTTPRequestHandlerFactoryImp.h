#pragma once

// The process-wide request router of the HTTP server: static file types
// first, then the registered URI patterns in order, else 404.

#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/SharedPtr.h>

#include <vector>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class IURIHandlerWrapper;

class WIRECORE_API HTTPRequestHandlerFactoryImp : public Poco::Net::HTTPRequestHandlerFactory {
public:
    // The single factory, made on first use; the HTTP server shares it.
    static Poco::SharedPtr<HTTPRequestHandlerFactoryImp> Instance();

    // Appends a route (not owned). Library load only.
    void registerHandler(IURIHandlerWrapper* wrapper);

    // Picks the handler of a request (on a Poco worker thread).
    Poco::Net::HTTPRequestHandler* createRequestHandler(
        const Poco::Net::HTTPServerRequest& request) override;

private:
    std::vector<IURIHandlerWrapper*> m_wrappers;
};

}  // namespace Net
}  // namespace ORLEX
