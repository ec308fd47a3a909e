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
    VerifyReply reply = SendVerifyRequest(request, connection);
    MobileLoginResult result;
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    result = ReadMobileLoginReply(reply.body);
    if (!result.invalid.empty()) {
        result.errorText += VerifyBadReplyText(result.invalid);
    }
    return result;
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
    VerifyReply reply = SendVerifyRequest(request, connection);
    MobileCheckResult result;
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    result = ReadMobileCheckReply(reply.body);
    if (!result.invalid.empty()) {
        result.errorText += VerifyBadReplyText(result.invalid);
    }
    return result;
}

}  // namespace QCHELPER
