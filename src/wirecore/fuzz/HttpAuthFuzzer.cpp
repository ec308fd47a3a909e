// HTTP authentication: Authorization answers (Basic and Digest) through the
// server's credential check, correct Digest answers with fuzzed counts and
// client nonces (a count must never be accepted twice), fuzzed nonces and
// counts through the nonce store, and fuzzed challenges through the Digest
// client. Input: one byte of flags, one of time step, then text split at the
// first newline into the request URI and the Authorization info.
#include "wirecore/CDigestAuthentication.h"
#include "wirecore/CDigestNonceStore.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/HTTPAuthUtil.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPAuthenticationParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SocketAddress.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

using namespace ORLEX::Net;

namespace {

// Only what the credential check reads of a request: method and URI.
class FakeRequest : public Poco::Net::HTTPServerRequest {
public:
    std::istream& stream() override { return m_body; }
    const Poco::Net::SocketAddress& clientAddress() const override { return m_address; }
    const Poco::Net::SocketAddress& serverAddress() const override { return m_address; }
    const Poco::Net::HTTPServerParams& serverParams() const override { std::abort(); }
    Poco::Net::HTTPServerResponse& response() const override { std::abort(); }
    bool secure() const override { return false; }

private:
    std::istringstream m_body;
    Poco::Net::SocketAddress m_address;
};

// Fresh for every input: state kept across inputs would make every run look
// like a leak to the fuzzer's leak check.
void addUsers(CHTTPAuthentication& a) {
    a.setUser("admin", "admin");
    a.setUser("empty", "");
    a.setUserHA1("broken", "not-a-hash");
}

// Letters and digits of text (at most max), so it can stand in a quoted value.
std::string plain(const std::string& text, size_t max) {
    std::string out;
    for (char c : text) {
        if (out.size() >= max) {
            break;
        }
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += c;
        }
    }
    return out;
}

std::string hexOnly(const std::string& text, size_t max) {
    std::string out;
    for (char c : text) {
        if (out.size() >= max) {
            break;
        }
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 16384) {
        return 0;
    }
    const uint8_t flags = data[0];
    const int64_t step = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t nl = text.find('\n');
    const std::string uri = nl == std::string::npos ? std::string("/") : text.substr(0, nl);
    const std::string info = nl == std::string::npos ? text : text.substr(nl + 1);
    const int64_t now = 100000;

    FakeRequest request;
    request.setMethod((flags & 1) ? "POST" : "GET");
    request.setURI(uri);
    CHTTPAuthentication a;
    addUsers(a);

    // Fuzzed answers of both schemes.
    a.setAuthenticateType(AUTH_BASIC);
    try {
        a.checkCredentials(request, "Basic", info, now);
    } catch (const Poco::Exception&) {
    }
    a.setAuthenticateType(AUTH_DIGEST);
    try {
        bool stale = false;
        a.checkCredentials(request, "Digest", info, now, &stale);
    } catch (const Poco::Exception&) {
    }

    // A correct Digest answer with fuzzed count and client nonce: accepted
    // at most once.
    {
        // The server's nonce comes from its challenge.
        Poco::Net::HTTPAuthenticationParams c;
        {
            class Capture : public Poco::Net::HTTPServerResponse {
            public:
                void sendContinue() override {}
                std::ostream& send() override { return m_out; }
                void sendFile(const std::string&, const std::string&) override {}
                void sendBuffer(const void*, std::size_t) override {}
                void redirect(const std::string&, HTTPStatus) override {}
                void requireAuthentication(const std::string&) override {}
                bool sent() const override { return false; }

            private:
                std::ostringstream m_out;
            } response;
            a.sendChallenge(response, CHTTPAuthentication::kRealm, false, now);
            const std::string header = response.get("WWW-Authenticate", "");
            const size_t space = header.find(' ');
            if (space != std::string::npos) {
                c.fromAuthInfo(header.substr(space + 1));
            }
        }
        const std::string nonce = c.get("nonce", "");
        const std::string nc = hexOnly(info, 9);
        const std::string cnonce = plain(uri, 40);
        const std::string ha1 = digestHA1("admin", CHTTPAuthentication::kRealm, "admin");
        const std::string ha2 = md5Hex(request.getMethod() + ":" + uri);
        const std::string answer =
            md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
        Poco::Net::HTTPAuthenticationParams p;
        p.set("username", "admin");
        p.set("realm", CHTTPAuthentication::kRealm);
        p.set("nonce", nonce);
        p.set("uri", uri);
        p.set("qop", "auth");
        p.set("nc", nc);
        p.set("cnonce", cnonce);
        p.set("response", answer);
        std::string line;
        try {
            line = p.toString();
        } catch (const Poco::Exception&) {
            line.clear();
        }
        if (!line.empty()) {
            bool first = false;
            try {
                first = a.checkCredentials(request, "Digest", line, now + step);
            } catch (const Poco::Exception&) {
            }
            bool second = false;
            try {
                second = a.checkCredentials(request, "Digest", line, now + step);
            } catch (const Poco::Exception&) {
            }
            if (first && second) {
                std::abort();  // a replayed answer was accepted
            }
        }
    }

    // The nonce store on fuzzed nonces, and on one of its own with a fuzzed
    // series of counts: a count is Valid at most once.
    {
        CDigestNonceStore store(300, 4);
        store.check(info, uri, now);
        const std::string own = store.create(now);
        std::set<std::string> used;
        for (size_t i = 0; i + 1 < info.size() && i < 64; i += 2) {
            char buf[3];
            std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(info[i]));
            const std::string count = buf;
            const CDigestNonceStore::Result r = store.check(own, count, now + (info[i + 1] & 7));
            if (r == CDigestNonceStore::Valid && !used.insert(count).second) {
                std::abort();
            }
        }
    }

    // The Digest client on a fuzzed challenge; what it writes must parse. The
    // URI is the caller's own (a request URL, where a quote or a control
    // character is always percent-encoded).
    if (uri.find_first_of("\"\\\x7f") == std::string::npos &&
        std::none_of(uri.begin(), uri.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20; })) {
        Poco::Net::HTTPAuthenticationParams challenge;
        bool ok = true;
        try {
            challenge.fromAuthInfo(info);
        } catch (const Poco::Exception&) {
            ok = false;
        }
        if (ok) {
            CDigestAuthentication client("user", "pass");
            CData out;
            if (client.createAuthorization(request.getMethod().c_str(), uri.c_str(), out,
                                           challenge)) {
                Poco::Net::HTTPAuthenticationParams back;
                back.fromAuthInfo(out.convertString());  // throws: unparsable answer
                if (back.get("response", "").size() != 32) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
