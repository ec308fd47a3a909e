#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "PcapBuilder.h"
#include "RpcTestUtil.h"
#include "bedrock/ByteOrder.h"
#include "bedrock/CPcapReader.h"
#include "testing/Files.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

using ORLEX::CIPPacket;
using ORLEX::CPcapReader;

namespace {

using Bytes = std::string;
using pcaptest::fileHeader;
using pcaptest::put32;
using pcaptest::record;

void putBE16(Bytes& b, uint16_t v) {
    char field[2];
    ORLEX::Bytes::storeBE16(field, v);
    b.append(field, sizeof field);
}

Bytes ethernet(uint16_t etherType = 0x0800) {
    Bytes b(12, '\x02');
    putBE16(b, etherType);
    return b;
}

// IPv4 header with `optionWords` words of options (zeros) and the given
// total length field.
Bytes ipv4(uint8_t proto, uint16_t totalLength, unsigned optionWords = 0) {
    Bytes b;
    b.push_back(static_cast<char>(0x40 | (5 + optionWords)));
    b.push_back(0);
    putBE16(b, totalLength);
    putBE16(b, 0x1234);
    putBE16(b, 0x4000);
    b.push_back(64);
    b.push_back(static_cast<char>(proto));
    putBE16(b, 0xabcd);
    b += std::string("\xc0\xa8\x01\x02", 4);
    b += std::string("\xc0\xa8\x01\x03", 4);
    b += Bytes(optionWords * 4, '\0');
    return b;
}

Bytes udp(uint16_t sport, uint16_t dport, const Bytes& payload) {
    Bytes b;
    putBE16(b, sport);
    putBE16(b, dport);
    putBE16(b, static_cast<uint16_t>(8 + payload.size()));
    putBE16(b, 0);
    return b + payload;
}

Bytes tcp(uint16_t sport, uint16_t dport, unsigned dataOffsetWords, const Bytes& payload) {
    Bytes b;
    putBE16(b, sport);
    putBE16(b, dport);
    b += std::string("\x00\x00\x00\x01\x00\x00\x00\x02", 8);
    b.push_back(static_cast<char>(dataOffsetWords << 4));
    b.push_back(0x18);
    putBE16(b, 512);
    putBE16(b, 0);
    putBE16(b, 0);
    b += Bytes(dataOffsetWords > 5 ? (dataOffsetWords - 5) * 4 : 0, '\x01');
    return b + payload;
}

std::string payloadOf(const CIPPacket& p) {
    int len = -1;
    const unsigned char* d = p.getData(len);
    return d == nullptr ? std::string("<null>")
                        : std::string(reinterpret_cast<const char*>(d), len);
}

class PcapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    std::string write(const std::string& name, const Bytes& bytes) {
        std::string path = dir.file(name);
        orlextest::writeFile(path, bytes);
        return path;
    }

    // Runs text2pcap over a one-packet hex dump of `hex` with `options`;
    // the result is a classic pcap file.
    std::string text2pcap(const std::string& name, const std::string& hex,
                          const std::string& options) {
        std::string in = dir.file(name + ".txt");
        orlextest::writeFile(in, "0000 " + hex + "\n");
        std::string out = dir.file(name);
        std::vector<std::string> argv = {"text2pcap", "-q"};
        std::istringstream words(options);
        for (std::string w; words >> w;) {
            argv.push_back(w);
        }
        argv.push_back(in);
        argv.push_back(out);
        orlextest::RunResult r = orlextest::run(argv);
        EXPECT_EQ(0, r.status) << "text2pcap " << options << ": " << r.output;
        return out;
    }

    orlextest::TempDir dir;
    CPcapReader reader;
    CIPPacket packet;
};

const char* kHelloHex = "68 65 6c 6c 6f 20 77 6f 72 6c 64 21";  // "hello world!"

TEST_F(PcapTest, Text2pcapUdpOverEthernet) {
    std::string path =
        text2pcap("udp.pcap", kHelloHex, "-F pcap -4 10.0.0.1,10.0.0.2 -u 1234,5678");
    ASSERT_EQ(0, reader.open(path.c_str()));
    ASSERT_EQ(0, reader.readIPPacket(packet));
    EXPECT_EQ(17, packet.getProtocolType());
    EXPECT_EQ(40, packet.getIPHeader().tlen);
    // Ethernet pads the frame to 60 bytes: the record holds 46 IP bytes,
    // but the payload ends where the total length says.
    EXPECT_EQ(46u, packet.getIPDataSize());
    EXPECT_EQ(0x0A000001u, packet.getSrcIP());
    EXPECT_EQ(0x0A000002u, packet.getDstIP());
    ORLEX::udp_header_t u{};
    ASSERT_EQ(0, packet.readUdpHeader(u));
    EXPECT_EQ(1234, u.sport);
    EXPECT_EQ(5678, u.dport);
    EXPECT_EQ(20, u.len);
    ORLEX::tcp_header_t t{};
    EXPECT_EQ(-1, packet.readTcpHeader(t));
    EXPECT_EQ("hello world!", payloadOf(packet));
    EXPECT_EQ(-1, reader.readIPPacket(packet));  // end of file
}

