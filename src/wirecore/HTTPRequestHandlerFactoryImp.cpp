#include "wirecore/HTTPRequestHandlerFactoryImp.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/URI.h>

#include "bedrock/Logging.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CHttpErrorHandler.h"
#include "wirecore/CWebStaticFileHandler.h"
#include "wirecore/HTTPSharedValues.h"
#include "wirecore/IURIHandlerWrapper.h"

namespace ORLEX {
namespace Net {

Poco::SharedPtr<HTTPRequestHandlerFactoryImp> HTTPRequestHandlerFactoryImp::Instance() {
    static Poco::SharedPtr<HTTPRequestHandlerFactoryImp> s_instance(
        new HTTPRequestHandlerFactoryImp);
    return s_instance;
}

void HTTPRequestHandlerFactoryImp::registerHandler(IURIHandlerWrapper* wrapper) {
    m_wrappers.push_back(wrapper);
}

Poco::Net::HTTPRequestHandler* HTTPRequestHandlerFactoryImp::createRequestHandler(
    const Poco::Net::HTTPServerRequest& request) {
    ORLEX_LOG_DEBUG("get http request,uri = " << request.getURI()
                                              << ",client=" << request.clientAddress().toString());
    std::string path;
    try {
        Poco::URI::decode(request.getURI(), path, false);
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_DEBUG("Invalid http uri:" << request.getURI() << ", error:" << e.displayText());
        return new CHttpErrorHandler(400);
    }
    const size_t query = path.find('?');
    if (query != std::string::npos) {
        path.resize(query);
    }
    bool root = false;
    if (path == "/") {
        path += HTTPShared::defaultPage();
        root = true;
    }
    if (const char* type = CWebStaticFileHandler::mimeType(path)) {
        auto* handler = new CWebStaticFileHandler;
        handler->setMimeType(type);
        if (!root && !CHTTPAuthentication::instance()->checkAll()) {
            handler->setHttpAuthentication(nullptr);
        }
        return handler;
    }
    for (IURIHandlerWrapper* wrapper : m_wrappers) {
        if (wrapper->match(path)) {
            return wrapper->createHandler();
        }
    }
    return new CHttpErrorHandler(404);
}

}  // namespace Net
}  // namespace ORLEX
