// Searches and search-channel configuration against fake device peers in
// network namespaces the test makes (one process per test case).

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FakePeer.h"
#include "LogCapture.h"
#include "camclient/CQELSdkManger.h"
#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkCodec.h"
#include "testing/NetnsLab.h"
#include "testing/Wait.h"

using namespace QELSDK;
using Clock = std::chrono::steady_clock;
using orlextest::NetnsLab;

namespace {

// What a search delivered to its callback.
struct SearchLog {
    std::mutex m;
    std::vector<QELDEVSEARCHINFOREQ> records;
    int ends = 0;
    Clock::time_point endAt;

    static int onRecord(QELDEVSEARCHINFOREQ* r, void* user) {
        auto* self = static_cast<SearchLog*>(user);
        std::lock_guard<std::mutex> l(self->m);
        if (r == nullptr) {
            ++self->ends;
            self->endAt = Clock::now();
        } else {
            self->records.push_back(*r);
        }
        return 0;
    }
};

std::function<std::vector<Datagram>(const Received&)> configDevice(uint16_t id0, uint16_t id1,
                                                                   uint16_t replyPort);

std::function<std::vector<Datagram>(const Received&)> searchDevice(uint16_t id0, uint16_t id1,
                                                                   uint16_t replyPort,
                                                                   const std::string& to,
                                                                   bool noisy);

struct TextLogForCpu {
    int ends = 0;
    static int onDevice(qel_PRODUCTINFO* p, qel_INETCONFIG*, void* user) {
        if (p == nullptr) {
            ++static_cast<TextLogForCpu*>(user)->ends;
        }
        return 0;
    }
};

class SearchChannel : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NetnsLab::available()) {
            GTEST_SKIP() << "needs root for network namespaces";
        }
        lab = std::make_unique<NetnsLab>(2);
        ASSERT_TRUE(lab->ok());
        mgr = CQELSdkManger::Instance();
        mgr->SetLocalNicAddr(NetnsLab::stationAddr());
    }
    // True once the first n device peers listen (servePort's ready flags): a
    // peer's thread may start late on a loaded machine.
    bool peersListen(int n) {
        return orlextest::waitFor([&] {
            for (int i = 0; i < n; ++i) {
                if (!ready[i].load()) {
                    return false;
                }
            }
            return true;
        });
    }
    std::unique_ptr<NetnsLab> lab;
    CQELSdkManger* mgr = nullptr;
    std::atomic<bool> ready[2] = {};
};

// A device that answers search requests: its reply, and optional noise.
std::function<std::vector<Datagram>(const Received&)> searchDevice(uint16_t id0, uint16_t id1,
                                                                   uint16_t replyPort,
                                                                   const std::string& to,
                                                                   bool noisy) {
    return [=](const Received& r) {
        std::vector<Datagram> out;
        const NETMSGPACKET* p = asPacket(r);
        if (p == nullptr || p->head.type != kTypeSearchReq) {
            return out;
        }
        out.push_back({packetBytes(kTypeSearchRep, id0, id1, 0x31), to, replyPort});
        if (noisy) {
            out.push_back({packetBytes(kTypeSearchRep, id0, id1, 0x32), to, replyPort});  // again
            out.push_back({packetBytes(0, 0x7777, 1), to, replyPort});                    // type 0
            out.push_back({packetBytes(kTypeSearchRep, id0, 0x9999), to, replyPort});  // same id0
            auto bad = packetBytes(kTypeSearchRep, 0x4444, 1);
            bad[0] = 0;  // not a packet
            out.push_back({bad, to, replyPort});
            out.push_back({std::vector<uint8_t>(100, 1), to, replyPort});  // short
        }
        return out;
    };
}

TEST_F(SearchChannel, ThirdGenerationFindsEachDeviceOnce) {
    SearchLog log;
    std::vector<Received> seen0, seen1;
    auto d0 = lab->runInDevice(0, [&] {
        seen0 = servePort(50009, 3500, searchDevice(0x0101, 0x0A0A, 50008, "255.255.255.255", true),
                          nullptr, &ready[0]);
    });
    auto d1 = lab->runInDevice(1, [&] {
        seen1 = servePort(50009, 3500, searchDevice(0x0202, 0x0B0B, 50008, "", false), nullptr,
                          &ready[1]);
    });
    EXPECT_TRUE(peersListen(2));
    auto start = Clock::now();
    mgr->_searchDevicesV3(&SearchLog::onRecord, &log, 3000);
    auto took = Clock::now() - start;
    d0.join();
    d1.join();

    ASSERT_EQ(log.ends, 1);
    ASSERT_EQ(log.records.size(), 2u);
    std::set<uint16_t> ids;
    for (auto& r : log.records) {
        ids.insert(r.id0);
        EXPECT_EQ(r.payload.port, 0x31313131u);
    }
    EXPECT_EQ(ids, (std::set<uint16_t>{0x0101, 0x0202}));
    EXPECT_EQ(mgr->searchMode(), 4);
    // One request, marked, about 2 s after the start; the search runs to its limit.
    ASSERT_EQ(seen0.size(), 1u);
    ASSERT_EQ(seen1.size(), 1u);
    const NETMSGPACKET* req = asPacket(seen0[0]);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->head.flag, kThirdGenFlag);
    EXPECT_EQ(req->raw[293], 0xA1);
    char from[16];
    inet_ntop(AF_INET, &seen0[0].from.sin_addr, from, sizeof from);
    EXPECT_STREQ(from, NetnsLab::stationAddr());
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
}

