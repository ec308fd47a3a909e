#include "wirecore/CHTTPAuthentication.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPAuthenticationParams.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/String.h>

#include <cctype>
#include <cstdio>

#include "bedrock/Logging.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/HTTPAuthUtil.h"

namespace ORLEX {
namespace Net {

const char* const CHTTPAuthentication::kRealm = "web";

namespace {

bool isHA1(const std::string& s) {
    if (s.size() != 32) {
        return false;
    }
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Unknown users are checked against this so that their answers take as long.
const std::string& dummyHA1() {
    static const std::string h = md5Hex("no such user");
    return h;
}

}  // namespace

CHTTPAuthentication* CHTTPAuthentication::instance() {
    static CHTTPAuthentication* s_instance = new CHTTPAuthentication;
    return s_instance;
}

CHTTPAuthentication::CHTTPAuthentication() : m_mode(AUTH_DIGEST), m_checkAll(false) {}

CHTTPAuthentication::~CHTTPAuthentication() = default;

void CHTTPAuthentication::onUserModify(const ORLEX::CIUserRecord& user) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    auto it = m_users.find(user.username());
    if (it != m_users.end()) {
        it->second = digestHA1(user.username(), kRealm, user.password());
    }
}

void CHTTPAuthentication::onUserAdd(const ORLEX::CIUserRecord& user) {
    setUser(user.username(), user.password());
}

void CHTTPAuthentication::onUserDelete(const std::string& name) {
    removeUser(name);
}

void CHTTPAuthentication::setUser(const std::string& name, const std::string& password) {
    setUserHA1(name, digestHA1(name, kRealm, password));
}

void CHTTPAuthentication::setUserHA1(const std::string& name, const std::string& ha1) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_users[name] = Poco::toLower(ha1);
}

bool CHTTPAuthentication::removeUser(const std::string& name) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_users.erase(name) > 0;
}

bool CHTTPAuthentication::getPassword(const std::string& name, std::string& ha1) const {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    auto it = m_users.find(name);
    if (it == m_users.end()) {
        return false;
    }
    ha1 = it->second;
    return true;
}

bool CHTTPAuthentication::checkCredentials(const Poco::Net::HTTPServerRequest& request,
                                           const std::string& scheme, const std::string& info) {
    return checkCredentials(request, scheme, info, CSimpleTimer::nowt(), nullptr);
}

bool CHTTPAuthentication::checkCredentials(const Poco::Net::HTTPServerRequest& request,
                                           const std::string& scheme, const std::string& info,
                                           int64_t now, bool* stale) {
    if (stale != nullptr) {
        *stale = false;
    }
    const AUTHENTICATE_TYPE mode = m_mode;
    if (mode == AUTH_NONE) {
        return true;
    }
    if (mode == AUTH_BASIC && scheme == "Basic") {
        return checkBasic(info);
    }
    if (mode == AUTH_DIGEST && scheme == "Digest") {
        return checkDigest(request, info, now, stale);
    }
    return false;
}

bool CHTTPAuthentication::checkBasic(const std::string& info) {
    Poco::Net::HTTPBasicCredentials creds(info);
    std::string stored;
    const bool known = getPassword(creds.getUsername(), stored);
    const std::string given = digestHA1(creds.getUsername(), kRealm, creds.getPassword());
    const bool equal = constantTimeEquals(known && isHA1(stored) ? stored : dummyHA1(), given);
    return known && isHA1(stored) && equal;
}

bool CHTTPAuthentication::checkDigest(const Poco::Net::HTTPServerRequest& request,
                                      const std::string& info, int64_t now, bool* stale) {
    Poco::Net::HTTPAuthenticationParams params;
    try {
        params.fromAuthInfo(info);
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_DEBUG("http request digest authenticate info parse error, " << e.displayText());
        throw;
    }
    const std::string& user = params.get("username");  // missing: NotFoundException
    std::string ha1;
    const bool known = getPassword(user, ha1) && isHA1(ha1);
    if (!known) {
        ha1 = dummyHA1();
    }
    const std::string nonce = params.get("nonce", "");
    const std::string uri = params.get("uri", "");
    const std::string qop = params.get("qop", "");
    const std::string nc = params.get("nc", "");
    const std::string cnonce = params.get("cnonce", "");
    std::string response = Poco::toLower(params.get("response", ""));
    // Only the form this server asks for: qop auth, which carries the nonce
    // count that stops replays. The answer must be for this request's URI.
    if (params.get("realm", "") != kRealm || Poco::icompare(qop, "auth") != 0 || cnonce.empty() ||
        uri != request.getURI()) {
        return false;
    }
    const std::string algorithm = params.get("algorithm", "MD5");
    if (Poco::icompare(algorithm, "MD5") != 0) {
        return false;
    }
    const std::string ha2 = md5Hex(request.getMethod() + ":" + uri);
    const std::string expected =
        md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2);
    if (!constantTimeEquals(expected, response) || !known) {
        return false;
    }
    // Only a correct answer may consume a nonce count.
    const CDigestNonceStore::Result r = m_nonces.check(nonce, nc, now);
    if (r == CDigestNonceStore::Stale && stale != nullptr) {
        *stale = true;
    }
    return r == CDigestNonceStore::Valid;
}

void CHTTPAuthentication::sendChallenge(Poco::Net::HTTPServerResponse& response,
                                        const std::string& realm, bool stale) {
    sendChallenge(response, realm, stale, CSimpleTimer::nowt());
}

void CHTTPAuthentication::sendChallenge(Poco::Net::HTTPServerResponse& response,
                                        const std::string& realm, bool stale, int64_t now) {
    switch (m_mode.load()) {
        case AUTH_BASIC:
            response.requireAuthentication(realm);
            break;
        case AUTH_DIGEST: {
            std::string value = "Digest realm=\"" + realm + "\",qop=\"auth\",nonce=\"" +
                                m_nonces.create(now) + "\",opaque=\"0000000\"";
            if (stale) {
                value += ",stale=true";
            }
            value += ",algorithm=MD5";
            response.set("WWW-Authenticate", value);
            response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_UNAUTHORIZED);
            break;
        }
        case AUTH_REFUSE:
            // Nothing can succeed, so no challenge; but never a 200.
            response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_FORBIDDEN);
            break;
        default:
            break;
    }
}

}  // namespace Net
}  // namespace ORLEX
