// The analysis module protocol: golden frames and fragments, the reply
// parser's checks, each body's layout at its edges, and encode-then-decode
// of every rule with random regions.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "browserctl/pages/analysis/TorelCodecs.h"
#include "testing/Bytes.h"

using namespace pages::analysis;
using orlextest::fromHex;
using orlextest::le16;
using orlextest::le32;
using orlextest::toHex;

namespace {

constexpr double kPi = 3.14159265358979323846;

TorelBytes Reply(uint16_t code, const TorelBytes& body, uint8_t status = '0') {
    return BuildTorelReplyBytes(7, code, body, status);
}

void AddClosed(SAPolygon& p, const std::vector<SAPoint>& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        const SAPoint& a = c[i];
        const SAPoint& b = c[(i + 1) % c.size()];
        p.AddLine({a.x, a.y, b.x, b.y});
    }
}

TEST(TorelFrames, ReadRequestAndSequence) {
    uint32_t counter = 1;
    auto frame = BuildTorelFrame(kTorelReadGeneral, {}, counter);
    ASSERT_TRUE(frame);
    // "QRZ418", seq 1, code 27, L 0, XOR of the 16 bytes.
    const TorelBytes expected = fromHex("51525a343138 01000000 1b00 00000000 7e");
    EXPECT_EQ(toHex(frame->bytes), toHex(expected));
    EXPECT_EQ(frame->sequence, 1u);
    EXPECT_EQ(counter, 2u);

    // Unknown codes and writes without their record take no number.
    EXPECT_FALSE(BuildTorelFrame(1, {}, counter));
    EXPECT_FALSE(BuildTorelFrame(kTorelWriteTracking, {}, counter));
    const ModuleVideoParams video;
    EXPECT_FALSE(BuildTorelFrame(kTorelWriteTracking, &video, counter));
    EXPECT_EQ(counter, 2u);
    auto keyed = BuildTorelFrame(kTorelReadKeyed, {}, counter);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->bytes.size(), 17u + 14u);
    EXPECT_EQ(counter, 3u);
}

TEST(TorelFrames, FragmentsOfALongMessage) {
    TorelBytes message(2500);
    for (size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<uint8_t>(i * 7);
    }
    const auto fragments = FragmentMessage(message, 0x01020304);
    ASSERT_EQ(fragments.size(), 3u);
    const size_t sizes[] = {1008, 1008, 484};
    TorelBytes joined;
    for (size_t i = 0; i < 3; ++i) {
        const TorelBytes& f = fragments[i];
        ASSERT_EQ(f.size(), 16 + sizes[i]);
        EXPECT_EQ(std::string(f.begin(), f.begin() + 8), "TORELSGN");
        EXPECT_EQ(le32(f, 8), 0x01020304u);
        EXPECT_EQ(le16(f, 12), 3u);
        EXPECT_EQ(le16(f, 14), i + 1);
        joined.insert(joined.end(), f.begin() + 16, f.end());
    }
    EXPECT_EQ(joined, message);
    EXPECT_TRUE(FragmentMessage({}, 1).empty());
    EXPECT_EQ(FragmentMessage(TorelBytes(1008), 1).size(), 1u);
}

TEST(TorelFrames, FragmentParserChecks) {
    const TorelBytes good = BuildFragment(kTorelModuleFragmentMagic, 9, 3, 2,
                                          reinterpret_cast<const uint8_t*>("ab"), 2);
    auto view = ParseFragment(good.data(), good.size(), kTorelModuleFragmentMagic, 9);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->count, 3);
    EXPECT_EQ(view->index, 2);
    EXPECT_EQ(std::string(view->data.begin(), view->data.end()), "ab");
    EXPECT_FALSE(ParseFragment(good.data(), good.size(), kTorelModuleFragmentMagic, 10));
    EXPECT_FALSE(ParseFragment(good.data(), 15, kTorelModuleFragmentMagic, 9));
    const TorelBytes upper = BuildFragment(kTorelControlFragmentMagic, 9, 1, 1, nullptr, 0);
    EXPECT_FALSE(ParseFragment(upper.data(), upper.size(), kTorelModuleFragmentMagic, 9));
    auto empty = ParseFragment(upper.data(), upper.size(), kTorelControlFragmentMagic, 9);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->data.empty());
}