TEST_F(SearchChannel, ThirdGenerationWithinTwoSecondsSendsNothing) {
    SearchLog log;
    std::vector<Received> seen;
    auto d0 = lab->runInDevice(0, [&] {
        seen = servePort(50009, 2300, searchDevice(1, 1, 50008, "", false), nullptr, &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    mgr->_searchDevicesV3(&SearchLog::onRecord, &log, 2000);
    d0.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log.ends, 1);
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SearchChannel, SecondGenerationByMulticast) {
    SearchLog log;
    std::vector<Received> seen;
    auto d0 = lab->runInDevice(0, [&] {
        seen = servePort(50002, 1500, searchDevice(0x0303, 7, 50001, "230.1.1.1", true),
                         "230.1.1.1", &ready[0]);
    });
    auto d1 = lab->runInDevice(1, [&] {
        servePort(50002, 1500, searchDevice(0x0404, 8, 50001, "", false), "230.1.1.1", &ready[1]);
    });
    EXPECT_TRUE(peersListen(2));
    mgr->_searchDevicesV2(&SearchLog::onRecord, &log, 1000);
    d0.join();
    d1.join();
    EXPECT_EQ(log.ends, 1);
    ASSERT_EQ(log.records.size(), 2u);
    ASSERT_EQ(seen.size(), 1u);  // one request, at once
    const NETMSGPACKET* req = asPacket(seen[0]);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->head.flag, 0);
    EXPECT_EQ(mgr->searchMode(), 3);
}

TEST_F(SearchChannel, NullAndAnyAddressUseEveryInterface) {
    auto search = searchDevice(0x0606, 1, 50001, "", false);
    auto config = configDevice(0x0606, 1, 50001);
    auto both = [=](const Received& r) {
        auto out = search(r);
        return out.empty() ? config(r) : out;
    };
    auto d0 = lab->runInDevice(0, [&] { servePort(50002, 1800, both, "230.1.1.1", &ready[0]); });
    auto d1 = lab->runInDevice(
        1, [&] { servePort(50009, 1800, configDevice(0x0707, 2, 50008), nullptr, &ready[1]); });
    EXPECT_TRUE(peersListen(2));
    mgr->SetLocalNicAddr(nullptr);
    EXPECT_EQ(mgr->localNicAddr(), "0.0.0.0");
    SearchLog log;
    mgr->_searchDevicesV2(&SearchLog::onRecord, &log, 600);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].id0, 0x0606);
    // The mode stays multicast after the second generation: the key read goes there.
    char key[76];
    const uint16_t id[2] = {0x0606, 1};
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1280, nullptr, 0, key, 76, 800), 0);
    mgr->SetLocalNicAddr("0.0.0.0");
    mgr->setSearchMode(4);
    const uint16_t id2[2] = {0x0707, 2};
    EXPECT_EQ(mgr->_advDeviceConfig(id2, 1280, nullptr, 0, key, 76, 800), 0);
    d0.join();
    d1.join();
}

TEST_F(SearchChannel, NoDeviceGivesOnlyTheEndCall) {
    SearchLog log;
    mgr->_searchDevicesV2(&SearchLog::onRecord, &log, 300);
    EXPECT_EQ(log.ends, 1);
    EXPECT_TRUE(log.records.empty());
}

double cpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(SearchChannel, WaitingReceiversDoNotSpin) {
    // The plain receivers of the text and broadcast searches wait in poll.
    TextLogForCpu text;
    double before = cpuSeconds();
    auto start = Clock::now();
    mgr->_searchDevicesText(&TextLogForCpu::onDevice, &text, 1200);
    SearchLog log;
    mgr->_searchDevicesV3(&SearchLog::onRecord, &log, 1200);
    double cpu = cpuSeconds() - before;
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2300));
    EXPECT_LT(cpu, 0.3);
    EXPECT_EQ(text.ends, 1);
    EXPECT_EQ(log.ends, 1);
}

