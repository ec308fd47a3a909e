#include "wirecore/CMessageHeader.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>

using namespace ORLEX::Net;

namespace {

CMessageHeader make(const char* protocol) {
    CMessageHeader m;
    EXPECT_TRUE(m.enableProtocol(protocol));
    return m;
}

int decode(CMessageHeader& m, const std::string& s) {
    return m.Decode(s.data(), static_cast<unsigned>(s.size()));
}

}  // namespace

TEST(MessageHeader, RoundTripsOfSamples) {
    struct Case {
        const char* protocol;
        std::string wire;  // fields already in name order, as Encode writes them
        EP_TYPE type;
        const char* first;
        const char* second;
        int code;  // the second word as a number (0 for a URI)
        const char* reason;
        const char* method;
    } cases[] = {
        {"HTTP",
         "GET /ws/rtsp HTTP/1.1\r\nConnection: Upgrade\r\nHost: 127.0.0.1:555\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
         "Upgrade: websocket\r\n\r\n",
         EP_REQUEST, "GET", "/ws/rtsp", 0, "HTTP/1.1", "GET"},
        {"HTTP",
         "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nUpgrade: websocket\r\n\r\n",
         EP_RESPONSE, "HTTP/1.1", "101", 101, "Switching Protocols", ""},
        {"RTSP", "DESCRIBE rtsp://cam/live RTSP/1.0\r\nAccept: application/sdp\r\nCSeq: 2\r\n\r\n",
         EP_REQUEST, "DESCRIBE", "rtsp://cam/live", 0, "RTSP/1.0", "DESCRIBE"},
        {"RTSP",
         "RTSP/1.0 200 OK\r\nCSeq: 3\r\nSession: 12345678;timeout=60\r\n"
         "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n\r\n",
         EP_RESPONSE, "RTSP/1.0", "200", 200, "OK", "3"},
        {"SIP",
         "INVITE sip:cam@10.0.0.2 SIP/2.0\r\nCSeq: 1 INVITE\r\nCall-ID: a84b4c76e66710\r\n"
         "From: <sip:a@h>;tag=1928301774\r\nMax-Forwards: 70\r\nTo: <sip:cam@10.0.0.2>\r\n"
         "Via: SIP/2.0/UDP pc33.example;branch=z9hG4bK776asdhds\r\n\r\n",
         EP_REQUEST, "INVITE", "sip:cam@10.0.0.2", 0, "SIP/2.0", "INVITE"},
        {"SIP", "SIP/2.0 180 Ringing\r\nCSeq: 1 INVITE\r\nCall-ID: a84b4c76e66710\r\n\r\n",
         EP_RESPONSE, "SIP/2.0", "180", 180, "Ringing", "INVITE"},
    };
    for (const Case& c : cases) {
        CMessageHeader m = make(c.protocol);
        ASSERT_EQ(static_cast<int>(c.wire.size()), decode(m, c.wire)) << c.wire;
        EXPECT_EQ(c.type, m.GetType()) << c.wire;
        EXPECT_STREQ(c.first, m.method().c_str()) << c.wire;
        EXPECT_STREQ(c.second, m.GetURI().c_str()) << c.wire;
        EXPECT_EQ(c.code, m.GetStateCode()) << c.wire;
        EXPECT_STREQ(c.reason, m.GetReason()) << c.wire;
        EXPECT_STREQ(c.method, m.GetMethod().c_str()) << c.wire;
        EXPECT_EQ(c.wire, std::string(m.Encode().c_str())) << c.wire;
        // A copy owns its fields: changing it leaves the original alone.
        CMessageHeader copy(m);
        copy.SetFieldValue("X-Copy", "1");
        EXPECT_FALSE(m.HasHeader("X-Copy"));
        EXPECT_EQ(c.wire, std::string(m.Encode().c_str()));
    }
}

