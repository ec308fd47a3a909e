// Golden byte tables of the search-channel and upgrade records.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkCodec.h"
#include "camclient/QELSdkTypes.h"
#include "testing/Bytes.h"

using namespace QELSDK;

namespace {

// A run of bytes at an offset, written as hex.
struct ByteRun {
    int offset;
    std::string hex;
};

using orlextest::fromHex;
using orlextest::toHex;

std::string textHex(const char* t) {
    return toHex(reinterpret_cast<const uint8_t*>(t), strlen(t));
}

// The bytes of a record are exactly the runs, zero everywhere else.
void expectGolden(const void* data, size_t size, const std::vector<ByteRun>& runs) {
    std::vector<uint8_t> want(size, 0);
    for (const ByteRun& r : runs) {
        auto b = fromHex(r.hex);
        ASSERT_LE(r.offset + b.size(), size);
        std::memcpy(want.data() + r.offset, b.data(), b.size());
    }
    const auto* got = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(got[i], want[i]) << "byte " << i << ": got " << toHex(got, size).substr(i * 2, 32)
                                   << " want " << toHex(want.data(), size).substr(i * 2, 32);
    }
}

TEST(Codec, SearchRequests) {
    NETMSGPACKET v2 = makeSearchRequest(2);
    expectGolden(&v2, 544, {{0, "afe00120"}, {293, "a1"}});
    NETMSGPACKET v3 = makeSearchRequest(3);
    expectGolden(&v3, 544, {{0, "afe00120"}, {8, "172a"}, {293, "a1"}});
}

TEST(Codec, PacketRecognition) {
    NETMSGPACKET p = makeSearchRequest(2);
    EXPECT_TRUE(isPacket(&p, 544));
    EXPECT_FALSE(isPacket(&p, 543));
    EXPECT_FALSE(isPacket(&p, 1024));
    EXPECT_FALSE(isPacket(nullptr, 544));
    p.raw[0] = 0xAE;
    EXPECT_FALSE(isPacket(&p, 544));
}

