// Module search and set-address: the messages and MAC texts, against
// devsim's module on loopback, and by broadcast among several modules in a
// network namespace of the test's own.

#include <gtest/gtest.h>

#include <cstring>

#include "browserctl/pages/analysis/TorelSearch.h"
#include "testing/OwnNamespace.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "tools/devsim/AnalysisModule.h"

using namespace pages::analysis;

namespace {

const TorelMac kMac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

TEST(TorelSearchMessages, MacTexts) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"001A2B3C4D5E", true},       {"  001a2b3c4d5e\t", true}, {"00-1A-2B-3C-4D-5E", false},
        {"001A2B3C4D5", false},       {"001A2B3C4DZE", false},    {"", false},
        {"001A2B3C4D5E0", false},
    };
    for (const Case& c : cases) {
        auto mac = ParseMacText(c.text);
        EXPECT_EQ(mac.has_value(), c.ok) << c.text;
        if (mac) {
            EXPECT_EQ(*mac, kMac) << c.text;
        }
    }
    EXPECT_EQ(FormatMac(kMac.data()), "001A2B3C4D5E");
}

TEST(TorelSearchMessages, RequestsAndAnswers) {
    EXPECT_EQ(BuildSearchRequest(), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0}));
    auto request = BuildSetNetRequest(kMac, std::string(25, 'u'), std::string(16, 'p'),
                                      "192.168.1.200", "255.255.255.0", "192.168.1.1");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->size(), 64u);
    EXPECT_EQ((*request)[0], 4);
    EXPECT_EQ((*request)[4], 56);
    EXPECT_EQ(std::vector<uint8_t>(request->begin() + 8, request->begin() + 12),
              (std::vector<uint8_t>{0xC0, 0xA8, 0x01, 0xC8}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->data() + 26)), std::string(19, 'u'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->data() + 46)), std::string(15, 'p'));
    EXPECT_FALSE(BuildSetNetRequest(kMac, "u", "p", "192.168.1", "255.255.255.0", "1.1.1.1"));

    // A confirmation names exactly the requested address, mask and gateway.
    std::vector<uint8_t> reply(28, 0);
    reply[0] = 1;
    reply[4] = 20;
    std::memcpy(reply.data() + 8, request->data() + 8, 12);
    std::memcpy(reply.data() + 20, kMac.data(), 6);
    EXPECT_TRUE(CheckSetNetReply(reply.data(), 28, kMac, "192.168.1.200", "255.255.255.0",
                                 "192.168.1.1"));
    EXPECT_FALSE(CheckSetNetReply(reply.data(), 28, kMac, "192.168.1.200", "255.255.255.0",
                                  "192.168.1.2"));
    EXPECT_FALSE(CheckSetNetReply(reply.data(), 27, kMac, "192.168.1.200", "255.255.255.0",
                                  "192.168.1.1"));
    reply[21] ^= 1;
    EXPECT_FALSE(CheckSetNetReply(reply.data(), 28, kMac, "192.168.1.200", "255.255.255.0",
                                  "192.168.1.1"));

    std::vector<uint8_t> answer(84, 0);
    answer[0] = 3;
    answer[4] = 76;
    answer[8] = 10;
    answer[11] = 7;
    answer[20] = 0x32;
    answer[21] = 0xCC;
    auto info = ParseSearchReply(answer.data(), answer.size());
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->ip, "10.0.0.7");
    EXPECT_EQ(info->port, 13004);
    EXPECT_FALSE(ParseSearchReply(answer.data(), 83));
    answer[4] = 75;
    EXPECT_FALSE(ParseSearchReply(answer.data(), 84));
}

