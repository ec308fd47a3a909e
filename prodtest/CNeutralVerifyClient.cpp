#include "prodtest/CNeutralVerifyClient.h"

#include <climits>
#include <cstdlib>

#include <Poco/UUIDGenerator.h>

#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {

// Posts fields under the session cookie; the reply's code as text ("" when
// it has none) through code, or Failed.
NeutralResult Post(const std::string& url, const std::string& sessionId, FormFields fields,
                   const VerifyConnection& connection, std::string& code,
                   Poco::JSON::Object::Ptr& object) {
    NeutralResult result;
    VerifyRequest request;
    request.url = url.find("://") == std::string::npos ? "http://" + url : url;
    request.fields = std::move(fields);
    request.cookies = {{"PHPSESSID", sessionId}};
    VerifyReply reply = SendVerifyRequest(request, connection);
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    object = ParseVerifyReply(reply.body, result.errorText);
    if (!object) {
        return result;
    }
    code.clear();
    if (object->has("code") && !object->get("code").isEmpty() && !ReplyText(object, "code", code)) {
        result.errorText = VerifyBadReplyText("code");
        return result;
    }
    result.outcome = NeutralResult::Refused;
    return result;
}

std::string MessageOf(const Poco::JSON::Object::Ptr& reply) {
    std::string message;
    return ReplyText(reply, "message", message) ? message : VerifyBadReplyText("message");
}

}  // namespace

std::string CNeutralVerifyClient::NewSessionId() {
    return Poco::UUIDGenerator::defaultGenerator().createRandom().toString();
}

int CNeutralVerifyClient::CodeValue(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

NeutralResult CNeutralVerifyClient::Login(const std::string& url, const std::string& sessionId,
                                          const std::string& account, const std::string& password,
                                          const VerifyConnection& connection) {
    std::string code;
    Poco::JSON::Object::Ptr object;
    NeutralResult result =
        Post(url, sessionId, {{"login", WideToAnsi(account)}, {"password", WideToAnsi(password)}},
             connection, code, object);
    if (result.outcome == NeutralResult::Failed || code.empty()) {
        return result;
    }
    if (CodeValue(code) == 0) {
        result.outcome = NeutralResult::Accepted;
    } else {
        result.errorText = MessageOf(object);
    }
    return result;
}

NeutralResult CNeutralVerifyClient::CheckDevice(const std::string& url,
                                                const std::string& sessionId,
                                                const std::string& uuid,
                                                const VerifyConnection& connection) {
    std::string code;
    Poco::JSON::Object::Ptr object;
    NeutralResult result =
        Post(url, sessionId, {{"mac_id", WideToAnsi(uuid)}}, connection, code, object);
    if (result.outcome == NeutralResult::Failed || code.empty()) {
        return result;
    }
    const int value = CodeValue(code);
    if (value == 0) {
        result.outcome = NeutralResult::Accepted;
    } else if (value == 3002) {
        result.outcome = NeutralResult::SessionLost;
    } else {
        result.errorText = "code:" + std::to_string(value) + "," + MessageOf(object);
    }
    return result;
}

}  // namespace QCHELPER