TEST(TorelFrames, ReplyParserChecks) {
    const TorelBytes body = {1, 2, 3};
    const TorelBytes good = Reply(40, body);
    struct Case {
        const char* name;
        TorelBytes reply;
        bool found;
    };
    TorelBytes junk = {'x', 'q', 'r', 'z', 0x01};
    junk.insert(junk.end(), good.begin(), good.end());
    TorelBytes zeroFirst = {'x', 0x00};
    zeroFirst.insert(zeroFirst.end(), good.begin(), good.end());
    TorelBytes badCheck = good;
    badCheck.back() ^= 1;
    TorelBytes statusZero = Reply(40, body, 0x00);
    TorelBytes trailing = good;
    trailing.push_back(0xAA);
    const Case cases[] = {
        {"plain", good, true},
        {"junk before the magic", junk, true},
        {"zero byte before the magic", zeroFirst, false},
        {"status 1", Reply(40, body, '1'), false},
        {"status 0x00", statusZero, true},
        {"bad check byte", badCheck, false},
        {"L below 2", Reply(40, {9}), false},
        {"truncated", TorelBytes(good.begin(), good.end() - 1), false},
        {"trailing bytes", trailing, true},
        {"header only", TorelBytes(good.begin(), good.begin() + 16), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        auto r = ParseTorelReply(c.reply);
        EXPECT_EQ(r.has_value(), c.found) << c.name;
        if (r && c.found) {
            EXPECT_EQ(r->code, 40) << c.name;
            EXPECT_EQ(r->sequence, 7u) << c.name;
            EXPECT_EQ(r->body, body) << c.name;
        }
    }
}

TEST(TorelBodies, GeneralAndKeyedSettings) {
    ModuleVideoParams p;
    p.overlayResults = 0;
    p.noiseReduction = 1;
    p.sensitivity = 9;
    p.minObjectSize = 19;
    const TorelBytes general = EncodeGeneral(p);
    ASSERT_EQ(general.size(), 44u);
    EXPECT_EQ(toHex(general),
              "0b000000080000000800000008000000" "08" "00" "01" "0400" "0200" "a000" "6400"
              "6400" "00000000" "0000" "08" "f81e1e1e" "00000000");
    const TorelBytes keyed = EncodeKeyed(p);
    ASSERT_EQ(keyed.size(), 26u);
    EXPECT_EQ(le32(keyed, 2), 0x60002000u);
    EXPECT_EQ(le32(keyed, 14), 0x08A3B8B0u);
    EXPECT_EQ(le32(keyed, 22), 2072u);
    EXPECT_EQ(EncodeKeyedRead().size(), 14u);

    ModuleVideoParams back;
    ASSERT_TRUE(DecodeGeneral(general, back));
    EXPECT_EQ(back.overlayResults, 0);
    EXPECT_FALSE(DecodeGeneral(TorelBytes(18), back));

    // The keyed reply carries the values at 2, 6 and 10.
    struct Case {
        uint32_t flag;
        int sent;
        int read;
    };
    for (const Case& c : {Case{1, 3, 3}, Case{0, 3, 4}, Case{0, 4, 4}, Case{1, 0, 0}, Case{1, 9, 9}}) {
        TorelBytes reply = {0, 3};
        orlextest::putLe32(reply, c.flag);
        orlextest::putLe32(reply, SensitivityCode(c.sent));
        orlextest::putLe32(reply, MinSizeCode(5));
        ModuleVideoParams r;
        r.minObjectSize = 1;
        ASSERT_TRUE(DecodeKeyed(reply, r));
        EXPECT_EQ(r.videoFlag, c.flag);
        EXPECT_EQ(r.sensitivity, c.read) << c.sent << " flag " << c.flag;
        EXPECT_EQ(r.minObjectSize, 5);
    }
    TorelBytes unknown = {0, 3};
    orlextest::putLe32(unknown, 1);
    orlextest::putLe32(unknown, 0x12345678);
    orlextest::putLe32(unknown, 5);
    ModuleVideoParams r;
    r.sensitivity = 6;
    r.minObjectSize = 7;
    ASSERT_TRUE(DecodeKeyed(unknown, r));
    EXPECT_EQ(r.sensitivity, 0);
    EXPECT_EQ(r.minObjectSize, 7);  // unchanged when no code matches
    EXPECT_EQ(SensitivityCode(3), SensitivityCode(4));
    EXPECT_EQ(SensitivityCode(0), 0x15A3B8B0u);
}

TEST(TorelBodies, RetrogradeDirectionDegrees) {
    EXPECT_EQ(DirectionDegrees(0.0), 360u);
    EXPECT_EQ(DirectionDegrees(-kPi / 2), 270u);
    EXPECT_EQ(DirectionDegrees(kPi / 2), 90u);
    EXPECT_EQ(DirectionDegrees(kPi), 180u);

    ConverseDetectInfo rule;
    auto region = std::make_unique<SAConverseDetectPolygon>();
    AddClosed(*region, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    region->SetDirection({5, -100});  // -pi/2
    rule.regions.push_back(std::move(region));
    const TorelBytes body = EncodeConverse(rule);
    ASSERT_EQ(body.size(), 14u + 22u + 4u * 4u);
    EXPECT_EQ(le32(body, 15), 270u);
    EXPECT_EQ(le16(body, 19), 5u);                       // tip x
    EXPECT_EQ(static_cast<int16_t>(le16(body, 21)), -35);  // tip y
    EXPECT_EQ(le16(body, 23), 5u);                       // centroid
    EXPECT_EQ(body[35], 4);

    ConverseDetectInfo back;
    ASSERT_TRUE(DecodeConverse(body, back));
    ASSERT_EQ(back.regions.size(), 1u);
    const auto* r = dynamic_cast<SAConverseDetectPolygon*>(back.regions[0].get());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->hasDirection);
    EXPECT_NEAR(r->direction, -kPi / 2, 1e-9);
    EXPECT_EQ(r->lines().size(), 4u);

    // Without a direction the arrow still goes out, as 0 radians.
    ConverseDetectInfo unset;
    auto plain = std::make_unique<SAConverseDetectPolygon>();
    AddClosed(*plain, {{0, 0}, {10, 0}, {10, 10}});
    unset.regions.push_back(std::move(plain));
    EXPECT_EQ(le32(EncodeConverse(unset), 15), 360u);
}

TEST(TorelBodies, CrossLineSidesRoundTrip) {
    struct Case {
        const char* name;
        SALine segment;
        int mode;
        uint8_t side;
    };
    const Case cases[] = {
        {"right, mode 0", {0, 0, 100, 0}, 0, 0},
        {"right, mode 1", {0, 0, 100, 0}, 1, 1},
        {"left, mode 0", {100, 200, 0, 200}, 0, 1},
        {"down, mode 0", {0, 0, 0, 100}, 0, 1},
        {"down, mode 1", {0, 0, 0, 100}, 1, 0},
        {"right near the origin, mode 0", {0, 0, 2, 0}, 0, 0},
        {"right near the origin, mode 1", {0, 0, 2, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        CrossLineInfo rule;
        auto line = std::make_unique<SACrossLinePolygon>();
        line->AddLine(c.segment);
        line->crossMode = c.mode;
        rule.regions.push_back(std::move(line));
        const TorelBytes body = EncodeCrossLine(rule);
        ASSERT_EQ(body.size(), 14u + 28u) << c.name;
        EXPECT_EQ(body[0], 1) << c.name;
        EXPECT_EQ(le32(body, 6), 300u) << c.name;
        EXPECT_EQ(body[14 + 9], 1) << c.name;
        EXPECT_EQ(body[14 + 10], c.side) << c.name;
        const SALine a = ComputeCrossArrow(c.segment, c.mode);
        EXPECT_EQ(static_cast<int16_t>(le16(body, 14 + 12)), a.x2) << c.name;  // tip first
        EXPECT_EQ(static_cast<int16_t>(le16(body, 14 + 16)), a.x1) << c.name;

        CrossLineInfo back;
        ASSERT_TRUE(DecodeCrossLine(body, back)) << c.name;
        ASSERT_EQ(back.regions.size(), 1u) << c.name;
        EXPECT_EQ(dynamic_cast<SACrossLinePolygon&>(*back.regions[0]).crossMode, c.mode)
            << c.name;
    }

    // Undirected segments carry zeros after the coordinates; N = 0 leaves
    // one empty polyline.
    CrossLineInfo both;
    auto line = std::make_unique<SACrossLinePolygon>();
    line->AddLine({1, 2, 3, 4});
    line->crossMode = 2;
    both.regions.push_back(std::move(line));
    const TorelBytes body = EncodeCrossLine(both);
    ASSERT_EQ(body.size(), 14u + 28u);
    EXPECT_EQ(toHex(TorelBytes(body.begin() + 14 + 9, body.end())), std::string(38, '0'));
    // A zero-length segment from the module is dropped: its side would not
    // survive a round trip.
    TorelBytes point = body;
    point[14 + 5] = 1;
    point[14 + 7] = 2;
    point[14 + 9] = 1;  // directed
    CrossLineInfo dropped;
    ASSERT_TRUE(DecodeCrossLine(point, dropped));
    ASSERT_EQ(dropped.regions.size(), 1u);
    EXPECT_TRUE(dropped.regions[0]->lines().empty());

    CrossLineInfo none;
    ASSERT_TRUE(DecodeCrossLine(EncodeCrossLine(CrossLineInfo()), none));
    ASSERT_EQ(none.regions.size(), 1u);
    EXPECT_TRUE(none.regions[0]->lines().empty());
}

TEST(TorelBodies, LostRectangleAndEmptyRule) {
    LostDetectInfo rule;
    auto rect = std::make_unique<SAPolygon>();
    AddClosed(*rect, {{10, 20}, {10, 80}, {50, 80}, {50, 20}});
    rule.regions.push_back(std::move(rect));
    const TorelBytes body = EncodeLost(rule);
    ASSERT_EQ(body.size(), 19u + 9u);
    EXPECT_EQ(toHex(TorelBytes(body.begin() + 19, body.end())), "01" "0a00" "1400" "3200" "5000");
    LostDetectInfo back;
    ASSERT_TRUE(DecodeLost(body, back));
    ASSERT_EQ(back.regions.size(), 1u);
    EXPECT_EQ(back.regions[0]->lines().size(), 4u);
    EXPECT_EQ(back.regions[0]->bounds.right, 50);
    EXPECT_EQ(back.regions[0]->bounds.bottom, 80);

    // A flat rectangle drops its zero-length sides.
    TorelBytes flat = body;
    flat[19 + 7] = 20;  // bottom = top
    flat[19 + 8] = 0;
    ASSERT_TRUE(DecodeLost(flat, back));
    EXPECT_EQ(back.regions[0]->lines().size(), 2u);

    // A rule without regions: count 0 and no list.
    const TorelBytes empty = EncodeCrossNet(CrossNetInfo());
    EXPECT_EQ(empty.size(), 10u);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(empty[1], 1);
    EXPECT_EQ(EncodeSpray(SprayDetectParams()).size(), 19u);
}

TEST(TorelBodies, BadCountsLeaveTheRuleUnchanged) {
    CrossNetInfo rule;
    auto region = std::make_unique<SAPolygon>();
    AddClosed(*region, {{1, 1}, {9, 1}, {9, 9}});
    rule.regions.push_back(std::move(region));
    rule.alarmThreshold = 3;
    rule.enabled = false;
    const TorelBytes good = EncodeCrossNet(rule);

    struct Case {
        const char* name;
        TorelBytes body;
    };
    TorelBytes countPast = good;
    countPast[0] = 2;
    TorelBytes cornersPast = good;
    cornersPast[11] = 4;
    TorelBytes tooManyRegions = good;
    tooManyRegions[0] = 5;
    TorelBytes tooManyCorners = EncodeCrossNet(CrossNetInfo());
    tooManyCorners[0] = 1;
    tooManyCorners.push_back(1);
    tooManyCorners.push_back(13);
    tooManyCorners.resize(tooManyCorners.size() + 13 * 4);
    const Case cases[] = {
        {"region count past the body", countPast},
        {"corner count past the body", cornersPast},
        {"more regions than maxRegions", tooManyRegions},
        {"more corners than maxPoints", tooManyCorners},
        {"fixed fields cut", TorelBytes(good.begin(), good.begin() + 5)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeCrossNet(c.body, rule)) << c.name;
        EXPECT_EQ(rule.regions.size(), 1u) << c.name;
        EXPECT_EQ(rule.alarmThreshold, 3) << c.name;
        EXPECT_FALSE(rule.enabled) << c.name;
    }

    // Colour bytes outside 1..15 give entry 0; repeated points stay as
    // zero-length segments.
    TorelBytes odd = good;
    odd[1] = 0;
    odd[12] = odd[16];  // second corner = first
    odd[13] = odd[17];
    odd[14] = odd[18];
    odd[15] = odd[19];
    ASSERT_TRUE(DecodeCrossNet(odd, rule));
    EXPECT_EQ(rule.colorIndex, 0);
    EXPECT_TRUE(rule.enabled);
    EXPECT_EQ(rule.regions[0]->lines().size(), 3u);
    odd[1] = 200;
    ASSERT_TRUE(DecodeCrossNet(odd, rule));
    EXPECT_EQ(rule.colorIndex, 0);
}

// Random regions of up to maxRegions and maxPoints for every rule kind.
class TorelRoundTrip : public ::testing::Test {
protected:
    std::mt19937 m_rng{53};
    std::vector<SAPoint> Corners(int max) {
        std::uniform_int_distribution<int> n(3, max);
        std::uniform_int_distribution<int> xy(0, 719);
        std::vector<SAPoint> c;
        const int count = n(m_rng);
        for (int i = 0; i < count; ++i) {
            c.push_back({xy(m_rng), xy(m_rng) % 576});
        }
        return c;
    }
    template <typename Rule>
    void Fill(Rule& rule) {
        std::uniform_int_distribution<int> regions(0, rule.maxRegions);
        const int count = regions(m_rng);
        for (int i = 0; i < count; ++i) {
            auto r = rule.NewRegion();
            AddClosed(*r, Corners(rule.maxPoints));
            rule.regions.push_back(std::move(r));
        }
        rule.colorIndex = static_cast<int>(m_rng() % 15);
    }
    template <typename Rule>
    static std::vector<std::vector<SAPoint>> CornersOf(const Rule& rule) {
        std::vector<std::vector<SAPoint>> out;
        for (const auto& r : rule.regions) {
            out.push_back(r->Corners());
        }
        return out;
    }
};

TEST_F(TorelRoundTrip, EveryRuleKind) {
    for (int round = 0; round < 20; ++round) {
        TrackingDetectInfo tracking;
        Fill(tracking);
        tracking.alarmOnly = 1;
        tracking.showTrail = 0;
        TrackingDetectInfo t2;
        ASSERT_TRUE(DecodeTracking(EncodeTracking(tracking), t2));
        EXPECT_EQ(CornersOf(t2), CornersOf(tracking));
        EXPECT_EQ(t2.alarmOnly, 1);
        EXPECT_EQ(t2.showTrail, 0);
        EXPECT_EQ(t2.colorIndex, tracking.colorIndex);

        WanderDetectInfo wander;
        Fill(wander);
        wander.minDuration = 1234;
        WanderDetectInfo w2;
        ASSERT_TRUE(DecodeWander(EncodeWander(wander), w2));
        EXPECT_EQ(CornersOf(w2), CornersOf(wander));
        EXPECT_EQ(w2.minDuration, 1234);

        StaticDetectInfo left;
        Fill(left);
        left.autoCancel = false;
        left.grayThreshold = 200;
        left.delayTime = 77;
        StaticDetectInfo s2;
        ASSERT_TRUE(DecodeStatic(EncodeStatic(left), s2));
        EXPECT_EQ(CornersOf(s2), CornersOf(left));
        EXPECT_FALSE(s2.autoCancel);
        EXPECT_EQ(s2.grayThreshold, 200);
        EXPECT_EQ(s2.delayTime, 77);
        EXPECT_EQ(s2.extraValue, 11);

        ConverseDetectInfo converse;
        Fill(converse);
        for (auto& r : converse.regions) {
            dynamic_cast<SAConverseDetectPolygon&>(*r).SetDirection(
                {static_cast<int>(m_rng() % 720), static_cast<int>(m_rng() % 576)});
        }
        ConverseDetectInfo c2;
        ASSERT_TRUE(DecodeConverse(EncodeConverse(converse), c2));
        EXPECT_EQ(CornersOf(c2), CornersOf(converse));
        for (size_t i = 0; i < c2.regions.size(); ++i) {
            const double sent = dynamic_cast<SAConverseDetectPolygon&>(*converse.regions[i]).direction;
            const double got = dynamic_cast<SAConverseDetectPolygon&>(*c2.regions[i]).direction;
            EXPECT_NEAR(std::remainder(sent - got, 2 * kPi), 0.0, 1.01 * kPi / 180);
        }

        CrossNetInfo area;
        Fill(area);
        CrossNetInfo a2;
        ASSERT_TRUE(DecodeCrossNet(EncodeCrossNet(area), a2));
        EXPECT_EQ(CornersOf(a2), CornersOf(area));

        SprayDetectParams spray;
        spray.colorIndex = 14;
        spray.damageLevel = 16;
        spray.extraFlag = true;
        SprayDetectParams p2;
        p2.enabled = false;
        ASSERT_TRUE(DecodeSpray(EncodeSpray(spray), p2));
        EXPECT_EQ(p2.colorIndex, 14);
        EXPECT_EQ(p2.damageLevel, 16);
        EXPECT_TRUE(p2.extraFlag);
        EXPECT_TRUE(p2.enabled);

        // Cross lines: polylines of up to four segments, their modes kept.
        CrossLineInfo lines;
        for (int k = 0; k < 3; ++k) {
            auto pl = std::make_unique<SACrossLinePolygon>();
            const auto c = Corners(5);
            for (size_t i = 0; i + 1 < c.size(); ++i) {
                pl->AddLine({c[i].x, c[i].y, c[i + 1].x, c[i + 1].y});
            }
            pl->crossMode = k;
            lines.regions.push_back(std::move(pl));
        }
        CrossLineInfo l2;
        ASSERT_TRUE(DecodeCrossLine(EncodeCrossLine(lines), l2));
        ASSERT_EQ(l2.regions.size(), lines.regions.size());
        for (size_t i = 0; i < l2.regions.size(); ++i) {
            EXPECT_EQ(l2.regions[i]->lines().size(), lines.regions[i]->lines().size());
            EXPECT_EQ(dynamic_cast<SACrossLinePolygon&>(*l2.regions[i]).crossMode,
                      static_cast<int>(i));
        }
    }
}

}  // namespace
