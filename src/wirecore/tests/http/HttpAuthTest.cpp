// Server authentication against real peers: curl (Basic, --digest, replayed
// headers) and python3's urllib Digest handler; nonces with synthetic time.

#include <gtest/gtest.h>

#include <Poco/Net/HTTPAuthenticationParams.h>

#include "HttpTestSupport.h"
#include "bedrock/CSqliteObj.h"
#include "wirecore/CDigestAuthentication.h"
#include "wirecore/CDigestNonceStore.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CIUserEventListener.h"
#include "wirecore/CWebUserTable.h"
#include "wirecore/HTTPAuthUtil.h"
#include "wirecore/HTTP_Service.h"

using namespace httptest;
using ORLEX::Net::CDigestNonceStore;
using ORLEX::Net::CHTTPAuthentication;

namespace {

class HttpAuth : public ::testing::Test {
protected:
    void SetUp() override {
        auth()->setCheckAll(false);
        auth()->setUser("admin", "pw-admin");
        auth()->setUser("guest", "guest-pw");
    }
    void TearDown() override { auth()->setAuthenticateType(ORLEX::Net::AUTH_NONE); }
    static CHTTPAuthentication* auth() { return CHTTPAuthentication::instance(); }
};

struct User : ORLEX::CIUserRecord {
    User(std::string n, std::string p) : name(std::move(n)), pass(std::move(p)) {}
    const std::string& username() const override { return name; }
    const std::string& password() const override { return pass; }
    std::string name, pass;
};

TEST(AuthenticationSetting, ThreeValuesAnyCaseOthersRefused) {
    struct Row {
        const char* text;
        bool ok;
        int mode;
    } rows[] = {
        {"NO", true, 0},       {"no", true, 0},       {"Basic", true, 1}, {"BASIC", true, 1},
        {"digest", true, 2},   {" DIGEST ", true, 2}, {"off", false, 0},  {"", false, 0},
        {"DIGESTX", false, 0}, {"yes", false, 0},
    };
    for (const Row& r : rows) {
        ORLEX::Net::AUTHENTICATE_TYPE mode = -1;
        EXPECT_EQ(HTTP_Service::parseAuthenticationMode(r.text, mode), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(mode, r.mode) << r.text;
        }
    }
}

TEST(AuthenticationSettingDeathTest, UnknownValueEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child ends inside init: it removes its own folder first.
            run("rm -rf '" + tempDir() + "'");
            setConfig("web.authentication", "Digets");
            HTTP_Service s;
            s.init(0, nullptr);
        },
        ::testing::ExitedWithCode(4), "");
}

TEST_F(HttpAuth, BasicChecksHashedPasswordsAndExactNames) {
    auth()->setAuthenticateType(ORLEX::Net::AUTH_BASIC);
    const std::string url = base() + "/cmd/help";
    EXPECT_EQ(curl("-u admin:pw-admin " + url).code, 200);
    Reply wrong = curl("-u admin:nope " + url);
    EXPECT_EQ(wrong.code, 401);
    EXPECT_NE(header(wrong, "WWW-Authenticate").find("Basic"), std::string::npos);
    EXPECT_EQ(curl("-u ADMIN:pw-admin " + url).code, 401);
    EXPECT_EQ(curl(url).code, 401);
    // Only the hash is kept.
    std::string stored;
    ASSERT_TRUE(auth()->getPassword("admin", stored));
    EXPECT_EQ(stored, ORLEX::Net::digestHA1("admin", "web", "pw-admin"));

    // A user deleted by the host is refused at its next request.
    EXPECT_EQ(curl("-u guest:guest-pw " + url).code, 200);
    auth()->onUserDelete("guest");
    EXPECT_EQ(curl("-u guest:guest-pw " + url).code, 401);
    auth()->onUserAdd(User("guest", "new-pw"));
    EXPECT_EQ(curl("-u guest:new-pw " + url).code, 200);
    auth()->onUserModify(User("nobody", "x"));
    EXPECT_FALSE(auth()->getPassword("nobody", stored));
}

TEST_F(HttpAuth, StaticFilesAreOpenUnlessCheckAll) {
    writeFile(webRoot() + "/logo.png", "PNG");
    auth()->setAuthenticateType(ORLEX::Net::AUTH_DIGEST);
    EXPECT_EQ(curl(base() + "/logo.png").code, 200);
    EXPECT_EQ(curl(base() + "/").code, 401);  // the default page is checked
    auth()->setCheckAll(true);
    EXPECT_EQ(curl(base() + "/logo.png").code, 401);
    EXPECT_EQ(curl("--digest -u admin:pw-admin " + base() + "/logo.png").code, 200);
}