TEST_F(PcapTest, Text2pcapTcpOverEthernet) {
    std::string path = text2pcap("tcp.pcap", kHelloHex, "-F pcap -4 10.0.0.1,10.0.0.2 -T 80,4321");
    ASSERT_EQ(0, reader.open(path.c_str()));
    ASSERT_EQ(0, reader.readIPPacket(packet));
    EXPECT_EQ(6, packet.getProtocolType());
    ORLEX::tcp_header_t t{};
    ASSERT_EQ(0, packet.readTcpHeader(t));
    EXPECT_EQ(80, t.sport);
    EXPECT_EQ(4321, t.dport);
    EXPECT_EQ(20, t.hlen);
    ORLEX::udp_header_t u{};
    EXPECT_EQ(-1, packet.readUdpHeader(u));
    EXPECT_EQ("hello world!", payloadOf(packet));
}

TEST_F(PcapTest, Text2pcapRawIPLinkType) {
    Bytes ip = ipv4(17, 20 + 8 + 3) + udp(7, 9, "abc");
    std::string hex;
    char tmp[4];
    for (unsigned char c : ip) {
        std::snprintf(tmp, sizeof tmp, "%02x ", c);
        hex += tmp;
    }
    std::string path = text2pcap("raw.pcap", hex, "-F pcap -l 101");
    ASSERT_EQ(0, reader.open(path.c_str()));
    EXPECT_EQ(101u, reader.fileHeader().linktype);
    ASSERT_EQ(0, reader.readIPPacket(packet));
    EXPECT_EQ(31u, packet.getIPDataSize());
    EXPECT_EQ(0xC0A80102u, packet.getSrcIP());
    EXPECT_EQ("abc", payloadOf(packet));
}

TEST_F(PcapTest, RefusedFiles) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"swapped magic", fileHeader(1, 0xD4C3B2A1)},
        {"nanosecond magic", fileHeader(1, 0xA1B23C4D)},
        {"short header", fileHeader(1).substr(0, 10)},
        {"empty file", Bytes()},
        {"linux cooked link type", fileHeader(113)},
        {"null link type", fileHeader(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write("refused.pcap", c.bytes + record(ipv4(17, 28) + udp(1, 2, "")));
        EXPECT_EQ(-1, reader.open(path.c_str()));
        EXPECT_FALSE(reader.is_open());
        EXPECT_EQ(-1, reader.readIPPacket(packet));
    }
    EXPECT_EQ(-1, reader.open((dir.file("missing.pcap")).c_str()));
    EXPECT_EQ(-1, reader.open(nullptr));

    std::string nsec = text2pcap("nsec.pcap", kHelloHex, "-F nsecpcap -4 10.0.0.1,10.0.0.2 -u 1,2");
    EXPECT_EQ(-1, reader.open(nsec.c_str()));
    std::string sll = text2pcap("sll.pcap", kHelloHex, "-F pcap -l 113");
    EXPECT_EQ(-1, reader.open(sll.c_str()));
}