TEST(MessageHeader, DecodeEdges) {
    struct Case {
        const char* name;
        const char* protocol;
        std::string wire;
        int result;
        EP_TYPE type;
    } cases[] = {
        {"HEAD is not an HTTP method", "HTTP", "HEAD / HTTP/1.1\r\n\r\n", -1, EP_UNKNOWN},
        {"GET prefix of a longer word", "HTTP", "GETX / HTTP/1.1\r\n\r\n", 19, EP_REQUEST},
        {"no line feed", "HTTP", "GET / HTTP/1.1\r\nHost: a", -1, EP_REQUEST},
        {"header without colon", "HTTP", "GET / HTTP/1.1\r\nHost\r\n\r\n", -1, EP_REQUEST},
        {"start line without space", "RTSP", "OPTIONS\r\n\r\n", -1, EP_REQUEST},
        {"empty first line", "HTTP", "\r\nGET / HTTP/1.1\r\n\r\n", 2, EP_UNKNOWN},
        {"bare line feeds count one byte", "HTTP", "GET / HTTP/1.1\nHost: a\n\nBODY", 24,
         EP_REQUEST},
        {"no tables enabled", "", "GET / HTTP/1.1\r\n\r\n", -1, EP_UNKNOWN},
    };
    for (const Case& c : cases) {
        CMessageHeader m;
        m.enableProtocol(c.protocol);
        EXPECT_EQ(c.result, decode(m, c.wire)) << c.name;
        EXPECT_EQ(c.type, m.GetType()) << c.name;
        if (c.result == -1) {
            EXPECT_STREQ("", m.GetStartLine()) << c.name;
            EXPECT_EQ(0, m.GetHeaderCount()) << c.name;
        }
    }
    CMessageHeader m = make("HTTP");
    EXPECT_EQ(-1, m.Decode(nullptr, 10));
    // A status line without reason: decodes, but no status code.
    m.SetURI("kept");
    EXPECT_EQ(16, decode(m, "HTTP/1.1 200\r\n\r\n"));
    EXPECT_EQ(EP_RESPONSE, m.GetType());
    EXPECT_STREQ("HTTP/1.1", m.method().c_str());
    EXPECT_STREQ("kept", m.GetURI().c_str());
    EXPECT_EQ(-1, m.GetStateCode());
    EXPECT_FALSE(m.enableProtocol("http"));
}

TEST(MessageHeader, FieldRulesOnDecode) {
    CMessageHeader m = make("HTTP");
    std::string wire =
        "HTTP/1.1 401 Unauthorized\r\n"
        "  Content-Length:  7  \r\n"
        "Content-Length: 9\r\n"
        "content-length: 5\r\n"
        "WWW-Authenticate: Basic realm=\"web\"\r\n"
        "WWW-Authenticate: Digest realm=\"web\", qop=\"auth\"\r\n"
        "WWW-Authenticate: Basic realm=\"other\"\r\n"
        "Name : spaced\r\n\r\n";
    ASSERT_EQ(static_cast<int>(wire.size()), decode(m, wire));
    // The last of an exact name wins; lower case is its own key, still found.
    EXPECT_EQ(9, m.GetContentLength());
    std::list<CData> names;
    m.GetHeaderNames(names);
    EXPECT_EQ(4, m.GetHeaderCount());
    EXPECT_STREQ("Content-Length", names.front().c_str());
    EXPECT_STREQ("content-length", names.back().c_str());
    EXPECT_STREQ("9", m.GetFieldValue("content-length").c_str());  // first in name order
    EXPECT_STREQ("Digest realm=\"web\", qop=\"auth\"", m.GetFieldValue("www-authenticate").c_str());
    EXPECT_TRUE(m.HasHeader("Name "));
    EXPECT_STREQ("spaced", m.GetFieldValue("name").c_str());

    // Digest first stays against a later Basic one.
    CMessageHeader d = make("HTTP");
    decode(d,
           "HTTP/1.1 401 X\r\nWWW-Authenticate: Digest a=1\r\nWWW-Authenticate: Basic b\r\n\r\n");
    EXPECT_STREQ("Digest a=1", d.GetFieldValue("WWW-Authenticate").c_str());

    // 101 distinct lines: the first 100 are kept and decoding succeeds.
    std::string many = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 101; ++i) {
        char line[32];
        snprintf(line, sizeof(line), "X-%03d: %d\r\n", i, i);
        many += line;
    }
    many += "\r\n";
    CMessageHeader big = make("HTTP");
    EXPECT_EQ(static_cast<int>(many.size()), decode(big, many));
    EXPECT_EQ(100, big.GetHeaderCount());
    EXPECT_FALSE(big.HasHeader("X-100"));
    EXPECT_TRUE(big.HasHeader("X-099"));
    // Decoding again starts from an empty field map.
    EXPECT_EQ(24, decode(big, "GET / HTTP/1.1\r\nA: 1\r\n\r\n"));
    EXPECT_EQ(1, big.GetHeaderCount());
}

