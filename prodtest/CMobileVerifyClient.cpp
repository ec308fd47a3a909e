#include "prodtest/CMobileVerifyClient.h"

#include "prodtest/TextConvert.h"

namespace QCHELPER {

MobileLoginResult CMobileVerifyClient::Login(const std::string& url, const std::string& account,
                                             const std::string& password,
                                             const VerifyConnection& connection) {
    VerifyRequest request;
    request.url = url;
    request.httpsOnly = true;
    request.fields = {{"username", WideToAnsi(account)}, {"password", WideToAnsi(password)}};
    return ExchangeVerifyRequest(request, connection, ReadMobileLoginReply);
}

MobileCheckResult CMobileVerifyClient::CheckDevice(const std::string& url, const std::string& token,
                                                   const std::string& uuid, const std::string& cmei,
                                                   const std::string& key,
                                                   const VerifyConnection& connection) {
    VerifyRequest request;
    request.url = url;
    request.post = false;
    request.httpsOnly = true;
    request.headers = {{"accessToken", token}};
    request.fields = {
        {"macId", WideToAnsi(uuid)}, {"cmei", WideToAnsi(cmei)}, {"secretKey", WideToAnsi(key)}};
    return ExchangeVerifyRequest(request, connection, ReadMobileCheckReply);
}

}  // namespace QCHELPER
