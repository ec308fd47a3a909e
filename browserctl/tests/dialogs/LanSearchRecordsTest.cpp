// The LAN search's records and parsers: the 160-byte broadcast reply, the
// HDS reply with its client id, the WS-Discovery ProbeMatches and its
// XAddrs, the request texts.

#include <gtest/gtest.h>

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/dialogs/LanSearchRecords.h"

using namespace lansearch;

namespace {

std::string BroadcastReply(const char* tag, const std::string& name) {
    std::string r(kBroadcastReplySize, '\0');
    std::memcpy(&r[0], tag, std::strlen(tag));
    r.replace(24, std::min<size_t>(name.size(), 136), name.substr(0, 136));
    auto* p = reinterpret_cast<uint8_t*>(&r[0]);
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0x0A, 0xBC};
    std::memcpy(p + 110, mac, 6);
    const uint8_t ip[4] = {10, 99, 0, 10};
    const uint8_t mask[4] = {255, 255, 0, 0};
    const uint8_t gw[4] = {10, 99, 0, 254};
    std::memcpy(p + 124, ip, 4);
    std::memcpy(p + 128, mask, 4);
    std::memcpy(p + 132, gw, 4);
    ORLEX::Bytes::storeLE16(p + 144, 37777);
    return r;
}

bool Broadcast(const std::string& bytes, SearchRecord* r) {
    return ParseBroadcastReply(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r);
}

}  // namespace

TEST(LanSearchRecords, BroadcastReplies) {
    SearchRecord r{};
    ASSERT_TRUE(Broadcast(BroadcastReply(kProbeText, "cam-a"), &r));
    EXPECT_EQ(r.kind, kBroadcast);
    EXPECT_STREQ(r.name, "cam-a");
    EXPECT_STREQ(r.address, "10.99.0.10");
    EXPECT_STREQ(r.mask, "255.255.0.0");
    EXPECT_STREQ(r.gateway, "10.99.0.254");
    EXPECT_STREQ(r.mac, "02-00-00-00-0A-BC");
    EXPECT_EQ(r.port, 37777);
    // The tag's first four letters in any case.
    EXPECT_TRUE(Broadcast(BroadcastReply("meridovant.search.v1", "x"), &r));
    // A name without a terminator (no zero byte up to the end) is cut at 127 characters.
    std::string unterminated = BroadcastReply(kProbeText, "x");
    unterminated.replace(24, 136, std::string(136, 'n'));
    ASSERT_TRUE(Broadcast(unterminated, &r));
    EXPECT_EQ(std::strlen(r.name), 127U);
    const std::string good = BroadcastReply(kProbeText, "cam-a");
    for (const std::string& bad :
         {good.substr(0, 159), good + "x", std::string("QELX") + good.substr(4)}) {
        EXPECT_FALSE(Broadcast(bad, &r)) << bad.size();
    }
}

TEST(LanSearchRecords, HdsReplies) {
    EXPECT_EQ(HdsRequest("ID"),
              "SEARCH * HDS/1.0\r\nCSeq:1\r\nClient-ID:ID\r\nAccept-Type:text/"
              "HDP\r\nContent-Length:0\r\n\r\n\r\n");
    const std::string reply = std::string("HDS/1.0 200 OK\r\nCSeq:1\r\nClient-ID:") + kHdsClientId +
                              "\r\n\r\nDevice-Model=M1\r\nDevice-Name=nvr-b\r\nIP=10.99.1.1\r\n"
                              "MASK=255.255.0.0\r\nMAC=02:00:00:00:00:0B\r\nGateway=10.99.0.254\r\n"
                              "Http-Port=8081\r\nDevice-ID=UUID-B\r\n";
    SearchRecord r{};
    ASSERT_TRUE(ParseHdsReply(reply, kHdsClientId, &r));
    EXPECT_EQ(r.kind, kHds);
    EXPECT_STREQ(r.name, "nvr-b");
    EXPECT_STREQ(r.address, "10.99.1.1");
    EXPECT_STREQ(r.mask, "255.255.0.0");
    EXPECT_STREQ(r.mac, "02-00-00-00-00-0B");
    EXPECT_STREQ(r.gateway, "10.99.0.254");
    EXPECT_EQ(r.port, 8081);
    EXPECT_STREQ(r.deviceId, "UUID-B");
    EXPECT_FALSE(ParseHdsReply(reply, "ANOTHERCLIENTIDANOTHERCLIENTIDXX", &r));
    EXPECT_FALSE(ParseHdsReply(reply.substr(4), kHdsClientId, &r));  // no status line
    // A missing key gives no value; an overlong one is cut to its field.
    const std::string sparse = std::string("HDS/1.0 200 OK\r\nClient-ID:") + kHdsClientId +
                               "\r\nDevice-ID=" + std::string(300, 'd') + "\r\n";
    ASSERT_TRUE(ParseHdsReply(sparse, kHdsClientId, &r));
    EXPECT_STREQ(r.address, "");
    EXPECT_EQ(r.port, 0);
    EXPECT_EQ(std::strlen(r.deviceId), 63U);
}

