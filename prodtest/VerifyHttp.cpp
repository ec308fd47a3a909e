#include "prodtest/VerifyHttp.h"

#include <istream>
#include <memory>

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/URI.h>

#include "bedrock/Logging.h"
#include "prodtest/LangText.h"

namespace QCHELPER {

namespace {

// A client context of its own for one request: the peer's chain is checked
// against the CAs (verification depth 9) and Poco checks the host name
// after the handshake, before anything is sent.
Poco::Net::Context::Ptr MakeClientContext(const std::string& caFile) {
    Poco::Net::Context::Params params;
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    params.verificationDepth = 9;
    params.caLocation = caFile;
    params.loadDefaultCAs = caFile.empty();
    params.cipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
    return new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
}

std::unique_ptr<Poco::Net::HTTPClientSession> MakeSession(const Poco::URI& uri,
                                                          const VerifyConnection& connection) {
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (uri.getScheme() == "https") {
        session = std::make_unique<Poco::Net::HTTPSClientSession>(
            uri.getHost(), uri.getPort(), MakeClientContext(connection.caFile));
    } else {
        session = std::make_unique<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
    }
    if (connection.timeoutMs > 0) {
        const Poco::Timespan timeout(static_cast<Poco::Timespan::TimeDiff>(connection.timeoutMs) *
                                     1000);
        session->setTimeout(timeout, timeout, timeout);  // connection, send, receive
    }
    session->setKeepAlive(false);
    return session;
}

// The body, at most kMaxVerifyReplyBytes; false when it is longer.
bool ReadBody(std::istream& in, std::string& body) {
    char chunk[8192];
    while (in) {
        in.read(chunk, sizeof chunk);
        body.append(chunk, static_cast<size_t>(in.gcount()));
        if (body.size() > kMaxVerifyReplyBytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string VerifyNoUrlText() {
    return GetLangTextOr("configuration", "msgVerifyNoUrl", "没有配置服务地址");
}

std::string VerifyBadUrlText() {
    return GetLangTextOr("configuration", "msgVerifyBadUrl", "服务地址无效");
}

std::string VerifyBadReplyText(const std::string& what) {
    return GetLangTextOr("configuration", "msgVerifyBadReply", "服务回复无效:") + what;
}

VerifyReply SendVerifyRequest(const VerifyRequest& request, const VerifyConnection& connection) {
    VerifyReply reply;
    if (request.url.empty()) {
        reply.errorText = VerifyNoUrlText();
        return reply;
    }
    Poco::URI uri;
    try {
        uri = Poco::URI(request.url);
    } catch (const Poco::Exception&) {
        reply.errorText = VerifyBadUrlText();
        return reply;
    }
    const std::string& scheme = uri.getScheme();
    if (uri.getHost().empty() || uri.getPort() == 0 ||
        (scheme != "https" && (request.httpsOnly || scheme != "http"))) {
        reply.errorText = VerifyBadUrlText();
        return reply;
    }
    // The configured URL's query and fragment are never sent.
    std::string target;
    Poco::URI::encode(uri.getPath().empty() ? std::string("/") : uri.getPath(), "?#", target);
    const std::string& method =
        request.post ? Poco::Net::HTTPRequest::HTTP_POST : Poco::Net::HTTPRequest::HTTP_GET;
    try {
        std::unique_ptr<Poco::Net::HTTPClientSession> session = MakeSession(uri, connection);
        Poco::Net::HTTPRequest httpRequest(method, target, Poco::Net::HTTPMessage::HTTP_1_0);
        httpRequest.setHost(uri.getHost(), uri.getPort());
        for (const auto& [name, value] : request.headers) {
            httpRequest.set(name, value);
        }
        if (!request.cookies.empty()) {
            Poco::Net::NameValueCollection cookies;
            for (const auto& [name, value] : request.cookies) {
                cookies.add(name, value);
            }
            httpRequest.setCookies(cookies);
        }
        Poco::Net::HTMLForm form;
        form.setEncoding(Poco::Net::HTMLForm::ENCODING_URL);
        for (const auto& [name, value] : request.fields) {
            form.add(name, value);
        }
        form.prepareSubmit(httpRequest);
        std::ostream& out = session->sendRequest(httpRequest);
        if (request.post) {
            form.write(out);
        }
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        reply.status = static_cast<int>(response.getStatus());
        ORLEX_LOG_DEBUG("verification " << method << " " << target << ": HTTP " << reply.status);
        if (reply.status != Poco::Net::HTTPResponse::HTTP_OK) {
            reply.errorText = "HTTPStatus:" + std::to_string(reply.status);
            return reply;
        }
        if (!ReadBody(in, reply.body)) {
            reply.body.clear();
            reply.errorText = VerifyBadReplyText("> 1 MiB");
            return reply;
        }
        reply.ok = true;
    } catch (const Poco::Exception& e) {
        // Network, TLS and time-out errors; their texts name no secret.
        ORLEX_LOG_ERROR("verification " << method << " " << target << ": " << e.displayText());
        reply.errorText = e.displayText();
    } catch (const std::exception& e) {
        ORLEX_LOG_ERROR("verification " << method << " " << target << ": " << e.what());
        reply.errorText = e.what();
    }
    return reply;
}

}  // namespace QCHELPER
