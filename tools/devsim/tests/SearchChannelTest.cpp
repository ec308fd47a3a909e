// The simulator's search channel on loopback: raw requests from a test client, replies
// checked byte by byte against the wire layout (offsets written out here on purpose, not
// taken from the simulator's headers).

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tools/devsim/SearchPacket.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/UdpPeer.h"
#include "testing/Bytes.h"

namespace {

using devsim_test::UdpPeer;

// Bounds-checked: a short packet fails the test instead of reading past it.
uint16_t u16(const std::string& s, size_t off) {
    return orlextest::le16(s, off);
}
uint32_t u32(const std::string& s, size_t off) {
    return orlextest::le32(s, off);
}
std::string text(const std::string& s, size_t off, size_t n) {
    std::string t = s.substr(off, n);
    return t.substr(0, t.find('\0'));
}

std::string request(uint16_t type, uint16_t id0, uint16_t id1, const std::string& payload = "") {
    const devsim::Packet packet = devsim::makePacket(type, id0, id1);
    std::string p(packet.begin(), packet.end());
    if (type == 0x2001 && id0 == 0 && id1 == 0) {
        p[293] = static_cast<char>(0xA1);
    }
    p.replace(12, payload.size(), payload);
    return p;
}

class SearchChannelTest : public ::testing::Test {
protected:
    void startSim(int count, std::vector<std::string> faults = {}, int rebootMs = 3000,
                  const std::string& controlFile = "") {
        devsim::SimOptions o;
        o.count = count;
        o.bindIp = "127.0.0.1";
        o.portBase = 0;
        o.mcastPort = 0;  // no group joins in the root namespace
        o.mcast2Port = 0;
        o.probePort = devsim_test::freeUdpPort();
        o.bcastPort = devsim_test::freeUdpPort();
        o.probeReplyPort = m_client.port();
        o.bcastReplyPort = m_client.port();
        o.replyTo = "unicast";
        o.replySpacingUs = 100;
        o.rebootMs = rebootMs;
        o.faults = std::move(faults);
        o.upgradeDir = ::testing::TempDir();
        o.controlFile = controlFile;
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_options = o;
    }

    std::vector<std::string> exchange(const std::string& req, size_t expect, int ms = 1500) {
        EXPECT_TRUE(m_client.sendTo("127.0.0.1", m_options.bcastPort, req.data(), req.size()));
        auto got = m_client.collectUntil(expect, ms);
        // Give stray extra replies a moment to show up.
        auto more = m_client.collect(100);
        got.insert(got.end(), more.begin(), more.end());
        return got;
    }