TEST(LanSearchRecords, XAddrs) {
    struct Case {
        const char* body;
        bool found;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"<d:XAddrs>http://10.99.0.10:8080/onvif/device_service</d:XAddrs>", true, "10.99.0.10",
         8080, "onvif/device_service"},
        {"<d:XAddrs>http://10.99.0.10/onvif/device_service</d:XAddrs>", true, "10.99.0.10", 80,
         "onvif/device_service"},
        {"<XAddrs>http://10.99.0.11:81/a http://[fe80::1]/b</XAddrs>", true, "10.99.0.11", 81, "a"},
        {"<d:XAddrs>https://10.99.0.12/x</d:XAddrs><d:XAddrs>http://10.99.0.13/y</d:XAddrs>", true,
         "10.99.0.13", 80, "y"},
        {"<d:XAddrs>http://10.99.0.14</d:XAddrs>", true, "10.99.0.14", 80, ""},
        {"</d:XAddrs>http://10.99.0.15/z</d:Types>", false, "", 0, ""},
        {"<d:XAddrs>http:///nohost</d:XAddrs>", false, "", 0, ""},
        {"<d:XAddrs>http://10.99.0.16/unclosed", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        ServiceAddress a;
        ASSERT_EQ(ExtractXAddrs(c.body, &a), c.found) << c.body;
        if (c.found) {
            EXPECT_EQ(a.host, c.host) << c.body;
            EXPECT_EQ(a.port, c.port) << c.body;
            EXPECT_EQ(a.path, c.path) << c.body;
        }
    }
}

TEST(LanSearchRecords, WsDiscoveryReplies) {
    EXPECT_EQ(WsdProbe(kProbeUuid).size(), 749U);
    EXPECT_NE(WsdProbe(kProbeUuid).find(std::string("uuid:") + kProbeUuid), std::string::npos);
    const std::string match =
        std::string("<s:Envelope><s:Header><a:RelatesTo>uuid:") + kProbeUuid +
        "</a:RelatesTo></s:Header><s:Body><d:ProbeMatches><d:ProbeMatch><d:XAddrs>"
        "http://10.99.0.10/onvif/device_service</d:XAddrs></d:ProbeMatch></d:ProbeMatches>"
        "</s:Body></s:Envelope>";
    SearchRecord r{};
    ASSERT_TRUE(ParseWsdReply(match, true, kProbeUuid, &r));
    EXPECT_EQ(r.kind, kWsDiscovery);
    EXPECT_STREQ(r.name, "--");
    EXPECT_STREQ(r.mac, "--");
    EXPECT_STREQ(r.address, "10.99.0.10");
    EXPECT_EQ(r.port, 80);
    EXPECT_STREQ(r.servicePath, "onvif/device_service");
    // Another message's answer: refused where the UUID is asked for, taken on the group.
    std::string other = match;
    other.replace(other.find(kProbeUuid), 36, "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(ParseWsdReply(other, true, kProbeUuid, &r));
    EXPECT_TRUE(ParseWsdReply(other, false, kProbeUuid, &r));
    // A Hello (no ProbeMatches) is never a device of the list.
    std::string hello = match;
    hello.replace(hello.find("ProbeMatches"), 12, "Hello_______");
    hello.replace(hello.find("ProbeMatches"), 12, "Hello_______");
    EXPECT_FALSE(ParseWsdReply(hello, false, kProbeUuid, &r));
}
