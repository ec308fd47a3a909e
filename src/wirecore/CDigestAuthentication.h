#pragma once

// Client side of HTTP Digest authentication (RFC 2617, qop "auth", MD5 or
// MD5-sess): answers a server's challenge with the parameters of an
// Authorization header. A value type used by one thread at a time (the RTSP
// client connection that owns it).

#include <Poco/Net/HTTPAuthenticationParams.h>

#include <string>

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class WIRECORE_API CDigestAuthentication {
public:
    CDigestAuthentication();
    // Sets both only when both are non-null.
    CDigestAuthentication(const char* user, const char* password);

    const CData& username() const { return m_username; }
    const CData& pswd() const { return m_password; }
    // Null is ignored.
    void setUsername(const char* user);
    void setPswd(const char* password);

    // Builds the Authorization parameters (without the scheme word) for
    // method and uri answering the challenge; true and out filled, or false
    // (logged at level 3) for a challenge without nonce or realm, an
    // algorithm other than MD5/MD5-sess, MD5-sess without qop, a qop list
    // without "auth", or a nonce, realm or opaque holding a quote, a
    // backslash or a control character (it could not be sent back as is).
    bool createAuthorization(const char* method, const char* uri, CData& out,
                             const Poco::Net::HTTPAuthenticationParams& challenge);

    // A fresh client nonce: 32 lower-case hex digits. Thread-safe.
    static std::string createNonce();

private:
    bool updateAuthParams(const char* method, const char* uri,
                          Poco::Net::HTTPAuthenticationParams& params);

    CData m_username;
    CData m_password;
    int m_nc;
    bool m_sess = false;  // algorithm of the challenge being answered
};

}  // namespace Net
}  // namespace ORLEX
