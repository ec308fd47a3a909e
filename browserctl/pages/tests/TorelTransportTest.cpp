// The module exchange on loopback against devsim's analysis module: reads
// and writes of every rule, multi-fragment requests and replies, and each
// fault the module can play.

#include <gtest/gtest.h>

#include <chrono>

#include "browserctl/pages/analysis/TorelCodecs.h"
#include "browserctl/pages/analysis/TorelTransport.h"
#include "tools/devsim/AnalysisModule.h"

using namespace pages::analysis;

namespace {

class TorelTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::AnalysisModuleOptions o;
        o.commandPort = 0;
        o.searchPort = 0;
        m_module = std::make_unique<devsim::AnalysisModule>(o);
        std::string error;
        ASSERT_TRUE(m_module->start(&error)) << error;
        m_transport.SetEndpoint("127.0.0.1", m_module->commandPort());
        m_transport.SetTimeoutMs(3000);
    }

    // One command as the page runs it: frame, exchange, reply parser.
    std::optional<TorelReply> Transact(uint16_t code, const TorelParameters& params = {}) {
        auto frame = BuildTorelFrame(code, params, m_counter);
        if (!frame) {
            return std::nullopt;
        }
        TorelBytes reply;
        if (!m_transport.Exchange(frame->bytes, frame->sequence, reply)) {
            return std::nullopt;
        }
        return ParseTorelReply(reply);
    }

    std::unique_ptr<devsim::AnalysisModule> m_module;
    TorelTransport m_transport;
    uint32_t m_counter = 1;
};

void AddClosed(SAPolygon& p, const std::vector<SAPoint>& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        p.AddLine({c[i].x, c[i].y, c[(i + 1) % c.size()].x, c[(i + 1) % c.size()].y});
    }
}

TEST_F(TorelTransportTest, WriteThenReadEveryRule) {
    CrossNetInfo area;
    auto r = std::make_unique<SAPolygon>();
    AddClosed(*r, {{10, 10}, {300, 20}, {200, 400}});
    area.regions.push_back(std::move(r));
    area.alarmThreshold = 12;
    ASSERT_TRUE(Transact(kTorelWriteCrossNet, &area));
    EXPECT_EQ(m_module->storedBody(kTorelWriteCrossNet), EncodeCrossNet(area));
    auto back = Transact(kTorelReadCrossNet);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, kTorelReadCrossNet);
    CrossNetInfo read;
    ASSERT_TRUE(DecodeCrossNet(back->body, read));
    EXPECT_EQ(read.alarmThreshold, 12);
    ASSERT_EQ(read.regions.size(), 1u);
    EXPECT_EQ(read.regions[0]->Corners(), area.regions[0]->Corners());

    ModuleVideoParams video;
    video.sensitivity = 7;
    video.minObjectSize = 13;
    video.videoFlag = 0;
    ASSERT_TRUE(Transact(kTorelWriteKeyed, &video));
    auto keyed = Transact(kTorelReadKeyed);
    ASSERT_TRUE(keyed);
    ModuleVideoParams got;
    ASSERT_TRUE(DecodeKeyed(keyed->body, got));
    EXPECT_EQ(got.sensitivity, 7);
    EXPECT_EQ(got.minObjectSize, 13);
    EXPECT_EQ(got.videoFlag, 0);

    // Reads before any write answer the module's defaults.
    struct Read {
        uint16_t code;
        bool (*decode)(const TorelBytes&);
    };
    const Read reads[] = {
        {kTorelReadGeneral, [](const TorelBytes& b) { ModuleVideoParams p; return DecodeGeneral(b, p); }},
        {kTorelReadTracking, [](const TorelBytes& b) { TrackingDetectInfo p; return DecodeTracking(b, p); }},
        {kTorelReadCrossLine, [](const TorelBytes& b) { CrossLineInfo p; return DecodeCrossLine(b, p); }},
        {kTorelReadLost, [](const TorelBytes& b) { LostDetectInfo p; return DecodeLost(b, p); }},
        {kTorelReadStatic, [](const TorelBytes& b) { StaticDetectInfo p; return DecodeStatic(b, p); }},
        {kTorelReadWander, [](const TorelBytes& b) { WanderDetectInfo p; return DecodeWander(b, p); }},
        {kTorelReadConverse, [](const TorelBytes& b) { ConverseDetectInfo p; return DecodeConverse(b, p); }},
        {kTorelReadSpray, [](const TorelBytes& b) { SprayDetectParams p; return DecodeSpray(b, p); }},
    };
    for (const Read& rd : reads) {
        auto reply = Transact(rd.code);
        ASSERT_TRUE(reply) << rd.code;
        EXPECT_TRUE(rd.decode(reply->body)) << rd.code;
    }
}

