// The Digest client echoes the server's nonce, realm and opaque inside
// quotes: a value that cannot stand there as is must be refused, never sent
// as a broken or split Authorization header.

#include <gtest/gtest.h>

#include <Poco/Net/HTTPAuthenticationParams.h>

#include <string>

#include "wirecore/CDigestAuthentication.h"

using ORLEX::Net::CDigestAuthentication;

namespace {

TEST(DigestChallengeValues, UnquotableValuesAreRefused) {
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"realm", "a\"b"},  {"realm", "a\\b"},  {"nonce", "n\r\nX-Evil: 1"},
        {"nonce", "n\x01"}, {"opaque", "o\"p"}, {"opaque", "o\x7f"},
    };
    for (const Case& c : cases) {
        Poco::Net::HTTPAuthenticationParams challenge;
        challenge.set("realm", "cam");
        challenge.set("nonce", "abc123");
        challenge.set("qop", "auth");
        challenge.set(c.name, c.value);
        CDigestAuthentication client("u", "p");
        CData out;
        EXPECT_FALSE(client.createAuthorization("DESCRIBE", "rtsp://h/s", out, challenge))
            << c.name << "=" << c.value;
    }
}

TEST(DigestChallengeValues, AnswerToAPlainChallengeParsesBack) {
    Poco::Net::HTTPAuthenticationParams challenge;
    challenge.fromAuthInfo(
        "realm=\"IP Camera(01)\", nonce=\"a-b_c.d/e+f=\", opaque=\"x y\", "
        "qop=\"auth\"");
    CDigestAuthentication client("u", "p");
    CData out;
    ASSERT_TRUE(client.createAuthorization("DESCRIBE", "rtsp://h/s", out, challenge));
    Poco::Net::HTTPAuthenticationParams back;
    ASSERT_NO_THROW(back.fromAuthInfo(out.convertString()));
    EXPECT_EQ(back.get("realm"), "IP Camera(01)");
    EXPECT_EQ(back.get("nonce"), "a-b_c.d/e+f=");
    EXPECT_EQ(back.get("opaque"), "x y");
    EXPECT_EQ(back.get("response").size(), 32u);
}

}  // namespace
