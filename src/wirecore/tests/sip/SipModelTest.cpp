#include "wirecore/CSIPMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace ORLEX::SIP;

namespace {

std::string req(const std::string& startLine, const std::string& headers) {
    return startLine + "\r\n" + headers + "\r\n";
}

int parse(CSIPMessage& m, const std::string& text) {
    return m.parse(text.c_str(), static_cast<int>(text.size()));
}

std::string str(const CData& d) {
    return d.convertString();
}

}  // namespace

TEST(SipModel, RequestLineTable) {
    struct Case {
        const char* line;
        int rc;
        const char* method;
        const char* version;
    } cases[] = {
        {"OPTIONS sip:a@10.0.0.1 SIP/2.0", 0, "OPTIONS", "SIP/2.0"},
        {"REGISTER sips:b@h sip/2.0", 0, "REGISTER", "SIP/2.0"},
        {"INFOX sip:h SIP/2.0", 0, "INFO", "SIP/2.0"},
        {"INVITE sip:h SIP/3.0", -1, "INVITE", ""},
        {"SUBSCRIBE sip:h SIP/2.0", -1, "UNKNOWN", "SIP/2.0"},
        {"INVITE tel:+123 SIP/2.0", -1, "INVITE", "SIP/2.0"},
    };
    for (const Case& c : cases) {
        CSIPRequest m;
        EXPECT_EQ(c.rc, parse(m, req(c.line, ""))) << c.line;
        EXPECT_EQ(c.method, str(m.requestLine().m_method)) << c.line;
        EXPECT_EQ(c.version, str(m.requestLine().m_version)) << c.line;
    }
}

TEST(SipModel, UriHostsPortsAndParameters) {
    struct Case {
        const char* uri;
        const char* user;
        const char* host;
        int port;
        const char* encoded;
    } cases[] = {
        {"sip:alice@10.0.0.1:5070;transport=udp;lr", "alice", "10.0.0.1", 5070,
         "sip:alice@10.0.0.1:5070;transport=udp;lr"},
        {"sip:[::1]:5060", "", "[::1]", 5060, "sip:[::1]:5060"},
        {"sip:host:0", "", "host", -1, "sip:host"},
        {"SIPS:bob@h?subject=x&priority=urgent", "bob", "h", -1,
         "sips:bob@h?subject=x&priority=urgent"},
    };
    for (const Case& c : cases) {
        CSIPUri u;
        ASSERT_EQ(0, u.parse(c.uri)) << c.uri;
        EXPECT_EQ(c.user, str(u.m_user)) << c.uri;
        EXPECT_EQ(c.host, str(u.m_host)) << c.uri;
        EXPECT_EQ(c.port, u.m_port) << c.uri;
        EXPECT_EQ(c.encoded, str(u.toString())) << c.uri;
    }
    CSIPUri bad;
    EXPECT_EQ(-1, bad.parse("http://x"));
}

TEST(SipModel, TypedHeadersOfARequest) {
    CSIPRequest m;
    const std::string text = req("INVITE sip:bob@example.com SIP/2.0",
                                 "Via: SIP/2.0/UDP 10.0.0.1:5060;branch=z9hG4bK1\r\n"
                                 "From: \"Alice\" <sip:alice@10.0.0.1>;tag=a1\r\n"
                                 "To: sip:bob@10.0.0.2;tag=1\r\n"
                                 "Call-ID: abc123@10.0.0.1\r\n"
                                 "CSeq: 7 SUBSCRIBE\r\n"
                                 "Max-Forwards: 300\r\n"
                                 "Content-Length: 12\r\n"
                                 "f: compact\r\n"
                                 "from: lower\r\n");
    ASSERT_EQ(0, parse(m, text));
    EXPECT_EQ("Alice", str(m.from()->address().m_displayName));
    EXPECT_EQ(1, m.from()->address().m_form);
    EXPECT_EQ("a1", str(m.from()->tag()));
    EXPECT_EQ(2, m.to()->address().m_form);  // bare URI
    EXPECT_EQ("bob", str(m.to()->address().m_uri.m_user));
    EXPECT_EQ("10.0.0.2", str(m.to()->address().m_uri.m_host));
    EXPECT_EQ("1", str(m.to()->tag()));
    EXPECT_EQ("abc123", str(m.callId()->id()));
    EXPECT_EQ("10.0.0.1", str(m.callId()->host()));
    EXPECT_EQ(7, m.cseq()->number());
    EXPECT_EQ("SUBSCRIBE", str(m.cseq()->method()));
    EXPECT_EQ(0, m.maxForwards()->hops());  // 300 is out of range
    EXPECT_EQ(12, m.contentLength()->length());
    ASSERT_EQ(1u, m.via()->items().size());
    const CVia* via = static_cast<const CVia*>(m.via()->items().front());
    EXPECT_EQ("SIP/2.0/UDP", str(via->protocol()));
    EXPECT_EQ("10.0.0.1:5060", str(via->sentBy()));
    EXPECT_EQ("z9hG4bK1", str(via->branch()));
    // Compact and lower-case names are generic headers.
    EXPECT_NE(nullptr, dynamic_cast<CGenericHeader*>(m.headers().find("f")));
    EXPECT_NE(nullptr, dynamic_cast<CGenericHeader*>(m.headers().find("from")));
}