TEST(TorelSearchLoopback, SearchThenChangeTheAddress) {
    devsim::AnalysisModuleOptions o;
    o.commandPort = 0;
    o.searchPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
    devsim::AnalysisModule module(o);
    std::string error;
    ASSERT_TRUE(module.start(&error)) << error;
    TorelSearchSettings s;
    s.modulePort = module.searchPort();
    s.localPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
    s.broadcast = "127.0.0.1";
    s.setNetTimeoutMs = 300;

    TorelModuleList list;
    SearchTorelModules(list, 300, s);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0]->ip, "127.0.0.1");
    EXPECT_STREQ(list[0]->gateway, "127.0.0.254");
    EXPECT_EQ(FormatMac(list[0]->mac), "001A2B3C4D5E");

    TorelMac other = kMac;
    other[5] ^= 1;
    EXPECT_FALSE(SetTorelModuleNet(other, "admin", "$1$ZqR7vWp3", "127.0.0.2", "255.0.0.0",
                                   "127.0.0.254", "127.0.0.1", s));
    EXPECT_FALSE(SetTorelModuleNet(kMac, "admin", "wrong", "127.0.0.2", "255.0.0.0",
                                   "127.0.0.254", "127.0.0.1", s));
    EXPECT_FALSE(SetTorelModuleNet(kMac, "", "$1$ZqR7vWp3", "127.0.0.2", "255.0.0.0",
                                   "127.0.0.254", "127.0.0.1", s));
    EXPECT_EQ(module.currentIp(), "127.0.0.1");
    EXPECT_TRUE(SetTorelModuleNet(kMac, "admin", "$1$ZqR7vWp3", "127.0.0.2", "255.0.0.0",
                                  "127.0.0.254", "127.0.0.1", s));
    EXPECT_EQ(module.currentIp(), "127.0.0.2");
    SearchTorelModules(list, 300, s);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0]->ip, "127.0.0.2");
    EXPECT_STREQ(list[0]->mask, "255.0.0.0");

    // A waiting time of 0 still makes one round.
    SearchTorelModules(list, 0, s);
    EXPECT_LE(list.size(), 1u);
}

// Several modules on one LAN segment: each answers the broadcast from its
// own address; twins are listed once, a module reporting an address that is
// not its sender's is ignored.
TEST(TorelSearchNamespace, BroadcastAmongModules) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    for (const char* cmd : {"ip link set lo up", "ip link add lan0 type veth peer name lan1", "ip link set lan1 up",
                            "ip addr add 10.77.0.1/24 brd + dev lan0",
                            "ip addr add 10.77.0.11/24 dev lan0", "ip addr add 10.77.0.12/24 dev lan0",
                            "ip link set lan0 up", "ip route add default dev lan0"}) {
        ASSERT_EQ(orlextest::run({"sh", "-c", cmd}).status, 0) << cmd;
    }
    struct Module {
        const char* ip;
        uint8_t macLast;
    };
    // .11 twice with the same MAC, .11 with another MAC, .12, and .50 that
    // no interface holds (its answer leaves from another address).
    const Module modules[] = {{"10.77.0.11", 1}, {"10.77.0.11", 1}, {"10.77.0.11", 2},
                              {"10.77.0.12", 3}, {"10.77.0.50", 4}};
    std::vector<std::unique_ptr<devsim::AnalysisModule>> running;
    for (const Module& m : modules) {
        devsim::AnalysisModuleOptions o;
        o.bindIp = "0.0.0.0";
        o.commandPort = 0;
        o.ip = m.ip;
        o.gateway = "10.77.0.254";
        o.mac[5] = m.macLast;
        running.push_back(std::make_unique<devsim::AnalysisModule>(o));
        std::string error;
        ASSERT_TRUE(running.back()->start(&error)) << error;
    }
    TorelModuleList list;
    SearchTorelModules(list, 500);
    ASSERT_EQ(list.size(), 3u);
    int fromEleven = 0;
    for (const auto& m : list) {
        EXPECT_STRNE(m->ip, "10.77.0.50");
        fromEleven += std::strcmp(m->ip, "10.77.0.11") == 0 ? 1 : 0;
    }
    EXPECT_EQ(fromEleven, 2);

    // The set-address broadcast reaches every module; only the MAC's answers.
    TorelMac mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 3};
    TorelSearchSettings s;
    s.setNetTimeoutMs = 1000;
    EXPECT_TRUE(SetTorelModuleNet(mac, "admin", "$1$ZqR7vWp3", "10.77.0.11", "255.255.255.0",
                                  "10.77.0.254", "10.77.0.12", s));
    EXPECT_EQ(running[3]->currentIp(), "10.77.0.11");
    EXPECT_EQ(running[0]->currentIp(), "10.77.0.11");
    EXPECT_EQ(running[4]->currentIp(), "10.77.0.50");
}

}  // namespace
