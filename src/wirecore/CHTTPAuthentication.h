#pragma once

// Server side of the HTTP authentication: the process-wide mode, the web
// users and the credential check of every routed request. Users are kept as
// Digest HA1 hashes (MD5 of "user:web:password"), which serve a Basic answer
// (the password sent is hashed) and a Digest answer alike; no clear password
// is kept. Digest answers must use a nonce this process issued, within its
// lifetime, with a growing nonce count.
// Threads: the mode and the check-all flag are set at start-up; checks run on
// the HTTP worker threads; the user list and the nonces guard themselves.

#include <Poco/Mutex.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "wirecore/CDigestNonceStore.h"
#include "wirecore/CIUserEventListener.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// 0 no authentication, 1 Basic, 2 Digest, 3 refuse every request.
typedef int32_t AUTHENTICATE_TYPE;
enum : int32_t { AUTH_NONE = 0, AUTH_BASIC = 1, AUTH_DIGEST = 2, AUTH_REFUSE = 3 };

class WIRECORE_API CHTTPAuthentication : public ORLEX::CIUserEventListener {
public:
    // Realm of the challenges and of the stored hashes.
    static const char* const kRealm;

    // The process-wide object, made on first use (first use is start-up).
    static CHTTPAuthentication* instance();

    CHTTPAuthentication();
    ~CHTTPAuthentication() override;

    void onUserModify(const ORLEX::CIUserRecord& user) override;
    void onUserAdd(const ORLEX::CIUserRecord& user) override;
    void onUserDelete(const std::string& name) override;

    void setAuthenticateType(AUTHENTICATE_TYPE mode) { m_mode = mode; }
    bool isEnabled() const { return m_mode != AUTH_NONE; }
    void setCheckAll(bool all) { m_checkAll = all; }
    bool checkAll() const { return m_checkAll; }

    // Adds the user or replaces its password (clear text, hashed here).
    void setUser(const std::string& name, const std::string& password);
    // The same with the HA1 hash (32 hex digits) as stored in localuser.
    void setUserHA1(const std::string& name, const std::string& ha1);
    // Removes the user; false when unknown.
    bool removeUser(const std::string& name);
    // True and the stored HA1 hash when the user exists.
    bool getPassword(const std::string& name, std::string& ha1) const;

    // Checks the request's credentials (scheme and info of its Authorization
    // header) at monotonic second now. Throws Poco's exceptions for a
    // malformed Digest answer (syntax: 400) or one without "username" (500).
    // *stale is set when a Digest answer failed only because its nonce
    // expired, so the challenge can say stale=true.
    bool checkCredentials(const Poco::Net::HTTPServerRequest& request, const std::string& scheme,
                          const std::string& info, int64_t now, bool* stale = nullptr);
    bool checkCredentials(const Poco::Net::HTTPServerRequest& request, const std::string& scheme,
                          const std::string& info);
    // Writes the 401 challenge of the mode (mode 3: 403, no challenge).
    void sendChallenge(Poco::Net::HTTPServerResponse& response, const std::string& realm,
                       bool stale = false);
    void sendChallenge(Poco::Net::HTTPServerResponse& response, const std::string& realm,
                       bool stale, int64_t now);

    // Seconds a server nonce is accepted ("web.authentication.nonce.timeout").
    void setNonceLifetime(int seconds) { m_nonces.setLifetime(seconds); }

private:
    bool checkBasic(const std::string& info);
    bool checkDigest(const Poco::Net::HTTPServerRequest& request, const std::string& info,
                     int64_t now, bool* stale);

    std::atomic<AUTHENTICATE_TYPE> m_mode;
    std::map<std::string, std::string> m_users;  // name -> HA1
    mutable Poco::FastMutex m_mutex;
    std::atomic<bool> m_checkAll;
    CDigestNonceStore m_nonces;
};

}  // namespace Net
}  // namespace ORLEX