    UdpPeer m_client{"127.0.0.1", 0};
    devsim::SimOptions m_options;
    std::unique_ptr<devsim::Simulator> m_sim;
};

TEST_F(SearchChannelTest, SearchReplyCarriesThePayloadLayout) {
    startSim(3);
    auto replies = exchange(request(0x2001, 0, 0), 3);
    ASSERT_EQ(replies.size(), 3u);
    for (size_t i = 0; i < replies.size(); ++i) {
        const std::string& r = replies[i];
        ASSERT_EQ(r.size(), 544u);
        EXPECT_EQ(u16(r, 0), 0xE0AF);
        EXPECT_EQ(u16(r, 2), 0x2002);
        int idx = u16(r, 4) - 0x1000;
        ASSERT_GE(idx, 0);
        ASSERT_LT(idx, 3);
        EXPECT_EQ(u16(r, 6), 0x2000 + idx);
        const size_t p = 12;
        auto& dev = m_sim->device(static_cast<size_t>(idx));
        EXPECT_EQ(u32(r, p + 0), dev.port);  // the service port really listens
        EXPECT_EQ(text(r, p + 8, 16), "127.0.0.1");
        EXPECT_EQ(text(r, p + 40, 16), "255.255.255.0");
        char mac[32];
        std::snprintf(mac, sizeof mac, "02-00-00-00-00-%02X", idx);
        EXPECT_EQ(text(r, p + 56, 24), mac);
        EXPECT_EQ(text(r, p + 112, 20), "QC-100");
        std::string devno = text(r, p + 132, 64);
        std::string digits;
        for (char ch : std::string(mac)) {
            if (ch != '-') {
                digits += ch;
            }
        }
        EXPECT_EQ(devno.substr(devno.rfind('-') + 1), digits);
        EXPECT_EQ(text(r, p + 222, 24), "devsim-00" + std::to_string(idx));
        EXPECT_EQ(text(r, p + 320, 32), "V1.0.0 build 260101");
        EXPECT_EQ(text(r, p + 412, 32), "devsim-uuid-00000" + std::to_string(idx));
        EXPECT_EQ(text(r, p + 456, 32), "CMEI0000000" + std::to_string(idx));
        EXPECT_EQ(static_cast<uint8_t>(r[p + 278]), 0x5A);  // opaque bytes are filled
        EXPECT_EQ(std::string(r.data() + 500, 44), std::string(44, '\0'));
    }
}

TEST_F(SearchChannelTest, NonPacketsAndUnaddressedRequestsGetNoReply) {
    startSim(2);
    struct Case {
        const char* name;
        std::string datagram;
    } cases[] = {
        {"short", request(0x2001, 0, 0).substr(0, 543)},
        {"long", request(0x2001, 0, 0) + std::string(1, '\0')},
        {"bad magic", std::string("\xAE\xE0", 2) + request(0x2001, 0, 0).substr(2)},
        {"other device", request(0x2001, 0x1000, 0x2001)},
        {"unknown type", request(0x7777, 0x1000, 0x2000)},
        {"reply type", request(0x2002, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(exchange(c.datagram, 1, 300).empty()) << c.name;
    }
}

TEST_F(SearchChannelTest, CommandsChangeTheDeviceAndLaterRepliesShowIt) {
    startSim(2);
    auto read = exchange(request(0x2001, 0x1001, 0x2001), 1);
    ASSERT_EQ(read.size(), 1u);  // addressed read: only that device
    EXPECT_EQ(u16(read[0], 4), 0x1001);
    std::string payload = read[0].substr(12, 488);

    // Network change: port and address texts only.
    std::string net = payload;
    std::memset(&net[8], 0, 16);
    std::memcpy(&net[8], "10.1.2.3", 8);
    std::memset(&net[222], 0, 24);
    std::memcpy(&net[222], "not-carried", 11);
    auto r = exchange(request(0x0C01, 0x1001, 0x2001, net), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(u16(r[0], 2), 0x0C02);
    auto after = exchange(request(0x2001, 0, 0), 2);
    ASSERT_EQ(after.size(), 2u);
    for (auto& a : after) {
        if (u16(a, 4) != 0x1001) {
            continue;
        }
        EXPECT_EQ(text(a, 12 + 8, 16), "10.1.2.3");
        EXPECT_EQ(text(a, 12 + 222, 24), "devsim-001");
    }

    // Parameters write: the name and device number are taken, the MAC field is not.
    std::string params = payload;
    std::memset(&params[222], 0, 24);
    std::memcpy(&params[222], "renamed", 7);
    std::memset(&params[56], 0, 24);
    std::memcpy(&params[56], "AA-BB-CC-DD-EE-FF", 17);
    r = exchange(request(0x2005, 0x1001, 0x2001, params), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(u16(r[0], 2), 0x2006);
    EXPECT_EQ(text(r[0], 12 + 222, 24), "renamed");
    EXPECT_EQ(text(r[0], 12 + 56, 24), "02-00-00-00-00-01");

    // Key write, then read.
    std::string key(76, '\0');
    std::memcpy(&key[0], "new-key-text", 12);
    r = exchange(request(0x0C09, 0x1001, 0x2001, key), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(u16(r[0], 2), 0x0C0A);
    r = exchange(request(0x0C0B, 0x1001, 0x2001), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(u16(r[0], 2), 0x0C0C);
    EXPECT_EQ(r[0].substr(12, 76), key);
    // The other device keeps its own key.
    r = exchange(request(0x0C0B, 0x1000, 0x2000), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0], 12, 76), "KEY-000000");
}

TEST_F(SearchChannelTest, RebootAnswersThenStaysSilent) {
    startSim(1, {}, 600);
    auto read = exchange(request(0x2001, 0x1000, 0x2000), 1);
    ASSERT_EQ(read.size(), 1u);
    auto r = exchange(request(0x0E03, 0x1000, 0x2000, read[0].substr(12, 488)), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(u16(r[0], 2), 0x0E04);
    EXPECT_TRUE(exchange(request(0x2001, 0, 0), 1, 200).empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(exchange(request(0x2001, 0, 0), 1).size(), 1u);
}

TEST_F(SearchChannelTest, FaultModesShapeTheReplies) {
    struct Case {
        const char* fault;
        size_t datagrams;  // what arrives for one addressed read
        bool realLast;     // the true reply is the last one
    } cases[] = {
        {"dup", 2, true},        {"foreign", 2, true},    {"type0", 2, true},
        {"wrong-type", 2, true}, {"bad-length", 3, true}, {"bad-magic", 2, true},
        {"missing", 0, false},   {"late=300", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        m_sim.reset();
        startSim(1, {c.fault});
        auto start = std::chrono::steady_clock::now();
        auto got = exchange(request(0x2001, 0x1000, 0x2000), c.datagrams);
        ASSERT_EQ(got.size(), c.datagrams);
        if (c.realLast) {
            const std::string& last = got.back();
            EXPECT_EQ(last.size(), 544u);
            EXPECT_EQ(u16(last, 2), 0x2002);
            EXPECT_EQ(u16(last, 4), 0x1000);
        }
        if (std::string(c.fault) == "type0") {
            EXPECT_EQ(u16(got[0], 2), 0);
        }
        if (std::string(c.fault) == "foreign") {
            EXPECT_NE(u16(got[0], 4), 0x1000);
        }
        if (std::string(c.fault) == "late=300") {
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
        }
    }
}

TEST_F(SearchChannelTest, FaultsApplyPerDevice) {
    startSim(2, {"missing@1"});
    auto got = exchange(request(0x2001, 0, 0), 2, 500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(u16(got[0], 4), 0x1000);
}

TEST_F(SearchChannelTest, TextProbesGetBothGenerations) {
    startSim(2, {"dup@1"});
    std::string v1 = "MERIDOVANT.SEARCH.V1", v2 = "MERIDOVANT.SEARCH.V2";
    ASSERT_TRUE(m_client.sendTo("127.0.0.1", m_options.probePort, v1.data(), v1.size()));
    ASSERT_TRUE(m_client.sendTo("127.0.0.1", m_options.probePort, v2.data(), v2.size()));
    auto got = m_client.collectUntil(6, 1500);
    ASSERT_EQ(got.size(), 6u);  // device 1 answers each probe twice
    int v1Count = 0;
    for (const auto& r : got) {
        bool first = r.size() == 160;
        ASSERT_TRUE(first || r.size() == 204) << r.size();
        v1Count += first;
        EXPECT_EQ(r.substr(0, 20), first ? v1 : v2);
        size_t product = 20, net = first ? 120 : 164;
        int idx = u16(r, product) - 0x1000;
        ASSERT_TRUE(idx == 0 || idx == 1);
        EXPECT_EQ(text(r, product + 4, 80), "devsim-00" + std::to_string(idx));
        EXPECT_EQ(static_cast<uint8_t>(r[product + 95]), idx);  // last MAC byte
        in_addr a{};
        std::memcpy(&a, r.data() + net + 4, 4);  // network byte order
        EXPECT_STREQ(inet_ntoa(a), "127.0.0.1");
        EXPECT_EQ(u16(r, net + 24), m_sim->device(static_cast<size_t>(idx)).port);
    }
    EXPECT_EQ(v1Count, 3);
}

TEST_F(SearchChannelTest, ControlFileLinesReplaceFaults) {
    startSim(1, {});
    size_t executed = 0;
    std::string error;
    ASSERT_TRUE(m_sim->applyControl("fault missing\n", &executed, &error)) << error;
    EXPECT_TRUE(exchange(request(0x2001, 0, 0), 1, 300).empty());
    ASSERT_TRUE(m_sim->applyControl("# cleared\n", &executed, &error)) << error;
    EXPECT_EQ(exchange(request(0x2001, 0, 0), 1).size(), 1u);
    EXPECT_FALSE(m_sim->applyControl("fault no-such-fault\n", &executed, &error));
    EXPECT_FALSE(m_sim->applyControl("explode 1\n", &executed, &error));
}

TEST_F(SearchChannelTest, ControlFileIsFollowedWhileRunning) {
    std::string path = ::testing::TempDir() + "devsim-control-" + std::to_string(::getpid());
    auto write = [&](const char* text) {
        std::ofstream out(path + ".tmp");
        out << text;
        out.close();
        std::rename((path + ".tmp").c_str(), path.c_str());
    };
    write("fault missing\n");
    startSim(1, {}, 3000, path);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(exchange(request(0x2001, 0, 0), 1, 300).empty());
    write("fault dup\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(exchange(request(0x2001, 0, 0), 2).size(), 2u);
    std::remove(path.c_str());
}

TEST(DevsimCommandLine, ParsesAndRejects) {
    const char* good[] = {"devsim",  "--count",   "5",          "--bcast-port", "1234",
                          "--fault", "late=20@2", "--reply-to", "unicast"};
    devsim::SimOptions o;
    bool help = false;
    int runMs = 0;
    std::string error;
    ASSERT_TRUE(devsim::parseCommandLine(9, const_cast<char**>(good), &o, &help, &runMs, &error))
        << error;
    EXPECT_EQ(o.count, 5);
    EXPECT_EQ(o.bcastPort, 1234);
    ASSERT_EQ(o.faults.size(), 1u);

    const std::vector<std::vector<const char*>> bad = {
        {"devsim", "--count"},
        {"devsim", "--bcast-port", "70000"},
        {"devsim", "--fault", "nonsense"},
        {"devsim", "--reply-to", "somewhere"},
        {"devsim", "--what", "1"},
    };
    for (const auto& args : bad) {
        devsim::SimOptions x;
        EXPECT_FALSE(devsim::parseCommandLine(static_cast<int>(args.size()),
                                              const_cast<char**>(args.data()), &x, &help, &runMs,
                                              &error))
            << args[1];
    }
}

TEST(DevsimDeviceList, ParsesLinesAndRejectsUnknownKeys) {
    devsim::SimDevice::Profile s;
    std::string error;
    ASSERT_TRUE(devsim::SimDevice::parseProfile("id0=0x10 id1=7 name=cam ip=10.0.0.5 port=4000", 3,
                                                &s, &error))
        << error;
    EXPECT_EQ(s.id0, 0x10);
    EXPECT_EQ(s.id1, 7);
    EXPECT_EQ(s.name, "cam");
    EXPECT_EQ(s.port, 4000);
    EXPECT_EQ(s.uuid, devsim::SimDevice::defaultProfile(3).uuid);
    EXPECT_FALSE(devsim::SimDevice::parseProfile("colour=red", 0, &s, &error));
    EXPECT_FALSE(devsim::SimDevice::parseProfile("id0=70000", 0, &s, &error));
    EXPECT_FALSE(devsim::SimDevice::parseProfile("justaword", 0, &s, &error));
}

}  // namespace