TEST_F(SearchChannel, BusyPortStillEndsTheSearch) {
    // A socket of someone else holds the receive port (no address reuse).
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(50008);
    int blocker = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    SearchLog log;
    auto start = Clock::now();
    mgr->_searchDevicesV3(&SearchLog::onRecord, &log, 500);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(log.ends, 1);
    close(blocker);
}

TEST_F(SearchChannel, ConcurrentSearchesAreSerialised) {
    SearchLog a, b;
    auto d0 = lab->runInDevice(0, [&] {
        servePort(50002, 2500, searchDevice(0x0505, 1, 50001, "", false), "230.1.1.1", &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    std::thread t1([&] { mgr->_searchDevicesV2(&SearchLog::onRecord, &a, 800); });
    std::thread t2([&] { mgr->_searchDevicesV2(&SearchLog::onRecord, &b, 800); });
    t1.join();
    t2.join();
    d0.join();
    EXPECT_EQ(a.ends, 1);
    EXPECT_EQ(b.ends, 1);
    EXPECT_EQ(a.records.size(), 1u);
    EXPECT_EQ(b.records.size(), 1u);
    // The second ran after the first.
    auto gap = a.endAt > b.endAt ? a.endAt - b.endAt : b.endAt - a.endAt;
    EXPECT_GE(gap, std::chrono::milliseconds(700));
}

TEST_F(SearchChannel, ThrowingCallbackDoesNotEndTheSearch) {
    auto d0 = lab->runInDevice(0, [&] {
        servePort(50002, 1200, searchDevice(9, 9, 50001, "", true), "230.1.1.1", &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    static int calls;
    calls = 0;
    auto cb = [](QELDEVSEARCHINFOREQ*, void*) -> int {
        ++calls;
        throw std::runtime_error("caller fault");
    };
    mgr->_searchDevicesV2(cb, nullptr, 800);
    d0.join();
    EXPECT_EQ(calls, 2);  // the device once, then the end call
}

TEST_F(SearchChannel, StopEndsARunningSearchQuickly) {
    SearchLog log;
    ASSERT_TRUE(
        mgr->workers().start([&] { mgr->_searchDevicesV3(&SearchLog::onRecord, &log, 20000); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto start = Clock::now();
    EXPECT_TRUE(mgr->workers().stopAndJoin(3000));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(log.ends, 1);
    mgr->workers().reset();
}

// ---- text-probe search ----

std::vector<uint8_t> textReply(int generation, uint8_t lastOctet, uint16_t port) {
    std::vector<uint8_t> d(generation == 1 ? 160 : 204, 0);
    std::memcpy(d.data(), generation == 1 ? kProbeV1 : kProbeV2, 20);
    std::memcpy(d.data() + 24, "cam", 3);
    d[20 + 90] = lastOctet;
    uint8_t* net = d.data() + (generation == 1 ? 120 : 164);
    const uint8_t ip[4] = {10, 99, 0, lastOctet};
    std::memcpy(net + 4, ip, 4);
    ORLEX::Bytes::storeLE16(net + 24, port);
    return d;
}

struct TextLog {
    std::vector<std::pair<std::string, uint16_t>> devices;
    std::vector<std::string> macs;
    int ends = 0;
    static int onDevice(qel_PRODUCTINFO* p, qel_INETCONFIG* n, void* user) {
        auto* self = static_cast<TextLog*>(user);
        if (p == nullptr && n == nullptr) {
            ++self->ends;
            return 0;
        }
        self->devices.push_back({n->ip, n->port});
        self->macs.push_back(p->mac);
        return 0;
    }
};

TEST_F(SearchChannel, TextProbeSearch) {
    std::vector<Received> seen;
    auto d0 = lab->runInDevice(0, [&] {
        seen = servePort(
            6000, 2800,
            [](const Received& r) {
                std::vector<Datagram> out;
                if (r.bytes.size() == 20 && std::memcmp(r.bytes.data(), kProbeV1, 20) == 0) {
                    out.push_back({textReply(1, 10, 9008), "255.255.255.255", 6001});
                    out.push_back({textReply(1, 10, 9008), "", 6001});  // the same device again
                    out.push_back({textReply(2, 10, 9009), "", 6001});  // same address, other port
                    out.push_back({std::vector<uint8_t>(61, 7), "", 6001});  // other length
                } else if (r.bytes.size() == 20) {
                    out.push_back({textReply(2, 11, 9008), "", 6001});
                }
                return out;
            },
            nullptr, &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    TextLog log;
    mgr->_searchDevicesText(&TextLog::onDevice, &log, 2500);
    d0.join();
    // Both probes, in order, in the one round that fits in 2.5 s.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen[0].bytes.data()), 20), kProbeV1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen[1].bytes.data()), 20), kProbeV2);
    EXPECT_EQ(log.ends, 1);
    std::vector<std::pair<std::string, uint16_t>> want = {
        {"10.99.0.10", 9008}, {"10.99.0.10", 9009}, {"10.99.0.11", 9008}};
    EXPECT_EQ(log.devices, want);
    ASSERT_EQ(log.macs.size(), 3u);
    EXPECT_EQ(log.macs[0], "0A:00:00:00:00:00");
    EXPECT_EQ(mgr->searchMode(), 4);  // the text search leaves the mode alone
}

// ---- configuration over the search channel ----

// A device on the configuration ports of mode 3 and 4 that answers cmd
// requests, after noise that must not end the wait.
std::function<std::vector<Datagram>(const Received&)> configDevice(uint16_t id0, uint16_t id1,
                                                                   uint16_t replyPort) {
    return [=](const Received& r) {
        std::vector<Datagram> out;
        const NETMSGPACKET* p = asPacket(r);
        if (p == nullptr || p->head.id0 != id0) {
            return out;
        }
        uint16_t replyType = 0;
        switch (p->head.type) {
            case kTypeSearchReq:
                replyType = kTypeSearchRep;
                break;
            case kTypeParamWriteReq:
                replyType = kTypeParamWriteRep;
                break;
            case kTypeNetWriteReq:
                replyType = kTypeNetWriteRep;
                break;
            case kTypeRebootReq:
                replyType = kTypeRebootRep;
                break;
            case kTypeKeyReadReq:
                replyType = kTypeKeyReadRep;
                break;
            case kTypeKeyWriteReq:
                replyType = kTypeKeyWriteRep;
                break;
            default:
                return out;
        }
        out.push_back({packetBytes(0, 0x5555, 0x5555, 0x66), "", replyPort});        // type 0
        out.push_back({packetBytes(replyType, id0 + 1, id1, 0x66), "", replyPort});  // other id0
        out.push_back({packetBytes(p->head.type, id0, id1, 0x66), "", replyPort});   // request type
        std::vector<uint8_t> reply = r.bytes;
        auto* rp = reinterpret_cast<NETMSGPACKET*>(reply.data());
        rp->head.type = replyType;
        if (replyType == kTypeSearchRep || replyType == kTypeKeyReadRep) {
            std::memset(rp->head.payload, 0x42, sizeof rp->head.payload);
        }
        out.push_back({reply, "255.255.255.255", replyPort});
        return out;
    };
}

TEST_F(SearchChannel, EveryCommandOverBroadcast) {
    std::vector<Received> seen;
    auto d0 = lab->runInDevice(0, [&] {
        seen = servePort(50009, 3000, configDevice(0x0A0B, 0x0C0D, 50008), nullptr, &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    const uint16_t id[2] = {0x0A0B, 0x0C0D};
    std::vector<uint8_t> in(488, 0x11), out(488, 0xEE), key(76, 'k'), keyOut(76, 0);
    char devNo[] = "SN-000000000000";
    std::memcpy(in.data() + 132, devNo, sizeof devNo);
    ASSERT_EQ(mgr->searchMode(), 4);

    struct Case {
        const char* name;
        int cmd;
        const void* in;
        int inLen;
        void* out;
        int outLen;
    } cases[] = {
        {"read params", 1024, nullptr, 0, out.data(), 488},
        {"write params", 1025, in.data(), 488, nullptr, 0},
        {"write net", 1027, in.data(), 488, nullptr, 0},
        {"reboot", 4097, in.data(), 488, nullptr, 0},
        {"read key", 1280, nullptr, 0, keyOut.data(), 76},
        {"write key", 1281, key.data(), 76, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = Clock::now();
        EXPECT_EQ(mgr->_advDeviceConfig(id, c.cmd, c.in, c.inLen, c.out, c.outLen, 1500), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));  // ends at the match
    }
    d0.join();
    EXPECT_EQ(out[56], 0x42);   // read field copied
    EXPECT_EQ(out[0], 0xEE);    // port left as the caller had it
    EXPECT_EQ(out[320], 0xEE);  // version left
    EXPECT_EQ(keyOut, std::vector<uint8_t>(76, 0x42));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(asPacket(seen[1])->head.type, kTypeParamWriteReq);
}

TEST_F(SearchChannel, ReplyWithAnotherSecondIdMatches) {
    // The device answers with its second id changed: type and first id decide.
    auto d0 = lab->runInDevice(0, [&] {
        servePort(
            50009, 1500,
            [](const Received& r) {
                std::vector<Datagram> out;
                std::vector<uint8_t> reply = r.bytes;
                auto* rp = reinterpret_cast<NETMSGPACKET*>(reply.data());
                rp->head.type = kTypeKeyReadRep;
                rp->head.id1 = static_cast<uint16_t>(rp->head.id1 ^ 0x00FF);
                std::memset(rp->head.payload, 0x24, sizeof rp->head.payload);
                out.push_back({reply, "255.255.255.255", 50008});
                return out;
            },
            nullptr, &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    const uint16_t id[2] = {0x0101, 0x0202};
    std::vector<uint8_t> key(76, 0);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1280, nullptr, 0, key.data(), 76, 1000), 0);
    d0.join();
    EXPECT_EQ(key, std::vector<uint8_t>(76, 0x24));
}

TEST_F(SearchChannel, KeysNeverLogged) {
    auto d0 = lab->runInDevice(
        0, [&] { servePort(50009, 1500, configDevice(5, 6, 50008), nullptr, &ready[0]); });
    EXPECT_TRUE(peersListen(1));
    LogCapture capture;
    const uint16_t id[2] = {5, 6};
    char key[76] = "SECRET-KEY-TEXT-0001";
    char back[76] = {};
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1281, key, 76, back, 76, 1000), 0);
    d0.join();
    std::string text = capture.text();
    EXPECT_NE(text.find("cmd 1281"), std::string::npos) << text;
    EXPECT_EQ(text.find("SECRET-KEY"), std::string::npos) << text;
}

TEST_F(SearchChannel, ConfigFollowsTheMulticastMode) {
    auto d0 = lab->runInDevice(
        0, [&] { servePort(50002, 2000, configDevice(3, 4, 50001), "230.1.1.1", &ready[0]); });
    EXPECT_TRUE(peersListen(1));
    mgr->setSearchMode(3);
    const uint16_t id[2] = {3, 4};
    std::vector<uint8_t> keyOut(76, 0);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1280, nullptr, 0, keyOut.data(), 76, 1500), 0);
    EXPECT_EQ(keyOut[0], 0x42);
    d0.join();
}

TEST_F(SearchChannel, StrayRepliesNeverMatch) {
    // Only noise: type 0, another first id, another command's reply.
    auto d0 = lab->runInDevice(0, [&] {
        servePort(
            50009, 1500,
            [](const Received& r) {
                std::vector<Datagram> out;
                const NETMSGPACKET* p = asPacket(r);
                if (!p) {
                    return out;
                }
                out.push_back({packetBytes(0, p->head.id0, p->head.id1), "", 50008});
                out.push_back(
                    {packetBytes(kTypeKeyReadRep, p->head.id0 + 1, p->head.id1), "", 50008});
                out.push_back({packetBytes(kTypeKeyWriteRep, p->head.id0, p->head.id1), "", 50008});
                return out;
            },
            nullptr, &ready[0]);
    });
    EXPECT_TRUE(peersListen(1));
    const uint16_t id[2] = {7, 8};
    std::vector<uint8_t> keyOut(76, 0);
    auto start = Clock::now();
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1280, nullptr, 0, keyOut.data(), 76, 800), -101);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(750));
    EXPECT_EQ(keyOut, std::vector<uint8_t>(76, 0));
    EXPECT_EQ(mgr->GetLastError(), -101);
    d0.join();
}

TEST_F(SearchChannel, BadArgumentsSendNothing) {
    std::vector<Received> seen;
    auto d0 = lab->runInDevice(
        0, [&] { seen = servePort(50009, 800, configDevice(1, 1, 50008), nullptr, &ready[0]); });
    EXPECT_TRUE(peersListen(1));
    const uint16_t id[2] = {1, 1};
    std::vector<uint8_t> buf(488);
    EXPECT_EQ(mgr->_advDeviceConfig(nullptr, 1024, nullptr, 0, buf.data(), 488, 100), -1003);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 999, nullptr, 0, buf.data(), 488, 100), -1002);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1280, nullptr, 0, buf.data(), 75, 100), -1003);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1025, buf.data(), 488, nullptr, 0, 100), -1003);  // no '-'
    mgr->setSearchMode(7);
    EXPECT_EQ(mgr->_advDeviceConfig(id, 1024, nullptr, 0, buf.data(), 488, 100), -1);
    mgr->setSearchMode(4);
    d0.join();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
