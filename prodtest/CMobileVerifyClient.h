#pragma once

// The mobile-platform verification service's protocol, over HTTPS only: a
// form login (username, password) that returns an access token, and the
// device check (macId, cmei, secretKey as the query of a GET) with the token
// in the header accessToken. Replies are JSON objects {success, code,
// message, timestamp, result}. The configuration page shows the outcomes
// (CDlgConfigurationVerify.cpp). UI thread.

#include <string>

#include "prodtest/VerifyHttp.h"

namespace QCHELPER {

struct MobileLoginResult {
    bool ok = false;
    std::string token;      // ok: the reply's result
    std::string errorText;  // !ok: the text after the failure box's own
};

struct MobileCheckResult {
    enum Outcome {
        Matched,          // totalElements above 0
        NotMatched,       // totalElements 0 or less
        AlreadyVerified,  // code 1: timestampMs says when
        NoTotal,          // result without totalElements
        TokenRefused,     // code 401
        Failed,           // errorText says why
    };
    Outcome outcome = Failed;
    long long timestampMs = 0;
    std::string errorText;
};

class CMobileVerifyClient {
public:
    // The account, password and identifiers are UI texts, sent in the ANSI
    // code page; the service's messages come back as it sent them (UTF-8).
    static MobileLoginResult Login(const std::string& url, const std::string& account,
                                   const std::string& password, const VerifyConnection& connection);
    static MobileCheckResult CheckDevice(const std::string& url, const std::string& token,
                                         const std::string& uuid, const std::string& cmei,
                                         const std::string& key,
                                         const VerifyConnection& connection);
};

}  // namespace QCHELPER