// A reply as a device sends it: ids, payload fields, tail.
NETMSGPACKET sampleReply() {
    NETMSGPACKET p;
    std::memset(&p, 0, sizeof p);
    p.head.magic = kPacketMagic;
    p.head.type = kTypeSearchRep;
    p.head.id0 = 0x1234;
    p.head.id1 = 0xBEEF;
    for (int i = 0; i < kPayloadSize; ++i) {
        p.head.payload[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    std::memset(p.head.tail, 0x5A, sizeof p.head.tail);
    return p;
}

TEST(Codec, SearchRecordFromReply) {
    NETMSGPACKET p = sampleReply();
    QELDEVSEARCHINFOREQ r;
    std::memset(&r, 0xFF, sizeof r);
    packetToSearchRecord(p, r);
    const auto* raw = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(toHex(raw, 4), "3412efbe");
    EXPECT_EQ(std::memcmp(raw + 4, p.raw + 12, 488), 0);
}

// Product part and network part of a text reply.
std::vector<uint8_t> textReply(int generation, const char* tag, uint8_t lastOctet, uint16_t port) {
    std::vector<uint8_t> d(generation == 1 ? 160 : 204, 0);
    std::memcpy(d.data(), tag, 20);
    uint8_t* prod = d.data() + 20;
    prod[0] = 0x01, prod[1] = 0x02, prod[2] = 0x03, prod[3] = 0x04;
    const char name[] = "camera-name-that-is-longer-than-twenty-bytes";
    std::memcpy(prod + 4, name, sizeof name);
    prod[84] = 0x11, prod[86] = 0x22, prod[88] = 0x33, prod[89] = 0x44;
    const uint8_t mac[6] = {0x0a, 0xbc, 0x12, 0xef, 0x00, 0x9f};
    std::memcpy(prod + 90, mac, 6);
    uint8_t* net = d.data() + (generation == 1 ? 120 : 164);
    const uint8_t addrs[] = {10, 0, 0, lastOctet, 255, 255, 255, 0, 10, 0,
                             0,  1, 8, 8,         8,   8,   1,   1, 1,  1};
    std::memcpy(net + 4, addrs, sizeof addrs);
    ORLEX::Bytes::storeLE16(net + 24, port);
    net[26] = 0x66, net[28] = 0x77, net[32] = 0x88, net[36] = 0x99, net[39] = 0x01;
    return d;
}

TEST(Codec, TextRepliesOfBothGenerations) {
    struct Case {
        const char* name;
        int generation;
        const char* tag;
        int expected;
    } cases[] = {
        {"v1", 1, "MERIDOVANT.SEARCH.V1", 1},
        {"v1 other case", 1, "meridovant.search.v1", 1},
        {"v2", 2, "MERIDOVANT.SEARCH.V2", 2},
        {"v1 tag on v2 length", 2, "MERIDOVANT.SEARCH.V1", 0},
        {"foreign tag", 1, "SOMEONE.ELSE.SEARCH1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = textReply(c.generation, c.tag, 77, 9008);
        qel_PRODUCTINFO product;
        qel_INETCONFIG net;
        ASSERT_EQ(decodeTextReply(d.data(), static_cast<int>(d.size()), product, net), c.expected);
        if (c.expected == 0) {
            continue;
        }
        std::vector<ByteRun> prod = {{0, "c8000000"},
                                     {4, "0102030411002200"},
                                     {12, "3344"},
                                     {168, textHex("0A:BC:12:EF:00:9F")}};
        // The second generation carries 20 name bytes only.
        std::string name = c.generation == 1 ? "camera-name-that-is-longer-than-twenty-bytes"
                                             : "camera-name-that-is-";
        prod.push_back({24, textHex(name.c_str())});
        expectGolden(&product, sizeof product, prod);
        expectGolden(&net, sizeof net,
                     {{0, textHex("10.0.0.77")},
                      {64, textHex("255.255.255.0")},
                      {128, textHex("10.0.0.1")},
                      {192, textHex("8.8.8.8")},
                      {256, textHex("1.1.1.1")},
                      {320,
                       "3023"
                       "6600"
                       "7700"},
                      {328,
                       "88000000"
                       "99000001"}});
        uint32_t addr;
        uint16_t port;
        ASSERT_EQ(textReplyKey(d.data(), static_cast<int>(d.size()), &addr, &port), c.expected);
        EXPECT_EQ(addrText(addr), "10.0.0.77");
        EXPECT_EQ(port, 9008);
    }
}

TEST(Codec, TextReplyOfOtherLengthIsNone) {
    auto d = textReply(1, "MERIDOVANT.SEARCH.V1", 5, 1);
    qel_PRODUCTINFO product;
    qel_INETCONFIG net;
    EXPECT_EQ(decodeTextReply(d.data(), 159, product, net), 0);
    EXPECT_EQ(decodeTextReply(d.data(), 0, product, net), 0);
    EXPECT_EQ(decodeTextReply(nullptr, 160, product, net), 0);
}

// Caller's 488-byte payload with every byte set, and a device number with a '-'.
std::vector<uint8_t> callerPayload() {
    std::vector<uint8_t> in(488);
    for (int i = 0; i < 488; ++i) {
        in[i] = static_cast<uint8_t>(0x80 | (i % 0x7f));
    }
    const char mac[] = "aB-12-cD-34-eF-56";
    std::memcpy(in.data() + 56, mac, sizeof mac);
    char devNo[64] = "QEL-X1-000000000000zz";
    std::memcpy(in.data() + 132, devNo, 64);
    return in;
}

std::string hexOf(const std::vector<uint8_t>& v, int off, int n) {
    return toHex(v.data() + off, n);
}

TEST(Codec, ConfigRequests) {
    const uint16_t id[2] = {0x0102, 0x0304};
    auto in = callerPayload();
    std::vector<uint8_t> key(76);
    for (int i = 0; i < 76; ++i) {
        key[i] = static_cast<uint8_t>('A' + i % 26);
    }
    std::vector<uint8_t> out488(488), out76(76);
    const std::string head = "afe0";
    const std::string ids = "02010403";

    // 1025: write fields without the MAC, MAC digits after the last '-'.
    std::vector<ByteRun> w1025 = {{0, head + "0520" + ids}};
    const int fields[][2] = {{112, 20}, {196, 26}, {222, 24}, {246, 32}, {278, 1},
                             {282, 1},  {284, 4},  {288, 32}, {352, 32}, {384, 4},
                             {388, 4},  {396, 16}, {412, 32}, {456, 32}};
    for (auto& f : fields) {
        w1025.push_back({12 + f[0], hexOf(in, f[0], f[1])});
    }
    char devNo[64] = {};
    std::memcpy(devNo, "QEL-X1-aB12cD34eF56zz", 21);
    w1025.push_back({12 + 132, toHex(reinterpret_cast<uint8_t*>(devNo), 64)});

    struct Case {
        const char* name;
        int cmd;
        const void* in;
        int inLen;
        void* out;
        int outLen;
        int rc;
        uint16_t reply;
        std::vector<ByteRun> golden;
    } cases[] = {
        {"1024 read", 1024, nullptr, 0, out488.data(), 488, 0, 0x2002, {{0, head + "0120" + ids}}},
        {"1025 write", 1025, in.data(), 488, nullptr, 0, 0, 0x2006, w1025},
        {"1027 net",
         1027,
         in.data(),
         488,
         nullptr,
         0,
         0,
         0x0C02,
         {{0, head + "010c" + ids}, {12, hexOf(in, 0, 4)}, {20, hexOf(in, 8, 104)}}},
        {"4097 reboot",
         4097,
         in.data(),
         488,
         nullptr,
         0,
         0,
         0x0E04,
         {{0, head + "030e" + ids}, {12, hexOf(in, 0, 4)}, {20, hexOf(in, 8, 104)}}},
        {"1280 key read",
         1280,
         nullptr,
         0,
         out76.data(),
         76,
         0,
         0x0C0C,
         {{0, head + "0b0c" + ids}}},
        {"1281 key write",
         1281,
         key.data(),
         76,
         nullptr,
         0,
         0,
         0x0C0A,
         {{0, head + "090c" + ids}, {12, hexOf(key, 0, 76)}}},
        {"unknown cmd", 1026, in.data(), 488, out488.data(), 488, -1002, 0, {}},
        {"1024 no out", 1024, nullptr, 0, nullptr, 488, -1003, 0, {}},
        {"1024 short out", 1024, nullptr, 0, out488.data(), 487, -1003, 0, {}},
        {"1025 no in", 1025, nullptr, 488, nullptr, 0, -1003, 0, {}},
        {"1027 short in", 1027, in.data(), 100, nullptr, 0, -1003, 0, {}},
        {"1280 out 75", 1280, nullptr, 0, out76.data(), 75, -1003, 0, {}},
        {"1281 in 488", 1281, in.data(), 488, nullptr, 0, -1003, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NETMSGPACKET req;
        uint16_t reply = 0;
        ASSERT_EQ(makeConfigRequest(id, c.cmd, c.in, c.inLen, c.out, c.outLen, req, &reply), c.rc);
        if (c.rc != 0) {
            continue;
        }
        EXPECT_EQ(reply, c.reply);
        expectGolden(&req, 544, c.golden);
    }
    NETMSGPACKET req;
    EXPECT_EQ(makeConfigRequest(nullptr, 1024, nullptr, 0, out488.data(), 488, req, nullptr),
              -1003);
}

TEST(Codec, MacSplicingNeedsRoom) {
    const uint16_t id[2] = {1, 2};
    struct Case {
        const char* name;
        std::string devNo;  // up to 64 bytes, NUL padded
        int rc;
        std::string after;  // expected device number text
    } cases[] = {
        {"digits replace and keep the rest", "AB-CD-0123456789abXYZ", 0, "AB-CD-aB12cD34eF56XYZ"},
        {"dash at end of 52 bytes", std::string(51, 'x') + "-", 0,
         std::string(51, 'x') + "-aB12cD34eF56"},
        {"no dash", "ABCDEF", -1003, ""},
        {"dash too close to the end", std::string(52, 'x') + "-", -1003, ""},
        {"full field without NUL", std::string(63, 'x') + "-", -1003, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = callerPayload();
        std::memset(in.data() + 132, 0, 64);
        std::memcpy(in.data() + 132, c.devNo.data(), std::min<size_t>(64, c.devNo.size()));
        NETMSGPACKET req;
        ASSERT_EQ(makeConfigRequest(id, 1025, in.data(), 488, nullptr, 0, req, nullptr), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(fieldText(reinterpret_cast<char*>(req.raw + 144), 64), c.after);
        }
    }
}

TEST(Codec, ConfigReplyCopiesOnlyReadFields) {
    NETMSGPACKET reply = sampleReply();
    std::vector<uint8_t> out(488, 0xEE);
    copyConfigReply(1024, reply, out.data(), 488);
    std::vector<bool> copied(488, false);
    const int fields[][2] = {{56, 24}, {112, 20}, {132, 64}, {196, 26}, {222, 24}, {246, 32},
                             {278, 1}, {282, 1},  {284, 4},  {288, 32}, {352, 32}, {384, 4},
                             {388, 4}, {396, 16}, {412, 32}, {456, 32}};
    for (auto& f : fields) {
        for (int i = 0; i < f[1]; ++i) {
            copied[f[0] + i] = true;
        }
    }
    for (int i = 0; i < 488; ++i) {
        ASSERT_EQ(out[i], copied[i] ? reply.head.payload[i] : 0xEE) << "byte " << i;
    }

    std::vector<uint8_t> key(76, 0);
    copyConfigReply(1280, reply, key.data(), 76);
    EXPECT_EQ(std::memcmp(key.data(), reply.head.payload, 76), 0);
    std::vector<uint8_t> untouched(76, 0);
    copyConfigReply(1281, reply, untouched.data(), 75);
    EXPECT_EQ(untouched, std::vector<uint8_t>(76, 0));
    copyConfigReply(1281, reply, nullptr, 76);  // no out: nothing copied, no crash
}

TEST(Codec, UpgradePackets) {
    qel_IPCAMIFNO target;
    std::memset(&target, 0, sizeof target);
    target.port = 9100;
    std::memcpy(target.user, "admin", 5);
    std::memcpy(target.password, "0123456789abcdef", 16);  // fills the field, no NUL
    NETMSGPACKET login = makeUpgradeLogin(target);
    expectGolden(&login, 544,
                 {{0, "afe007ff"}, {12, textHex("admin")}, {28, textHex("0123456789abcdef")}});

    qel_UPGRADEFILEINFO info = makeFileInfo("C:\\fw\\dir/cam_v2.bin", 0x01020304);
    expectGolden(&info, sizeof info,
                 {{0,
                   "04000000"
                   "04030201"},
                  {8, textHex("appcam_v2.bin")}});

    NETMSGPACKET reply = sampleReply();
    reply.head.type = kTypeUpgradeLoginRep;
    reply.head.flag = 0x7777;
    NETMSGPACKET file = makeFileInfoPacket(reply, info);
    EXPECT_EQ(file.head.type, kTypeUpgradeFileReq);
    EXPECT_EQ(file.head.id0, reply.head.id0);
    EXPECT_EQ(file.head.flag, 0x7777);
    EXPECT_EQ(std::memcmp(file.head.payload, &info, 136), 0);
    EXPECT_EQ(std::memcmp(file.raw + 148, reply.raw + 148, 544 - 148), 0);
}

TEST(Codec, FirmwareNames) {
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {{"fw.bin", "fw.bin"},
                 {"/tmp/x/fw.bin", "fw.bin"},
                 {"C:\\fw\\fw.bin", "fw.bin"},
                 {"mixed\\a/b\\c.bin", "c.bin"},
                 {"dir/", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(firmwareBaseName(c.path), c.base) << c.path;
    }

    // 125 characters and more fill the 128 bytes without a terminator.
    std::string longName(130, 'n');
    qel_UPGRADEFILEINFO info = makeFileInfo("/x/" + longName, 1);
    EXPECT_EQ(std::string(info.name, 128), "app" + longName.substr(0, 125));
    info = makeFileInfo(std::string(124, 'm'), 1);
    EXPECT_EQ(std::string(info.name), "app" + std::string(124, 'm'));
}

TEST(Codec, TextCopyAlwaysTerminates) {
    char dst[8];
    copyText(dst, sizeof dst, "0123456789", 10);
    EXPECT_STREQ(dst, "0123456");
    copyText(dst, sizeof dst, "ab", 2);
    EXPECT_STREQ(dst, "ab");
    char field[4] = {'a', 'b', 'c', 'd'};  // no NUL inside
    EXPECT_EQ(fieldText(field, 4), "abcd");
}

}  // namespace
