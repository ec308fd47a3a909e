#include "prodtest/CNeutralVerifyClient.h"

#include <Poco/UUIDGenerator.h>

#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {

// Posts the fields under the session cookie and reads the reply with read.
NeutralResult Post(const std::string& url, const std::string& sessionId, FormFields fields,
                   const VerifyConnection& connection,
                   NeutralResult (*read)(const std::string& body)) {
    VerifyRequest request;
    request.url = url.find("://") == std::string::npos ? "http://" + url : url;
    request.fields = std::move(fields);
    request.cookies = {{"PHPSESSID", sessionId}};
    return ExchangeVerifyRequest(request, connection, read);
}

}  // namespace

std::string CNeutralVerifyClient::NewSessionId() {
    return Poco::UUIDGenerator::defaultGenerator().createRandom().toString();
}

NeutralResult CNeutralVerifyClient::Login(const std::string& url, const std::string& sessionId,
                                          const std::string& account, const std::string& password,
                                          const VerifyConnection& connection) {
    return Post(url, sessionId,
                {{"login", WideToAnsi(account)}, {"password", WideToAnsi(password)}}, connection,
                ReadNeutralLoginReply);
}

NeutralResult CNeutralVerifyClient::CheckDevice(const std::string& url,
                                                const std::string& sessionId,
                                                const std::string& uuid,
                                                const VerifyConnection& connection) {
    return Post(url, sessionId, {{"mac_id", WideToAnsi(uuid)}}, connection, ReadNeutralCheckReply);
}

}  // namespace QCHELPER