TEST(MessageHeader, LookupIsCaseBlindPrefixWritesAreExact) {
    CMessageHeader m = make("SIP");
    m.SetFieldValue("Via-Extra", "x");
    m.SetFieldValue("Via", "  a  ");
    EXPECT_STREQ("a", m.GetFieldValue("Via").c_str());  // "Via" sorts first
    EXPECT_STREQ("a", m.GetFieldValue("via").c_str());
    EXPECT_STREQ("x", m.GetFieldValue("Via-E").c_str());
    EXPECT_EQ(0, m.DeleteField("VIA"));  // the first found: "Via"
    EXPECT_STREQ("x", m.GetFieldValue("Via").c_str());
    EXPECT_EQ(-1, m.DeleteField("Nothing"));
    EXPECT_TRUE(m.HasHeader(""));  // an empty name matches anything
    std::list<CData> names;
    EXPECT_EQ(1, m.GetHeaderNames(names));
    EXPECT_STREQ("Via-Extra", names.front().c_str());
    EXPECT_EQ(-1, m.SetFieldValue(nullptr, "v"));
    EXPECT_FALSE(m.HasHeader(nullptr));
}

TEST(MessageHeader, EncodeListsFieldsInNameOrder) {
    CMessageHeader m = make("RTSP");
    m.SetRequestLine("rtsp://cam/1", "PLAY", "RTSP/1.0");
    m.SetVia("h1");
    m.SetCSeq(5);
    EXPECT_STREQ("PLAY rtsp://cam/1 RTSP/1.0\r\nCSeq: 5\r\nVia: h1\r\n\r\n", m.Encode().c_str());
    std::ostringstream os;
    m.Write(os);
    EXPECT_EQ("CSeq: 5\r\nVia: h1\r\n", os.str());
    EXPECT_EQ(EP_UNKNOWN, m.GetType());  // builders never set the kind
    EXPECT_EQ(0, m.SetResponseLine("RTSP/1.0", 454, nullptr));
    EXPECT_STREQ("PLAY rtsp://cam/1 RTSP/1.0", m.GetStartLine());
    m.SetResponseLine("RTSP/1.0", 454, "Session Not Found");
    EXPECT_STREQ("RTSP/1.0 454 Session Not Found", m.GetStartLine());
    EXPECT_EQ(454, m.GetStateCode());
    EXPECT_STREQ("Session Not Found", m.GetReason());
    EXPECT_STREQ("PLAY", m.method().c_str());  // words are not rebuilt
}

TEST(MessageHeader, TypedFieldsViaAndParams) {
    CMessageHeader m = make("SIP");
    EXPECT_EQ(-1, m.SetFrom(nullptr));
    EXPECT_EQ(-1, m.AddVia(nullptr));
    m.SetTo("<sip:b@h>;tag=12;y=1");
    EXPECT_STREQ("<sip:b@h>", m.GetTo().c_str());
    EXPECT_STREQ("12", m.GetParam("To", "tag").c_str());
    EXPECT_STREQ("1", m.GetParam("To", "y").c_str());
    EXPECT_STREQ("", m.GetParam("to", "tag").c_str());  // exact name needed
    EXPECT_STREQ("", m.GetParam("To", nullptr).c_str());
    EXPECT_EQ(-1, m.AddParam("From", "tag", "9"));
    EXPECT_EQ(0, m.AddParam("To", "rport", "5060"));
    EXPECT_STREQ("<sip:b@h>;tag=12;y=1;rport=5060", m.GetFieldValue("To").c_str());

    m.AddVia("hop3");
    m.AddVia("hop2");
    m.AddVia("hop1");
    EXPECT_STREQ("hop1", m.GetVia().c_str());
    EXPECT_STREQ("hop1", m.RemoveVia().c_str());
    EXPECT_STREQ("hop2,hop3", m.GetFieldValue("Via").c_str());
    m.SetVia("only");
    EXPECT_STREQ("", m.RemoveVia().c_str());
    EXPECT_STREQ("only", m.GetFieldValue("Via").c_str());
    EXPECT_EQ(0, m.RemoveVia(CData("only")));

    struct IntCase {
        const char* value;
        int expected;
    } ints[] = {{"42", 42}, {"  -7", -7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"99999999999", 0}};
    for (const IntCase& c : ints) {
        m.SetFieldValue("Max-Forwards", c.value);
        EXPECT_EQ(c.expected, m.GetMaxForwards()) << c.value;
    }
    EXPECT_EQ(0, CMessageHeader().GetContentLength());

    // SIP requests carry their method in CSeq, where responses look it up.
    m.SetRequestLine("sip:b@h", "BYE", "SIP/2.0");
    m.SetCSeq(7);
    EXPECT_STREQ("7 BYE", m.GetFieldValue("CSeq").c_str());
    EXPECT_EQ(7, m.GetCSeq());
    CMessageHeader rtsp = make("RTSP");
    rtsp.SetMethod("SETUP");
    rtsp.SetCSeq(7);
    EXPECT_STREQ("7", rtsp.GetFieldValue("CSeq").c_str());
}