TEST_F(HttpAuth, DigestWithCurlAndPythonUrllib) {
    auth()->setAuthenticateType(ORLEX::Net::AUTH_DIGEST);
    const std::string url = base() + "/cmd/help?a=1";
    Reply challenge = curl("'" + url + "'");
    EXPECT_EQ(challenge.code, 401);
    const std::string www = header(challenge, "WWW-Authenticate");
    EXPECT_EQ(www.find("Digest realm=\"web\",qop=\"auth\",nonce=\""), 0u) << www;
    EXPECT_NE(www.find("\",opaque=\"0000000\",algorithm=MD5"), std::string::npos) << www;

    EXPECT_EQ(curl("--digest -u admin:pw-admin '" + url + "'").code, 200);
    EXPECT_EQ(curl("--digest -u admin:wrong '" + url + "'").code, 401);
    // Basic answers are refused in Digest mode, with a Digest challenge.
    Reply basic = curl("-u admin:pw-admin '" + url + "'");
    EXPECT_EQ(basic.code, 401);
    EXPECT_EQ(header(basic, "WWW-Authenticate").find("Digest"), 0u);

    const std::string py =
        "import urllib.request,sys\n"
        "u=sys.argv[1]\n"
        "m=urllib.request.HTTPPasswordMgrWithDefaultRealm()\n"
        "m.add_password(None,u,'admin','pw-admin')\n"
        "o=urllib.request.build_opener(urllib.request.HTTPDigestAuthHandler(m))\n"
        "r=o.open(u,timeout=5)\n"
        "print(r.status)\n";
    writeFile(tempDir() + "/digest.py", py);
    EXPECT_EQ(run("/usr/bin/python3 " + tempDir() + "/digest.py '" + url + "' 2>&1"), "200\n");
}

TEST_F(HttpAuth, CapturedDigestHeaderCannotBeReplayed) {
    auth()->setAuthenticateType(ORLEX::Net::AUTH_DIGEST);
    const std::string path = "/cmd/help";
    Reply challenge = curl(base() + path);
    ASSERT_EQ(challenge.code, 401);
    Poco::Net::HTTPAuthenticationParams params;
    params.fromAuthInfo(header(challenge, "WWW-Authenticate").substr(7));
    ORLEX::Net::CDigestAuthentication client("admin", "pw-admin");
    CData first;
    ASSERT_TRUE(client.createAuthorization("GET", path.c_str(), first, params));
    const std::string h1 = "-H 'Authorization: Digest " + first.convertString() + "' ";
    EXPECT_EQ(curl(h1 + base() + path).code, 200);
    EXPECT_EQ(curl(h1 + base() + path).code, 401);  // same nc again
    // The next count on the same nonce is fine; for another URI it is not.
    CData second;
    ASSERT_TRUE(client.createAuthorization("GET", path.c_str(), second, params));
    CData third;
    ASSERT_TRUE(client.createAuthorization("GET", "/cmd/other", third, params));
    EXPECT_EQ(
        curl("-H 'Authorization: Digest " + third.convertString() + "' " + base() + path).code,
        401);
    EXPECT_EQ(
        curl("-H 'Authorization: Digest " + second.convertString() + "' " + base() + path).code,
        200);
    // A nonce the server never issued.
    params.set("nonce", std::string(72, 'a'));
    CData forged;
    ASSERT_TRUE(client.createAuthorization("GET", path.c_str(), forged, params));
    EXPECT_EQ(
        curl("-H 'Authorization: Digest " + forged.convertString() + "' " + base() + path).code,
        401);
}

TEST(DigestNonces, ExpiryReplayAndForgery) {
    CDigestNonceStore store(300, 3);
    const std::string n = store.create(1000);
    EXPECT_EQ(store.check(n, "00000001", 1000), CDigestNonceStore::Valid);
    EXPECT_EQ(store.check(n, "00000001", 1001), CDigestNonceStore::Replayed);
    EXPECT_EQ(store.check(n, "00000003", 1001), CDigestNonceStore::Valid);
    // Parallel requests may arrive out of order, but each count works once.
    EXPECT_EQ(store.check(n, "00000002", 1002), CDigestNonceStore::Valid);
    EXPECT_EQ(store.check(n, "00000002", 1002), CDigestNonceStore::Replayed);
    EXPECT_EQ(store.check(n, "00000003", 1002), CDigestNonceStore::Replayed);
    EXPECT_EQ(store.check(n, "00000050", 1002), CDigestNonceStore::Valid);
    EXPECT_EQ(store.check(n, "00000011", 1002), CDigestNonceStore::Valid);     // within 64
    EXPECT_EQ(store.check(n, "00000010", 1002), CDigestNonceStore::Replayed);  // older
    EXPECT_EQ(store.check(n, "00000051", 1299), CDigestNonceStore::Valid);
    EXPECT_EQ(store.check(n, "00000052", 1300), CDigestNonceStore::Stale);
    EXPECT_EQ(store.check(n, "zz", 1001), CDigestNonceStore::Invalid);
    EXPECT_EQ(store.check(n, "", 1001), CDigestNonceStore::Invalid);
    std::string tampered = n;
    tampered[15] = tampered[15] == '0' ? '1' : '0';  // another issue time
    EXPECT_EQ(store.check(tampered, "00000001", 1001), CDigestNonceStore::Invalid);
    EXPECT_EQ(store.check("short", "00000001", 1001), CDigestNonceStore::Invalid);
    // Another process (another secret) issued it.
    CDigestNonceStore other;
    EXPECT_EQ(store.check(other.create(1000), "00000001", 1001), CDigestNonceStore::Invalid);

    // With room for 3 tracked nonces the oldest is forgotten, and then stale
    // rather than open to a replay.
    const std::string a = store.create(2000), b = store.create(2001), c = store.create(2002),
                      d = store.create(2003);
    for (const std::string* x : {&a, &b, &c, &d}) {
        EXPECT_EQ(store.check(*x, "1", 2004), CDigestNonceStore::Valid);
    }
    EXPECT_EQ(store.check(a, "1", 2005), CDigestNonceStore::Stale);
    EXPECT_EQ(store.check(d, "2", 2005), CDigestNonceStore::Valid);
}

