#include "wirecore/CDigestAuthentication.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <Poco/Timestamp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "bedrock/Logging.h"
#include "wirecore/HTTPAuthUtil.h"

namespace ORLEX {
namespace Net {

namespace {

bool isQuotable(const std::string& value) {
    for (char c : value) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || u < 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

CDigestAuthentication::CDigestAuthentication() : m_nc(0) {}

CDigestAuthentication::CDigestAuthentication(const char* user, const char* password) : m_nc(0) {
    if (user != nullptr && password != nullptr) {
        m_username = user;
        m_password = password;
    }
}

void CDigestAuthentication::setUsername(const char* user) {
    if (user != nullptr) {
        m_username = user;
    }
}

void CDigestAuthentication::setPswd(const char* password) {
    if (password != nullptr) {
        m_password = password;
    }
}

std::string CDigestAuthentication::createNonce() {
    static std::mutex s_lock;
    static uint32_t s_counter = 0;
    std::lock_guard<std::mutex> lock(s_lock);
    unsigned char bytes[12];
    const uint32_t counter = s_counter;
    const int64_t micros = Poco::Timestamp().epochMicroseconds();
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(counter >> (8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        bytes[4 + i] = static_cast<unsigned char>(static_cast<uint64_t>(micros) >> (8 * i));
    }
    ++s_counter;
    Poco::MD5Engine md5;
    md5.update(bytes, sizeof bytes);
    return Poco::DigestEngine::digestToHex(md5.digest());
}

bool CDigestAuthentication::createAuthorization(
    const char* method, const char* uri, CData& out,
    const Poco::Net::HTTPAuthenticationParams& challenge) {
    if (!challenge.has("nonce") || !challenge.has("realm")) {
        ORLEX_LOG_ERROR("Invalid HTTP authentication parameters");
        return false;
    }
    // The server's values go back quoted and unescaped: a quote, a backslash
    // or a line break in one would end the value or the header line early.
    for (const char* name : {"nonce", "realm", "opaque"}) {
        if (challenge.has(name) && !isQuotable(challenge.get(name))) {
            ORLEX_LOG_ERROR("Invalid HTTP authentication parameter " << name);
            return false;
        }
    }
    const std::string algorithm = challenge.get("algorithm", "MD5");
    // MD5-sess needs a client nonce, which only the qop forms carry.
    if (Poco::icompare(algorithm, "MD5") == 0) {
        m_sess = false;
    } else if (Poco::icompare(algorithm, "MD5-sess") == 0 && !challenge.get("qop", "").empty()) {
        m_sess = true;
    } else {
        ORLEX_LOG_ERROR("Unsupported digest algorithm " << algorithm);
        return false;
    }
    Poco::Net::HTTPAuthenticationParams params;
    params.set("username", m_username.convertString());
    params.set("nonce", challenge.get("nonce"));
    params.set("realm", challenge.get("realm"));
    if (challenge.has("opaque")) {
        params.set("opaque", challenge.get("opaque"));
    }
    if (m_sess) {
        params.set("algorithm", algorithm);
    }
    const std::string qop = challenge.get("qop", "");
    if (!qop.empty()) {
        Poco::StringTokenizer tokens(
            qop, ",", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
        bool found = false;
        for (const auto& token : tokens) {
            if (Poco::icompare(token, "auth") == 0) {
                params.set("cnonce", createNonce());
                params.set("qop", token);
                found = true;
                break;
            }
        }
        if (!found) {
            ORLEX_LOG_ERROR("Unsupported QoP requested : " << qop);
            return false;
        }
    }
    if (!updateAuthParams(method, uri, params)) {
        return false;
    }
    out = params.toString().c_str();
    return true;
}

bool CDigestAuthentication::updateAuthParams(const char* method, const char* uri,
                                             Poco::Net::HTTPAuthenticationParams& params) {
    const std::string u = uri != nullptr ? uri : "";
    const std::string m = method != nullptr ? method : "";
    params.set("uri", u);
    const std::string nonce = params.get("nonce");
    std::string ha1 =
        digestHA1(m_username.convertString(), params.get("realm"), m_password.convertString());
    const std::string ha2 = md5Hex(m + ":" + u);
    if (!params.has("qop")) {
        params.set("response", md5Hex(ha1 + ":" + nonce + ":" + ha2));
        return true;
    }
    const std::string qop = params.get("qop");
    if (Poco::icompare(qop, "auth") != 0) {
        return false;
    }
    const std::string cnonce = params.get("cnonce");
    if (m_sess) {
        ha1 = md5Hex(ha1 + ":" + nonce + ":" + cnonce);
    }
    ++m_nc;
    char nc[9];
    std::snprintf(nc, sizeof nc, "%08X", static_cast<unsigned>(m_nc));
    params.set("nc", nc);
    params.set("response",
               md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":" + qop + ":" + ha2));
    return true;
}

}  // namespace Net
}  // namespace ORLEX
