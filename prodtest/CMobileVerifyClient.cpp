#include "prodtest/CMobileVerifyClient.h"

#include <algorithm>

#include "prodtest/TextConvert.h"

namespace QCHELPER {

namespace {

// The token goes into a header line of later requests: a control character
// there would end the line.
bool IsHeaderSafe(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The reply's message, or the invalid-reply text when it has none.
std::string MessageOf(const Poco::JSON::Object::Ptr& reply) {
    std::string message;
    return ReplyText(reply, "message", message) ? message : VerifyBadReplyText("message");
}

}  // namespace

MobileLoginResult CMobileVerifyClient::Login(const std::string& url, const std::string& account,
                                             const std::string& password,
                                             const VerifyConnection& connection) {
    MobileLoginResult result;
    VerifyRequest request;
    request.url = url;
    request.httpsOnly = true;
    request.fields = {{"username", WideToAnsi(account)}, {"password", WideToAnsi(password)}};
    VerifyReply reply = SendVerifyRequest(request, connection);
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    Poco::JSON::Object::Ptr object = ParseVerifyReply(reply.body, result.errorText);
    if (!object) {
        return result;
    }
    if (ReplyFlag(object, "success")) {
        if (!ReplyText(object, "result", result.token) || result.token.empty() ||
            !IsHeaderSafe(result.token)) {
            result.token.clear();
            result.errorText = VerifyBadReplyText("result");
            return result;
        }
        result.ok = true;
        return result;
    }
    // A refusal names its reason; a reply without success names none.
    if (object->has("success")) {
        result.errorText = MessageOf(object);
    }
    return result;
}

MobileCheckResult CMobileVerifyClient::CheckDevice(const std::string& url, const std::string& token,
                                                   const std::string& uuid, const std::string& cmei,
                                                   const std::string& key,
                                                   const VerifyConnection& connection) {
    MobileCheckResult result;
    VerifyRequest request;
    request.url = url;
    request.post = false;
    request.httpsOnly = true;
    request.headers = {{"accessToken", token}};
    request.fields = {
        {"macId", WideToAnsi(uuid)}, {"cmei", WideToAnsi(cmei)}, {"secretKey", WideToAnsi(key)}};
    VerifyReply reply = SendVerifyRequest(request, connection);
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    Poco::JSON::Object::Ptr object = ParseVerifyReply(reply.body, result.errorText);
    if (!object) {
        return result;
    }
    long long code = 0;
    const bool hasCode = ReplyInteger(object, "code", code);
    if (ReplyFlag(object, "success")) {
        if (!hasCode) {
            result.errorText = VerifyBadReplyText("code");
        } else if (code == 1) {
            if (ReplyInteger(object, "timestamp", result.timestampMs)) {
                result.outcome = MobileCheckResult::AlreadyVerified;
            } else {
                result.errorText = VerifyBadReplyText("timestamp");
            }
        } else if (!object->has("result") || !object->isObject("result")) {
            result.errorText = VerifyBadReplyText("result");
        } else {
            long long total = 0;
            if (!ReplyInteger(object->getObject("result"), "totalElements", total)) {
                result.outcome = MobileCheckResult::NoTotal;
            } else {
                result.outcome =
                    total > 0 ? MobileCheckResult::Matched : MobileCheckResult::NotMatched;
            }
        }
        return result;
    }
    if (hasCode && code == 401) {
        result.outcome = MobileCheckResult::TokenRefused;
        return result;
    }
    result.errorText = MessageOf(object);
    return result;
}

}  // namespace QCHELPER
