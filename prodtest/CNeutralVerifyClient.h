#pragma once

// The neutral verification service's protocol, plain HTTP (an https URL is
// verified as every HTTPS request): form posts under the session cookie
// PHPSESSID, a login (login, password) and the device check (mac_id).
// Replies are JSON objects {code, message}; code is a number or a numeric
// text, 0 meaning success. The configuration page shows the outcomes
// (CDlgConfigurationVerify.cpp). UI thread.

#include <string>

#include "prodtest/VerifyHttp.h"

namespace QCHELPER {

struct NeutralResult {
    enum Outcome {
        Accepted,     // code 0
        SessionLost,  // device check: code 3002
        Refused,      // another code, or none (errorText empty then)
        Failed,       // no usable reply; errorText says why
    };
    Outcome outcome = Failed;
    std::string errorText;  // Refused / Failed: the text after the failure box's own
};

class CNeutralVerifyClient {
public:
    // A new session id: a random (version 4) UUID, 36 characters with hyphens.
    static std::string NewSessionId();
    // The account, password and UUID are UI texts, sent in the ANSI code
    // page; the service's messages come back as it sent them (UTF-8).
    static NeutralResult Login(const std::string& url, const std::string& sessionId,
                               const std::string& account, const std::string& password,
                               const VerifyConnection& connection);
    static NeutralResult CheckDevice(const std::string& url, const std::string& sessionId,
                                     const std::string& uuid, const VerifyConnection& connection);
    // The value of a code text as atoi reads it (0 without a leading number),
    // clamped to the int range.
    static int CodeValue(const std::string& text);
};

}  // namespace QCHELPER
