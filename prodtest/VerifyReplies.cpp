#include "prodtest/VerifyReplies.h"

#include <algorithm>

#include <Poco/Exception.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>

#include "prodtest/IntegerText.h"

namespace QCHELPER {

namespace {

using Reply = Poco::JSON::Object::Ptr;

// The body as a JSON object; null when it is none.
Reply Parse(const std::string& body) {
    try {
        Poco::JSON::Parser parser;
        Poco::Dynamic::Var value = parser.parse(body);
        if (value.type() == typeid(Reply)) {
            return value.extract<Reply>();
        }
    } catch (const Poco::Exception&) {
    } catch (const std::exception&) {
    }
    return nullptr;
}

// The member, unless it is missing or null.
bool Member(const Reply& reply, const std::string& name, Poco::Dynamic::Var& member) {
    if (!reply || !reply->has(name)) {
        return false;
    }
    member = reply->get(name);
    return !member.isEmpty();
}

// A boolean member that is true.
bool Flag(const Reply& reply, const std::string& name) {
    Poco::Dynamic::Var member;
    return Member(reply, name, member) && member.isBoolean() && member.extract<bool>();
}

// A number or a numeric text as an integer. A boolean would convert to 0 or
// 1: it is none.
bool Integer(const Reply& reply, const std::string& name, long long& value) {
    Poco::Dynamic::Var member;
    if (!Member(reply, name, member) || member.isBoolean() ||
        !(member.isNumeric() || member.isString())) {
        return false;
    }
    try {
        value = member.convert<Poco::Int64>();
        return true;
    } catch (const Poco::Exception&) {
        return false;
    }
}

// A text or a number as text.
bool Text(const Reply& reply, const std::string& name, std::string& value) {
    Poco::Dynamic::Var member;
    if (!Member(reply, name, member) || member.isBoolean() ||
        !(member.isString() || member.isNumeric())) {
        return false;
    }
    try {
        value = member.convert<std::string>();
        return true;
    } catch (const Poco::Exception&) {
        return false;
    }
}

// The token goes into a header line of later requests: a control character
// there would end the line.
bool IsHeaderSafe(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// result.errorText := the message; invalid names it when there is none.
template <typename Result>
void TakeMessage(const Reply& reply, Result& result, const std::string& before = {}) {
    std::string message;
    if (Text(reply, "message", message)) {
        result.errorText = before + message;
    } else {
        result.errorText = before;
        result.invalid = "message";
    }
}

// The common start of a neutral reply: the object and its code as text.
// False when the reading ends here: no object, a code that is neither a
// number nor a text, or no code (refused without text).
bool StartNeutralReply(const std::string& body, NeutralResult& result, Reply& reply,
                       std::string& code) {
    reply = Parse(body);
    if (!reply) {
        result.invalid = "JSON";
        return false;
    }
    Poco::Dynamic::Var member;
    if (Member(reply, "code", member) && !Text(reply, "code", code)) {
        result.invalid = "code";
        return false;
    }
    result.outcome = NeutralResult::Refused;
    return !code.empty();
}

}  // namespace

MobileLoginResult ReadMobileLoginReply(const std::string& body) {
    MobileLoginResult result;
    Reply reply = Parse(body);
    if (!reply) {
        result.invalid = "JSON";
        return result;
    }
    if (Flag(reply, "success")) {
        if (!Text(reply, "result", result.token) || result.token.empty() ||
            !IsHeaderSafe(result.token)) {
            result.token.clear();
            result.invalid = "result";
            return result;
        }
        result.ok = true;
        return result;
    }
    // A refusal names its reason; a reply without success names none.
    if (reply->has("success")) {
        TakeMessage(reply, result);
    }
    return result;
}

MobileCheckResult ReadMobileCheckReply(const std::string& body) {
    MobileCheckResult result;
    Reply reply = Parse(body);
    if (!reply) {
        result.invalid = "JSON";
        return result;
    }
    long long code = 0;
    const bool hasCode = Integer(reply, "code", code);
    if (!Flag(reply, "success")) {
        if (hasCode && code == 401) {
            result.outcome = MobileCheckResult::TokenRefused;
        } else {
            TakeMessage(reply, result);
        }
        return result;
    }
    if (!hasCode) {
        result.invalid = "code";
    } else if (code == 1) {
        if (Integer(reply, "timestamp", result.timestampMs)) {
            result.outcome = MobileCheckResult::AlreadyVerified;
        } else {
            result.invalid = "timestamp";
        }
    } else if (!reply->isObject("result")) {
        result.invalid = "result";
    } else {
        long long total = 0;
        if (!Integer(reply->getObject("result"), "totalElements", total)) {
            result.outcome = MobileCheckResult::NoTotal;
        } else {
            result.outcome = total > 0 ? MobileCheckResult::Matched : MobileCheckResult::NotMatched;
        }
    }
    return result;
}

NeutralResult ReadNeutralLoginReply(const std::string& body) {
    NeutralResult result;
    Reply reply;
    std::string code;
    if (!StartNeutralReply(body, result, reply, code)) {
        return result;
    }
    if (IntegerText(code) == 0) {
        result.outcome = NeutralResult::Accepted;
    } else {
        TakeMessage(reply, result);
    }
    return result;
}

NeutralResult ReadNeutralCheckReply(const std::string& body) {
    NeutralResult result;
    Reply reply;
    std::string code;
    if (!StartNeutralReply(body, result, reply, code)) {
        return result;
    }
    const int value = IntegerText(code);
    if (value == 0) {
        result.outcome = NeutralResult::Accepted;
    } else if (value == 3002) {
        result.outcome = NeutralResult::SessionLost;
    } else {
        TakeMessage(reply, result, "code:" + std::to_string(value) + ",");
    }
    return result;
}

}  // namespace QCHELPER