TEST_F(TorelTransportTest, ThreeFragmentReplyAndFragmentedRequest) {
    // 150 body bytes in 64-byte fragments: 168 frame bytes, three fragments.
    m_module->setFragmentData(64);
    WanderDetectInfo wander;
    for (int k = 0; k < 4; ++k) {
        auto r = std::make_unique<SAPolygon>();
        AddClosed(*r, {{k, 0}, {100 + k, 0}, {100 + k, 100}, {k, 100}, {k, 50}, {k + 1, 20}, {k + 2, 10}, {k + 3, 5}});
        wander.regions.push_back(std::move(r));
    }
    m_module->storeBody(kTorelWriteWander, EncodeWander(wander));
    ASSERT_EQ(EncodeWander(wander).size(), 18u + 4u * (2u + 4u * 8u));
    auto reply = Transact(kTorelReadWander);
    ASSERT_TRUE(reply);
    EXPECT_EQ(m_module->continuesAnswered(), 2);
    WanderDetectInfo read;
    ASSERT_TRUE(DecodeWander(reply->body, read));
    EXPECT_EQ(read.regions.size(), 4u);

    // A request in 64-byte fragments: the module acknowledges all but the last.
    TorelTransport small(TorelSettings{13004, 3000, 64});
    small.SetEndpoint("127.0.0.1", m_module->commandPort());
    auto frame = BuildTorelFrame(kTorelWriteWander, &wander, m_counter);
    ASSERT_TRUE(frame);
    TorelBytes raw;
    ASSERT_TRUE(small.Exchange(frame->bytes, frame->sequence, raw));
    auto parsed = ParseTorelReply(raw);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->code, kTorelWriteWander);
    EXPECT_EQ(m_module->storedBody(kTorelWriteWander), EncodeWander(wander));
}

TEST_F(TorelTransportTest, EveryFaultFailsWithoutChangingTheRule) {
    m_transport.SetTimeoutMs(200);
    TrackingDetectInfo tracking;
    auto r = std::make_unique<SAPolygon>();
    AddClosed(*r, {{1, 1}, {50, 1}, {50, 50}});
    m_module->storeBody(kTorelWriteTracking, [&] {
        TrackingDetectInfo t;
        t.regions.push_back(std::move(r));
        return EncodeTracking(t);
    }());
    struct Case {
        const char* fault;
        bool exchanged;  // the exchange completes (the reply may still be ignored)
        bool timedOut;
    };
    const Case cases[] = {
        {"silence", false, true},       {"foreign-sender", false, true},
        {"wrong-magic", false, false},  {"foreign-id", false, false},
        {"zero-before", true, false},   {"bad-check", true, false},
        {"status-1", true, false},      {"short-length", true, false},
        {"counts-past", true, false},   {"endless-continue", false, false},
    };
    for (const Case& c : cases) {
        m_module->setFault(c.fault);
        m_transport.ClearTimedOut();
        tracking.alarmOnly = 1;
        const auto start = std::chrono::steady_clock::now();
        auto frame = BuildTorelFrame(kTorelReadTracking, {}, m_counter);
        ASSERT_TRUE(frame);
        TorelBytes raw;
        const bool exchanged = m_transport.Exchange(frame->bytes, frame->sequence, raw);
        EXPECT_EQ(exchanged, c.exchanged) << c.fault;
        EXPECT_EQ(m_transport.timedOut(), c.timedOut) << c.fault;
        if (exchanged) {
            auto reply = ParseTorelReply(raw);
            if (reply) {
                EXPECT_FALSE(DecodeTracking(reply->body, tracking)) << c.fault;
            }
        }
        EXPECT_TRUE(tracking.regions.empty()) << c.fault;
        EXPECT_EQ(tracking.alarmOnly, 1) << c.fault;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.fault;
    }

    // Junk before the magic is skipped: the reply is found.
    m_module->setFault("junk");
    auto reply = Transact(kTorelReadTracking);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(DecodeTracking(reply->body, tracking));
    EXPECT_EQ(tracking.regions.size(), 1u);
}

TEST(TorelTransportEndpoint, AddressTextRules) {
    TorelTransport t(TorelSettings{13004, 1234, 1008});
    t.SetTimeoutMs(5);
    t.SetEndpoint("10.1.2.3", 13004);
    EXPECT_EQ(t.endpointAddress(), htonl(0x0A010203));
    EXPECT_EQ(t.endpointPort(), 13004);
    EXPECT_EQ(t.timeoutMs(), 1234);
    for (const char* bad : {"", "not an address", "1111111111111111111111111111111111111111"}) {
        t.SetEndpoint(bad, 1);
        EXPECT_EQ(t.endpointAddress(), 0u) << bad;
    }
}

}  // namespace
