// The Digest client's answers, recomputed from RFC 2617's formulas.

#include <gtest/gtest.h>

#include <Poco/Net/HTTPAuthenticationParams.h>

#include "wirecore/CDigestAuthentication.h"
#include "wirecore/HTTPAuthUtil.h"

using ORLEX::Net::CDigestAuthentication;
using ORLEX::Net::md5Hex;

namespace {

Poco::Net::HTTPAuthenticationParams parse(const CData& text) {
    Poco::Net::HTTPAuthenticationParams p;
    p.fromAuthInfo(text.convertString());
    return p;
}

Poco::Net::HTTPAuthenticationParams challenge(const char* extra) {
    Poco::Net::HTTPAuthenticationParams p;
    p.fromAuthInfo(std::string("realm=\"cam\", nonce=\"abc123\"") + extra);
    return p;
}

TEST(DigestClient, WithoutQopUsesTheShortForm) {
    CDigestAuthentication c("u", "p");
    CData out;
    ASSERT_TRUE(c.createAuthorization("DESCRIBE", "rtsp://h/s", out, challenge("")));
    auto a = parse(out);
    const std::string ha1 = md5Hex("u:cam:p"), ha2 = md5Hex("DESCRIBE:rtsp://h/s");
    EXPECT_EQ(a.get("response"), md5Hex(ha1 + ":abc123:" + ha2));
    EXPECT_FALSE(a.has("nc"));
    EXPECT_FALSE(a.has("cnonce"));
    EXPECT_FALSE(a.has("qop"));
}

TEST(DigestClient, QopAuthCountsNoncesInHex) {
    CDigestAuthentication c("u", "p");
    auto ch = challenge(", qop=\"auth-int, auth\", opaque=\"op\"");
    for (const char* nc : {"00000001", "00000002"}) {
        CData out;
        ASSERT_TRUE(c.createAuthorization("GET", "/x", out, ch));
        auto a = parse(out);
        EXPECT_EQ(a.get("nc"), nc);
        EXPECT_EQ(a.get("qop"), "auth");
        EXPECT_EQ(a.get("opaque"), "op");
        const std::string expect = md5Hex(md5Hex("u:cam:p") + ":abc123:" + nc + ":" +
                                          a.get("cnonce") + ":auth:" + md5Hex("GET:/x"));
        EXPECT_EQ(a.get("response"), expect);
    }
}

TEST(DigestClient, Md5SessIsComputedProperly) {
    CDigestAuthentication c("u", "p");
    CData out;
    ASSERT_TRUE(
        c.createAuthorization("GET", "/x", out, challenge(", qop=\"auth\", algorithm=MD5-sess")));
    auto a = parse(out);
    const std::string ha1 = md5Hex(md5Hex("u:cam:p") + ":abc123:" + a.get("cnonce"));
    EXPECT_EQ(a.get("algorithm"), "MD5-sess");
    EXPECT_EQ(a.get("response"),
              md5Hex(ha1 + ":abc123:00000001:" + a.get("cnonce") + ":auth:" + md5Hex("GET:/x")));
}

TEST(DigestClient, RefusesWhatItCannotAnswer) {
    struct Row {
        const char* name;
        const char* text;
    } rows[] = {
        {"no nonce", "realm=\"r\""},
        {"no realm", "nonce=\"n\""},
        {"only auth-int", "realm=\"r\", nonce=\"n\", qop=\"auth-int\""},
        {"sha-256", "realm=\"r\", nonce=\"n\", algorithm=SHA-256"},
        {"MD5-sess without qop", "realm=\"r\", nonce=\"n\", algorithm=MD5-sess"},
        {"MD5 prefix only", "realm=\"r\", nonce=\"n\", algorithm=MD5x"},
    };
    for (const Row& r : rows) {
        Poco::Net::HTTPAuthenticationParams p;
        p.fromAuthInfo(r.text);
        CDigestAuthentication c("u", "p");
        CData out;
        EXPECT_FALSE(c.createAuthorization("GET", "/", out, p)) << r.name;
    }
}

TEST(DigestClient, NoncesDifferAndNullsAreIgnored) {
    EXPECT_NE(CDigestAuthentication::createNonce(), CDigestAuthentication::createNonce());
    EXPECT_EQ(CDigestAuthentication::createNonce().size(), 32u);
    CDigestAuthentication c("u", nullptr);
    EXPECT_EQ(c.username(), "");
    c.setUsername("a");
    c.setUsername(nullptr);
    EXPECT_EQ(c.username(), "a");
}

}  // namespace
