#pragma once

// The mobile-platform verification service, over HTTPS only: a form login
// (username, password) that returns an access token, and the device check
// (macId, cmei, secretKey as the query of a GET) with the token in the
// header accessToken. The configuration page shows the outcomes
// (CDlgConfigurationVerify.cpp). UI thread.

#include <string>

#include "prodtest/VerifyHttp.h"
#include "prodtest/VerifyReplies.h"

namespace QCHELPER {

class CMobileVerifyClient {
public:
    // The account, password and identifiers are UI texts, sent in the ANSI
    // code page. A failure's errorText is the transport's, the status's, the
    // service's message or the invalid-reply text.
    static MobileLoginResult Login(const std::string& url, const std::string& account,
                                   const std::string& password, const VerifyConnection& connection);
    static MobileCheckResult CheckDevice(const std::string& url, const std::string& token,
                                         const std::string& uuid, const std::string& cmei,
                                         const std::string& key,
                                         const VerifyConnection& connection);
};

}  // namespace QCHELPER
