#pragma once

// The neutral verification service, plain HTTP (an https URL is verified as
// every HTTPS request; a URL without a scheme is taken as http): form posts
// under the session cookie PHPSESSID, a login (login, password) and the
// device check (mac_id). The configuration page shows the outcomes
// (CDlgConfigurationVerify.cpp). UI thread.

#include <string>

#include "prodtest/VerifyHttp.h"
#include "prodtest/VerifyReplies.h"

namespace QCHELPER {

class CNeutralVerifyClient {
public:
    // A new session id: a random (version 4) UUID, 36 characters with hyphens.
    static std::string NewSessionId();
    // The account, password and UUID are UI texts, sent in the ANSI code
    // page. A failure's errorText is the transport's, the status's, the
    // service's message or the invalid-reply text.
    static NeutralResult Login(const std::string& url, const std::string& sessionId,
                               const std::string& account, const std::string& password,
                               const VerifyConnection& connection);
    static NeutralResult CheckDevice(const std::string& url, const std::string& sessionId,
                                     const std::string& uuid, const VerifyConnection& connection);
};

}  // namespace QCHELPER
