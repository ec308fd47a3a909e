#include "wirecore/CWebSocketAnalyzer.h"
#include "wirecore/CWebSocketFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ORLEX::Net::CWebSocketAnalyzer;
using ORLEX::Net::CWebSocketFrame;

namespace {

// A client frame: FIN, opcode, masked with key, payload.
std::string clientFrame(int opcode, const std::string& payload, bool fin = true,
                        bool masked = true) {
    char header[20];
    int n =
        CWebSocketFrame::encodeHeader(header, sizeof(header), opcode, payload.size(), fin, masked);
    std::string out(header, static_cast<size_t>(n));
    const unsigned char* key = reinterpret_cast<const unsigned char*>(header + n - 4);
    for (size_t i = 0; i < payload.size(); ++i) {
        out += masked ? static_cast<char>(payload[i] ^ key[i & 3]) : payload[i];
    }
    return out;
}

}  // namespace

TEST(WebSocketFrame, HeaderLengthForms) {
    struct Case {
        uint64_t length;
        int bytes;
        unsigned char second;
    } cases[] = {{0, 2, 0},       {125, 2, 125},    {126, 4, 126},
                 {65535, 4, 126}, {65536, 10, 127}, {0x100000000ull, 10, 127}};
    for (const Case& c : cases) {
        char buf[20];
        EXPECT_EQ(c.bytes,
                  CWebSocketFrame::encodeHeader(buf, sizeof(buf), 1, c.length, true, false))
            << c.length;
        EXPECT_EQ(0x81, static_cast<unsigned char>(buf[0]));
        EXPECT_EQ(c.second, static_cast<unsigned char>(buf[1])) << c.length;
        char masked[20];
        EXPECT_EQ(c.bytes + 4,
                  CWebSocketFrame::encodeHeader(masked, sizeof(masked), 2, c.length, false, true));
        EXPECT_EQ(0x02, static_cast<unsigned char>(masked[0]));
    }
    char tiny[3];
    EXPECT_EQ(3,
              CWebSocketFrame::encodeHeader(tiny, 3, 1, 70000, true, false));  // stops at the end
}

TEST(WebSocketFrame, DecodeAcceptsExactFramesOnly) {
    CWebSocketFrame f;
    const std::string hello = clientFrame(1, "Hello");
    ASSERT_EQ(0, f.decode(hello.data(), static_cast<int>(hello.size())));
    EXPECT_TRUE(f.fin());
    EXPECT_TRUE(f.masked());
    EXPECT_EQ(1, f.opcode());
    EXPECT_STREQ("Hello", f.payload());  // zero byte after the payload

    struct Case {
        std::string frame;
        int rc;
    } cases[] = {
        {hello.substr(0, hello.size() - 1), -1},                            // cut short
        {hello + "x", -1},                                                  // trailing byte
        {std::string("\x81\x7f\x00\x00\x00\x01\x00\x00\x00\x00", 10), -1},  // 2^32
        {std::string("\x81", 1), -1},
        {clientFrame(2, std::string(8192, 'a')), 0},   // exactly the capacity
        {clientFrame(2, std::string(8193, 'a')), -1},  // one byte more
        {clientFrame(1, "plain", true, false), 0},     // unmasked: zero key
    };
    for (const Case& c : cases) {
        f.reset();
        EXPECT_EQ(c.rc, f.decode(c.frame.data(), static_cast<int>(c.frame.size())))
            << c.frame.size();
    }
    EXPECT_FALSE(f.masked());
    EXPECT_STREQ("plain", f.payload());
    f.setBufferSize(70000);
    const std::string big = clientFrame(2, std::string(70000, 'b'));
    EXPECT_EQ(0, f.decode(big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(70000u, f.payloadLength());
}

TEST(WebSocketAnalyzer, FramesAndUpgradeRequests) {
    CWebSocketAnalyzer a;
    EXPECT_EQ(&a, a.newInstance());
    const std::string upgrade = "GET /ws HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case {
        std::string data;
        bool found;
        unsigned header;
        unsigned body;
    } cases[] = {
        {upgrade + "\x81\x85", true, static_cast<unsigned>(upgrade.size()), 0},
        {"GET /ws HTTP/1.1\r\nHost", false, 0, 0},
        {std::string("\x81\x85\x01\x02\x03\x04", 6), true, 6, 5},
        {std::string("\x81\x05", 2), true, 2, 5},
        {std::string("\x81\x7e\x01", 3), false, 0, 0},      // 16-bit length incomplete
        {std::string("\x81\xfe\x01\x00", 4), false, 0, 0},  // key missing
        {std::string("\x81\xfe\x01\x00\x01\x02\x03\x04", 8), true, 8, 256},
        {"GET", true, 2, 69},  // short: read as a frame start
    };
    for (const Case& c : cases) {
        unsigned skip = 9, header = 0, body = 0;
        EXPECT_EQ(c.found, a.findHeader(c.data.data(), static_cast<unsigned>(c.data.size()), skip,
                                        header, body))
            << c.data;
        EXPECT_EQ(0u, skip);
        if (c.found) {
            EXPECT_EQ(c.header, header) << c.data;
            EXPECT_EQ(c.body, body) << c.data;
        }
    }
}
