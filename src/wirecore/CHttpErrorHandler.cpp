#include "wirecore/CHttpErrorHandler.h"

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

void CHttpErrorHandler::handleRequest(Poco::Net::HTTPServerRequest&,
                                      Poco::Net::HTTPServerResponse& response) {
    response.setStatusAndReason(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(m_status));
    response.setContentLength(0);
    response.send();
}
