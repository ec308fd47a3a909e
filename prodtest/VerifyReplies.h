#pragma once

// The replies of the two verification services, read from their bodies:
// JSON objects, {success, code, message, timestamp, result} from the
// mobile-platform service, {code, message} from the neutral one. No I/O and
// no texts of the UI; a reply that is no object or lacks a member the
// reading needs names that member in `invalid` (the clients turn it into
// the invalid-reply text). Messages stay as the service sent them (UTF-8).
// Any thread.

#include <string>

namespace QCHELPER {

struct MobileLoginResult {
    bool ok = false;
    std::string token;      // ok: the reply's result
    std::string errorText;  // !ok: the text after the failure box's own
    std::string invalid;    // the member that made the reply invalid ("JSON": no object)
};

struct MobileCheckResult {
    enum Outcome {
        Matched,          // totalElements above 0
        NotMatched,       // totalElements 0 or less
        AlreadyVerified,  // code 1: timestampMs says when
        NoTotal,          // a result without totalElements
        TokenRefused,     // code 401
        Failed,           // errorText says why
    };
    Outcome outcome = Failed;
    long long timestampMs = 0;
    std::string errorText;
    std::string invalid;
};

struct NeutralResult {
    enum Outcome {
        Accepted,     // code 0
        SessionLost,  // device check: code 3002
        Refused,      // another code, or none (errorText empty then)
        Failed,       // no usable reply; errorText says why
    };
    Outcome outcome = Failed;
    std::string errorText;  // Refused / Failed: the text after the failure box's own
    std::string invalid;
};

// A status-200 body of the mobile login: ok with the token when success is
// true; else the message as errorText when success is there, nothing when
// it is missing.
MobileLoginResult ReadMobileLoginReply(const std::string& body);
// A status-200 body of the mobile device check.
MobileCheckResult ReadMobileCheckReply(const std::string& body);
// Status-200 bodies of the neutral login and device check (the code's text
// read as atoi reads it, IntegerText.h: 0 accepted;
// 3002 a lost session for the check; another code refused with the
// message, "code:<n>," before it for the check; no code refused without text).
NeutralResult ReadNeutralLoginReply(const std::string& body);
NeutralResult ReadNeutralCheckReply(const std::string& body);

}  // namespace QCHELPER
