#pragma once

// Answers a request with a fixed status and an empty body (400, 404), with
// no credential check. Private to the library.

#include <Poco/Net/HTTPRequestHandler.h>

class CHttpErrorHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit CHttpErrorHandler(int status) : m_status(status) {}
    ~CHttpErrorHandler() override = default;
    void handleRequest(Poco::Net::HTTPServerRequest& request,
                       Poco::Net::HTTPServerResponse& response) override;

private:
    int m_status;
};