TEST_F(HttpAuth, ExpiredNonceIsAnsweredStale) {
    auth()->setAuthenticateType(ORLEX::Net::AUTH_DIGEST);
    auth()->setNonceLifetime(1);
    Reply challenge = curl(base() + "/cmd/help");
    Poco::Net::HTTPAuthenticationParams params;
    params.fromAuthInfo(header(challenge, "WWW-Authenticate").substr(7));
    ORLEX::Net::CDigestAuthentication client("admin", "pw-admin");
    CData value;
    ASSERT_TRUE(client.createAuthorization("GET", "/cmd/help", value, params));
    ::sleep(2);  // the one real-time wait: nonce time comes from the server clock
    Reply late =
        curl("-H 'Authorization: Digest " + value.convertString() + "' " + base() + "/cmd/help");
    auth()->setNonceLifetime(300);
    EXPECT_EQ(late.code, 401);
    EXPECT_NE(header(late, "WWW-Authenticate").find("stale=true"), std::string::npos);
}

TEST(WebUserTable, NoBuiltInPasswordAndOnlyHashesStored) {
    const std::string file = tempDir() + "/users.db";
    {
        ORLEX::CSqliteObj db{CData(file)};
        ASSERT_EQ(ORLEX::Net::CWebUserTable::prepare(db, ""), 0);
        CHTTPAuthentication auth;
        EXPECT_EQ(ORLEX::Net::CWebUserTable::load(db, auth), 0);  // admin has no password
        ASSERT_EQ(db.Query("select * from localuser"), 0);
        EXPECT_EQ(db.GetRecodCount(), 1);
        EXPECT_EQ(db.GetValue(0, "username"), "admin");

        ASSERT_EQ(ORLEX::Net::CWebUserTable::prepare(db, "From-Setting"), 0);
        EXPECT_EQ(ORLEX::Net::CWebUserTable::load(db, auth), 1);
        std::string ha1;
        ASSERT_TRUE(auth.getPassword("admin", ha1));
        EXPECT_EQ(ha1, ORLEX::Net::digestHA1("admin", "web", "From-Setting"));

        // Rows of older files: clear passwords are rewritten hashed; the
        // former factory password is disabled.
        db.Exce("insert into localuser values('op','op-pass')");
        db.Exce("update localuser set password='tulvo' where username='admin'");
        ASSERT_EQ(ORLEX::Net::CWebUserTable::prepare(db, ""), 0);
        CHTTPAuthentication fresh;
        EXPECT_EQ(ORLEX::Net::CWebUserTable::load(db, fresh), 1);
        EXPECT_FALSE(fresh.getPassword("admin", ha1));
        ASSERT_TRUE(fresh.getPassword("op", ha1));
        EXPECT_EQ(ha1, ORLEX::Net::digestHA1("op", "web", "op-pass"));
    }
    const std::string raw = run("cat '" + file + "'");
    EXPECT_EQ(raw.find("op-pass"), std::string::npos);
    EXPECT_EQ(raw.find("From-Setting"), std::string::npos);
    EXPECT_EQ(raw.find("tulvo"), std::string::npos);
}

TEST(WebUserTable, ServiceDatabaseHasAdminFromSetting) {
    // The running service prepared the default database with the setting.
    ORLEX::CSqliteObj db;
    ASSERT_EQ(db.Query("select * from localuser where username='admin'"), 0);
    ASSERT_EQ(db.GetRecodCount(), 1);
    EXPECT_EQ(db.GetValue(0, "password").convertString(),
              ORLEX::Net::CWebUserTable::storedForm("admin", "s3cret-Admin"));
}

}  // namespace