TEST_F(PcapTest, HeaderViewsHonourLengths) {
    struct Case {
        const char* name;
        Bytes ip;
        int proto;
        int result;           // readUdpHeader / readTcpHeader
        std::string payload;  // getData
    } cases[] = {
        {"udp", ipv4(17, 20 + 8 + 5) + udp(1, 2, "hello"), 17, 0, "hello"},
        {"udp with ip options", ipv4(17, 24 + 8 + 2, 1) + udp(1, 2, "hi"), 17, 0, "hi"},
        {"tcp data offset 8", ipv4(6, 20 + 32 + 4) + tcp(1, 2, 8, "data"), 6, 0, "data"},
        {"tcp with ip options", ipv4(6, 28 + 20 + 1, 2) + tcp(1, 2, 5, "x"), 6, 0, "x"},
        {"total length beyond record", ipv4(17, 1500) + udp(1, 2, "cut"), 17, 0, "cut"},
        {"total length below headers", ipv4(17, 10) + udp(1, 2, "zzz"), 17, 0, ""},
        {"udp header cut", ipv4(17, 28) + Bytes(4, 'u'), 17, -1, "<null>"},
        {"tcp header cut", ipv4(6, 40) + Bytes(10, 't'), 6, -1, "<null>"},
        {"tcp data offset beyond record", ipv4(6, 60) + tcp(1, 2, 15, "").substr(0, 24), 6, -1,
         "<null>"},
        {"tcp data offset below 5", ipv4(6, 44) + tcp(1, 2, 2, "abcd"), 6, -1, "<null>"},
        {"icmp", ipv4(1, 28) + Bytes(8, 'i'), 1, -1, "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path =
            write("views.pcap", fileHeader(1) + record(ethernet() + c.ip, 1700000000, 250));
        ASSERT_EQ(0, reader.open(path.c_str()));
        ASSERT_EQ(0, reader.readIPPacket(packet));
        EXPECT_EQ(c.proto, packet.getProtocolType());
        EXPECT_EQ(c.ip.size(), packet.getIPDataSize());
        EXPECT_EQ(1700000000, packet.getTimestamp().tv_sec);
        EXPECT_EQ(250, packet.getTimestamp().tv_usec);
        ORLEX::udp_header_t u{};
        ORLEX::tcp_header_t t{};
        int r = c.proto == 17 ? packet.readUdpHeader(u) : packet.readTcpHeader(t);
        EXPECT_EQ(c.result, r);
        EXPECT_EQ(c.payload, payloadOf(packet));
        if (std::string(c.name) == "tcp data offset 8") {
            EXPECT_EQ(32, t.hlen);  // the payload starts 52 bytes after the IP start
        }
        reader.close();
    }
}

TEST_F(PcapTest, RefusedRecords) {
    struct Case {
        const char* name;
        uint32_t linkType;
        Bytes record;
        bool nextReadable;  // the following record is still read
    } cases[] = {
        {"19 captured bytes", 101, record(ipv4(17, 19).substr(0, 19)), false},
        {"ethernet plus 19 bytes", 1, record(ethernet() + ipv4(17, 20).substr(0, 19)), true},
        {"arp frame", 1, record(ethernet(0x0806) + Bytes(28, 'a')), true},
        {"ipv6 frame", 1, record(ethernet(0x86dd) + Bytes(48, '\x60')), true},
        {"ipv6 raw", 101, record(Bytes(1, '\x60') + Bytes(47, '\0')), true},
        {"header length 4 words", 101,
         record(Bytes(1, '\x44') + ipv4(17, 28).substr(1) + Bytes(8, 'u')), true},
        {"header length beyond record", 101,
         record(Bytes(1, '\x4f') + ipv4(17, 28).substr(1) + Bytes(8, 'u')), true},
    };
    Bytes next = record(ipv4(17, 31) + udp(5, 6, "end"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes nextRec =
            c.linkType == 1 ? record(ethernet() + ipv4(17, 31) + udp(5, 6, "end")) : next;
        std::string path = write("records.pcap", fileHeader(c.linkType) + c.record + nextRec);
        ASSERT_EQ(0, reader.open(path.c_str()));
        EXPECT_EQ(-1, reader.readIPPacket(packet));
        EXPECT_EQ(0u, packet.getIPDataSize());
        EXPECT_EQ("<null>", payloadOf(packet));
        if (c.nextReadable) {
            ASSERT_EQ(0, reader.readIPPacket(packet));
            EXPECT_EQ("end", payloadOf(packet));
        }
        reader.close();
    }
}

TEST_F(PcapTest, TruncatedAndOversizedRecords) {
    Bytes good = record(ipv4(17, 31) + udp(5, 6, "one"));
    Bytes full = fileHeader(101) + good + good;
    // Every cut inside the second record ends the reading with -1.
    for (size_t cut = 24 + good.size() + 1; cut < full.size(); ++cut) {
        std::string path = write("cut.pcap", full.substr(0, cut));
        ASSERT_EQ(0, reader.open(path.c_str()));
        ASSERT_EQ(0, reader.readIPPacket(packet));
        EXPECT_EQ(-1, reader.readIPPacket(packet)) << cut;
        EXPECT_EQ(-1, reader.readIPPacket(packet)) << cut;
        reader.close();
    }

    Bytes huge;
    put32(huge, 0);
    put32(huge, 0);
    put32(huge, 0x100001);  // just above 1 MiB
    put32(huge, 0x100001);
    std::string path = write("huge.pcap", fileHeader(101) + huge + Bytes(64, '\0'));
    ASSERT_EQ(0, reader.open(path.c_str()));
    EXPECT_EQ(-1, reader.readIPPacket(packet));

    Bytes giant;
    put32(giant, 0);
    put32(giant, 0);
    put32(giant, 0xffffffffu);
    put32(giant, 0xffffffffu);
    path = write("giant.pcap", fileHeader(1) + giant);
    ASSERT_EQ(0, reader.open(path.c_str()));
    EXPECT_EQ(-1, reader.readIPPacket(packet));
}

TEST_F(PcapTest, BufferGrowsForLargeRecords) {
    Bytes big(3000, 'B');
    Bytes small("tiny");
    std::string path = write(
        "grow.pcap", fileHeader(101) +
                         record(ipv4(17, static_cast<uint16_t>(28 + big.size())) + udp(1, 2, big)) +
                         record(ipv4(17, 32) + udp(1, 2, small)));
    ASSERT_EQ(0, reader.open(path.c_str()));
    ASSERT_EQ(0, reader.readIPPacket(packet));
    EXPECT_EQ(big, payloadOf(packet));
    ASSERT_EQ(0, reader.readIPPacket(packet));
    EXPECT_EQ(small, payloadOf(packet));
    EXPECT_EQ(32u, packet.getIPDataSize());
    packet.reset();
    EXPECT_EQ(0, packet.getProtocolType());
    EXPECT_EQ(0u, packet.getIPDataSize());
}

}  // namespace