TEST(SipModel, ListItemsKeepCommasInsideQuotesAndAngleBrackets) {
    struct Case {
        const char* value;
        std::vector<std::string> items;
    } cases[] = {
        {"<sip:a@h1>, <sip:b@h2>", {"<sip:a@h1>", "<sip:b@h2>"}},
        {"\"Doe, John\" <sip:j@h>, <sip:k@h>", {"\"Doe, John\" <sip:j@h>", "<sip:k@h>"}},
        {"<sip:a@h?subject=x,y>;q=0.5", {"<sip:a@h?subject=x,y>;q=0.5"}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CData& p : CSIPListHeader::splitItems(c.value)) {
            got.push_back(str(p));
        }
        EXPECT_EQ(c.items, got) << c.value;
    }
    CSIPRequest m;
    ASSERT_EQ(0,
              parse(m, req("OPTIONS sip:h SIP/2.0",
                           "Contact: \"Doe, John\" <sip:j@h>, <sip:k@h>\r\n"
                           "Contact: <sip:l@h>\r\n"
                           "Via: SIP/2.0/UDP 10.0.0.1:5060;branch=b1, SIP/2.0/UDP 10.0.0.2\r\n")));
    auto* contact = dynamic_cast<CSIPListHeader*>(m.headers().find("Contact"));
    ASSERT_NE(nullptr, contact);
    EXPECT_EQ(3u, contact->items().size());
    // Both Via values are items of their own; the branch stays b1.
    ASSERT_EQ(2u, m.via()->items().size());
    EXPECT_EQ("b1", str(static_cast<const CVia*>(m.via()->items().front())->branch()));
    EXPECT_EQ("10.0.0.2", str(static_cast<const CVia*>(m.via()->items().back())->sentBy()));
}

TEST(SipModel, RepeatedFromReplacesInsteadOfMixing) {
    CSIPRequest m;
    ASSERT_EQ(0, parse(m, req("OPTIONS sip:h SIP/2.0",
                              "From: \"First\" <sip:one@h1>;tag=1\r\n"
                              "From: \"Second\" <sip:two@h2:5070>;tag=2\r\n")));
    EXPECT_EQ("Second", str(m.from()->address().m_displayName));
    EXPECT_EQ("h2", str(m.from()->address().m_uri.m_host));
    EXPECT_EQ("2", str(m.from()->tag()));
    EXPECT_EQ(m.from(), m.headers().find("From"));
    int froms = 0;
    for (const CSIPHeader* h : m.headers().headers()) {
        froms += h->name() == "From" ? 1 : 0;
    }
    EXPECT_EQ(1, froms);
}

TEST(SipModel, BodyLinesAreNotHeaders) {
    CSIPRequest m;
    ASSERT_EQ(0,
              parse(m, req("MESSAGE sip:h SIP/2.0", "Content-Length: 9\r\n") + "v=0\r\nX: y\r\n"));
    EXPECT_EQ(nullptr, m.headers().find("v=0"));
    EXPECT_EQ(nullptr, m.headers().find("X"));
    EXPECT_EQ(9, m.contentLength()->length());
}

TEST(SipModel, ResponseAndEncoding) {
    CSIPResponse r;
    EXPECT_TRUE(isResponse("SIP/2.0 180 Ringing"));
    EXPECT_FALSE(isResponse("SIP/2."));
    ASSERT_EQ(0, parse(r, req("SIP/2.0 180 Ringing", "CSeq: 3 INVITE\r\n")));
    EXPECT_EQ(180, r.statusLine().m_statusCode);
    EXPECT_EQ("Ringing", str(r.statusLine().m_reason));

    CSIPRequest m;
    ASSERT_EQ(0, parse(m, req("INVITE sip:bob@h SIP/2.0",
                              "From: \"A\" <sip:a@h>;tag=9\r\nX-Thing: <sip:x@y>;p=1\r\n")));
    std::ostringstream os;
    m.encode(os);
    const std::string out = os.str();
    EXPECT_EQ(0u, out.find("INVITE sip:bob@h SIP/2.0\r\nVia: \r\nTo: <sip:>\r\n"));
    EXPECT_NE(std::string::npos, out.find("From: \"A\" <sip:a@h>;tag=9\r\n"));
    EXPECT_NE(std::string::npos, out.find("X-Thing: <sip:x@y>\r\n"));
    EXPECT_EQ(out.size() - 4, out.rfind("\r\n\r\n"));
    // Deep copies.
    std::unique_ptr<CSIPHeader> copy(m.from()->clone());
    EXPECT_EQ(str(m.from()->toString()), str(copy->toString()));
    std::unique_ptr<CSIPHeader> listCopy(m.via()->clone());
    EXPECT_TRUE(listCopy->isList());
}

TEST(SipModel, MethodLookup) {
    EXPECT_STREQ("INFO", lookupMethod("INFORMATION"));
    EXPECT_STREQ("UNKNOWN", lookupMethod("SUBSCRIBE"));
    EXPECT_TRUE(isUnknownMethod("UNKNOWNX"));
    EXPECT_FALSE(isUnknownMethod("BYE"));
    EXPECT_TRUE(isListHeader("AcceptEncoding"));
    EXPECT_FALSE(isListHeader("Accept-Encoding"));
}
