#include "browserctl/pages/analysis/TorelCodecs.h"

#include <algorithm>
#include <cmath>

#include "bedrock/ByteOrder.h"

namespace pages::analysis {

namespace B = ORLEX::Bytes;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kCrossLineConstant = 300;
constexpr size_t kMaxCount = 255;  // counts travel in one byte

struct SensitivityParts {
    uint32_t a;
    uint32_t b;
};
constexpr SensitivityParts kSensitivity[kSensitivityCount] = {
    {5, 26}, {5, 24}, {4, 22}, {4, 20}, {4, 20}, {3, 18}, {3, 16}, {2, 14}, {2, 12}, {2, 10},
};
constexpr uint32_t kMinSize[kMinSizeCount] = {129,  194,  324,  389,  518,  647,  712,
                                              842,  907,  1036, 1165, 1230, 1360, 1425,
                                              1554, 1683, 1748, 1878, 1943, 2072};

// Appends little-endian fields to a body.
class BodyWriter {
public:
    explicit BodyWriter(TorelBytes& out) : m_out(out) {}
    BodyWriter& u8(uint32_t v) {
        m_out.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    BodyWriter& u16(uint32_t v) {
        uint8_t b[2];
        B::storeLE16(b, static_cast<uint16_t>(v));
        m_out.insert(m_out.end(), b, b + 2);
        return *this;
    }
    BodyWriter& i16(int32_t v) { return u16(static_cast<uint16_t>(v)); }
    BodyWriter& u32(uint32_t v) {
        uint8_t b[4];
        B::storeLE32(b, v);
        m_out.insert(m_out.end(), b, b + 4);
        return *this;
    }
    BodyWriter& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    BodyWriter& point(SAPoint p) { return i16(p.x).i16(p.y); }

private:
    TorelBytes& m_out;
};

// Reads fields in order; every read past the body fails and stays failed.
class BodyReader {
public:
    BodyReader(const TorelBytes& body, size_t offset) : m_body(body), m_pos(offset) {
        m_ok = offset <= body.size();
    }
    bool ok() const { return m_ok; }
    uint32_t u8() {
        const bool fits = m_pos < m_body.size();
        const uint32_t v = fits && m_ok ? m_body[m_pos] : 0;
        take(fits, 1);
        return v;
    }
    uint32_t u16() {
        uint16_t v = 0;
        take(B::loadLE16(m_body.data(), m_body.size(), m_pos, v), 2);
        return v;
    }
    int32_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        uint32_t v = 0;
        take(B::loadLE32(m_body.data(), m_body.size(), m_pos, v), 4);
        return v;
    }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    void skip(size_t n) { take(m_body.size() - std::min(m_pos, m_body.size()) >= n, n); }

private:
    void take(bool fits, size_t n) {
        if (m_ok && fits) {
            m_pos += n;
        } else {
            m_ok = false;
        }
    }
    const TorelBytes& m_body;
    size_t m_pos;
    bool m_ok = true;
};

uint32_t ColorByte(int32_t colorIndex) {
    return static_cast<uint32_t>(colorIndex + 1);
}
int32_t ColorFromByte(uint32_t b) {
    return (b == 0 || b > kSAColorCount) ? 0 : static_cast<int32_t>(b) - 1;
}

size_t RegionCount(const DetectInfo& rule) {
    return std::min(rule.regions.size(), kMaxCount);
}

SABounds BoundsOf(const std::vector<SAPoint>& points) {
    SABounds b;
    if (points.empty()) {
        return b;
    }
    b.left = b.right = points[0].x;
    b.top = b.bottom = points[0].y;
    for (const SAPoint& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// n u16 points, at most maxPoints, as the closed polygon p1..pn back to p1.
bool ReadPolygon(BodyReader& in, int32_t maxPoints, SAPolygon& region) {
    const uint32_t n = in.u8();
    if (!in.ok() || static_cast<int64_t>(n) > maxPoints) {
        return false;
    }
    std::vector<SAPoint> points;
    for (uint32_t i = 0; i < n; ++i) {
        const auto x = static_cast<int32_t>(in.u16());
        const auto y = static_cast<int32_t>(in.u16());
        points.push_back({x, y});
    }
    if (!in.ok()) {
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const SAPoint& a = points[i];
        const SAPoint& b = points[(i + 1) % points.size()];
        region.AppendRawLine({a.x, a.y, b.x, b.y});
    }
    region.bounds = BoundsOf(points);
    return true;
}

template <typename Rule>
bool DecodeRegionList(BodyReader& in, uint32_t count, const Rule& limits, Rule& out) {
    if (static_cast<int64_t>(count) > limits.maxRegions) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        in.skip(1);
        auto region = limits.NewRegion();
        if (!ReadPolygon(in, limits.maxPoints, *region)) {
            return false;
        }
        out.regions.push_back(std::move(region));
    }
    return in.ok();
}

// Replaces the rule's wire values and regions with the decoded ones.
template <typename Rule>
void Commit(Rule& rule, Rule& decoded) {
    static_cast<typename Rule::FieldsType&>(rule) = decoded;
    rule.colorIndex = decoded.colorIndex;
    rule.enabled = true;
    rule.ClearRegions();
    rule.regions = std::move(decoded.regions);
}

template <typename Rule>
bool DecodeListRule(const TorelBytes& body, size_t listOffset, Rule& rule,
                    void (*fields)(BodyReader&, Rule&)) {
    BodyReader in(body, 0);
    Rule decoded;
    const uint32_t count = in.u8();
    decoded.colorIndex = ColorFromByte(in.u8());
    fields(in, decoded);
    BodyReader list(body, listOffset);
    if (!in.ok() || !DecodeRegionList(list, count, rule, decoded)) {
        return false;
    }
    Commit(rule, decoded);
    return true;
}

void PutRuleHead(BodyWriter& w, const DetectInfo& r) {
    w.u8(static_cast<uint32_t>(RegionCount(r))).u8(ColorByte(r.colorIndex));
}

TorelBytes WithRegionList(TorelBytes head, const DetectInfo& r) {
    EncodeRegionList(r, head);
    return head;
}

}  // namespace

uint32_t SensitivityCode(int index) {
    const SensitivityParts& p = kSensitivity[std::clamp(index, 0, kSensitivityCount - 1)];
    return (p.a << 26) | (p.b << 20) | 0x3B8B0u;
}

uint32_t MinSizeCode(int index) {
    return kMinSize[std::clamp(index, 0, kMinSizeCount - 1)];
}

void EncodeRegionList(const DetectInfo& rule, TorelBytes& out) {
    BodyWriter w(out);
    for (size_t i = 0; i < RegionCount(rule); ++i) {
        const auto& lines = rule.regions[i]->lines();
        const size_t n = std::min(lines.size(), kMaxCount);
        w.u8(1).u8(static_cast<uint32_t>(n));
        for (size_t k = 0; k < n; ++k) {
            w.i16(lines[k].x1).i16(lines[k].y1);
        }
    }
}

TorelBytes EncodeGeneral(const ModuleVideoParams& p) {
    TorelBytes out;
    BodyWriter(out)
        .u32(11).u32(8).u32(8).u32(8)
        .u8(8).u8(p.overlayResults).u8(p.noiseReduction)
        .u16(4).u16(2).u16(160).u16(100).u16(100)
        .u32(0).u16(0).u8(8).u32(0x1E1E1EF8).u32(0);
    return out;
}

TorelBytes EncodeKeyed(const ModuleVideoParams& p) {
    TorelBytes out;
    BodyWriter(out)
        .u8(0x00).u8(0x03)
        .u32(kKeyVideoFlag).u32(p.videoFlag != 0 ? 1 : 0)
        .u32(kKeySensitivity).u32(SensitivityCode(p.sensitivity))
        .u32(kKeyMinSize).u32(MinSizeCode(p.minObjectSize));
    return out;
}

TorelBytes EncodeKeyedRead() {
    TorelBytes out;
    BodyWriter(out).u8(0x00).u8(0x03).u32(kKeyVideoFlag).u32(kKeySensitivity).u32(kKeyMinSize);
    return out;
}

TorelBytes EncodeTracking(const TrackingDetectInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.u8(r.alarmOnly).u8(r.showBox).u8(r.showTrail).u8(0).u32(0);
    return WithRegionList(std::move(out), r);
}

TorelBytes EncodeCrossNet(const CrossNetInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.s32(r.alarmThreshold).u32(0);
    return WithRegionList(std::move(out), r);
}

TorelBytes EncodeWander(const WanderDetectInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.s32(r.alarmThreshold).s32(r.extraValue).s32(r.minDuration).u32(0);
    return WithRegionList(std::move(out), r);
}

TorelBytes EncodeStatic(const StaticDetectInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.s32(r.decisionTime).s32(r.grayThreshold).u8(r.autoCancel ? 1 : 0).s32(r.delayTime)
        .s32(r.areaThreshold).u8(static_cast<uint32_t>(r.extraValue)).u32(0);
    return WithRegionList(std::move(out), r);
}

TorelBytes EncodeLost(const LostDetectInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.s32(r.decisionTime).u8(r.autoCancel ? 1 : 0).s32(r.delayTime).s32(r.areaThreshold).u32(0);
    for (size_t i = 0; i < RegionCount(r); ++i) {
        const SABounds& b = r.regions[i]->bounds;
        w.u8(1).i16(b.left).i16(b.top).i16(b.right).i16(b.bottom);
    }
    return out;
}

TorelBytes EncodeSpray(const SprayDetectParams& p) {
    TorelBytes out;
    BodyWriter(out)
        .u8(ColorByte(p.colorIndex)).s32(p.decisionTime).u8(p.autoCancel ? 1 : 0)
        .s32(p.delayTime).s32(p.damageLevel).u8(p.extraFlag ? 1 : 0).u32(0);
    return out;
}

uint8_t CrossSide(const SALine& segment, int32_t mode) {
    const SALine a = ComputeCrossArrow(segment, mode);
    return (a.x1 < a.x2 || (a.x1 == a.x2 && a.y1 < a.y2)) ? 1 : 0;
}

int32_t CrossModeFromSide(const SALine& s, uint8_t side) {
    const bool flipped = s.y1 < s.y2 || (s.y1 == s.y2 && s.x2 < s.x1);
    if (flipped) {
        return side == 0 ? 1 : 0;
    }
    return side == 0 ? 0 : 1;
}

TorelBytes EncodeCrossLine(const CrossLineInfo& r) {
    std::vector<std::pair<const SALine*, int32_t>> segments;
    for (const auto& region : r.regions) {
        const auto* polyline = dynamic_cast<const SACrossLinePolygon*>(region.get());
        const int32_t mode = polyline != nullptr ? polyline->crossMode : 2;
        for (const SALine& l : region->lines()) {
            if (segments.size() < kMaxCount) {
                segments.emplace_back(&l, mode);
            }
        }
    }
    TorelBytes out;
    BodyWriter w(out);
    w.u8(static_cast<uint32_t>(segments.size())).u8(ColorByte(r.colorIndex))
        .s32(r.alarmThreshold).u32(kCrossLineConstant).u32(0);
    for (const auto& [l, mode] : segments) {
        w.u8(1).i16(l->x1).i16(l->y1).i16(l->x2).i16(l->y2);
        if (mode == 2) {
            out.insert(out.end(), 19, 0);  // directed byte and the arrow
            continue;
        }
        const SALine a = ComputeCrossArrow(*l, mode);
        const SAArrowHeads heads = ComputeArrowHeads({a.x1, a.y1}, {a.x2, a.y2});
        w.u8(1).u8(CrossSide(*l, mode)).u8(1);
        w.i16(a.x2).i16(a.y2).i16(a.x1).i16(a.y1);
        w.point(heads.first).point(heads.second);
    }
    return out;
}

uint32_t DirectionDegrees(double direction) {
    if (!std::isfinite(direction)) {
        direction = 0.0;
    }
    if (!(direction > 0.0)) {
        direction += 2.0 * kPi;
    }
    return static_cast<uint32_t>(std::trunc(std::clamp(direction, 0.0, 4.0 * kPi) * 180.0 / kPi));
}

TorelBytes EncodeConverse(const ConverseDetectInfo& r) {
    TorelBytes out;
    BodyWriter w(out);
    PutRuleHead(w, r);
    w.s32(r.alarmThreshold).s32(r.angleTolerance).u32(0);
    for (size_t i = 0; i < RegionCount(r); ++i) {
        const SAPolygon& region = *r.regions[i];
        const auto* converse = dynamic_cast<const SAConverseDetectPolygon*>(&region);
        SAConverseDetectPolygon fallback;
        const SAConverseDetectPolygon& c = converse != nullptr ? *converse : fallback;
        const SAPoint centroid = c.GetCentroid();
        const SAPoint tip = c.ArrowTip();
        const SAArrowHeads heads = ComputeArrowHeads(centroid, tip);
        w.u8(1).u32(DirectionDegrees(c.direction)).point(tip).point(centroid);
        w.point(heads.first).point(heads.second);
        const auto& lines = region.lines();
        const size_t n = std::min(lines.size(), kMaxCount);
        w.u8(static_cast<uint32_t>(n));
        for (size_t k = 0; k < n; ++k) {
            w.i16(lines[k].x1).i16(lines[k].y1);
        }
    }
    return out;
}

bool DecodeGeneral(const TorelBytes& body, ModuleVideoParams& p) {
    BodyReader in(body, 17);
    const uint32_t overlay = in.u8();
    const uint32_t noise = in.u8();
    if (!in.ok()) {
        return false;
    }
    p.overlayResults = overlay != 0 ? 1 : 0;
    p.noiseReduction = noise != 0 ? 1 : 0;
    return true;
}

bool DecodeKeyed(const TorelBytes& body, ModuleVideoParams& p) {
    BodyReader in(body, 2);
    const uint32_t flag = in.u32();
    const uint32_t sensitivity = in.u32();
    const uint32_t minSize = in.u32();
    if (!in.ok()) {
        return false;
    }
    p.videoFlag = flag != 0 ? 1 : 0;
    p.sensitivity = 0;
    for (int i = 0; i < kSensitivityCount; ++i) {
        if (i == 3 && p.videoFlag == 0) {
            continue;
        }
        if (kSensitivity[i].a == (sensitivity >> 26) &&
            kSensitivity[i].b == ((sensitivity >> 20) & 0x3F)) {
            p.sensitivity = i;
            break;
        }
    }
    for (int i = 0; i < kMinSizeCount; ++i) {
        if (kMinSize[i] == minSize) {
            p.minObjectSize = i;
            break;
        }
    }
    return true;
}

bool DecodeTracking(const TorelBytes& body, TrackingDetectInfo& r) {
    return DecodeListRule<TrackingDetectInfo>(body, 10, r, [](BodyReader& in,
                                                              TrackingDetectInfo& d) {
        d.alarmOnly = in.u8() != 0 ? 1 : 0;
        d.showBox = in.u8() != 0 ? 1 : 0;
        d.showTrail = in.u8() != 0 ? 1 : 0;
        in.skip(5);
    });
}

bool DecodeCrossNet(const TorelBytes& body, CrossNetInfo& r) {
    return DecodeListRule<CrossNetInfo>(body, 10, r, [](BodyReader& in, CrossNetInfo& d) {
        d.alarmThreshold = in.s32();
        in.skip(4);
    });
}

bool DecodeWander(const TorelBytes& body, WanderDetectInfo& r) {
    return DecodeListRule<WanderDetectInfo>(body, 18, r, [](BodyReader& in, WanderDetectInfo& d) {
        d.alarmThreshold = in.s32();
        d.extraValue = in.s32();
        d.minDuration = in.s32();
        in.skip(4);
    });
}

bool DecodeStatic(const TorelBytes& body, StaticDetectInfo& r) {
    return DecodeListRule<StaticDetectInfo>(body, 24, r, [](BodyReader& in, StaticDetectInfo& d) {
        d.decisionTime = in.s32();
        d.grayThreshold = in.s32();
        d.autoCancel = in.u8() != 0;
        d.delayTime = in.s32();
        d.areaThreshold = in.s32();
        d.extraValue = static_cast<int32_t>(in.u8());
        in.skip(4);
    });
}

bool DecodeLost(const TorelBytes& body, LostDetectInfo& r) {
    BodyReader in(body, 0);
    LostDetectInfo d;
    const uint32_t count = in.u8();
    d.colorIndex = ColorFromByte(in.u8());
    d.decisionTime = in.s32();
    d.autoCancel = in.u8() != 0;
    d.delayTime = in.s32();
    d.areaThreshold = in.s32();
    in.skip(4);
    if (!in.ok() || static_cast<int64_t>(count) > r.maxRegions) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        in.skip(1);
        const int32_t left = in.i16();
        const int32_t top = in.i16();
        const int32_t right = in.i16();
        const int32_t bottom = in.i16();
        if (!in.ok()) {
            return false;
        }
        auto region = r.NewRegion();
        region->AddLine({left, top, left, bottom});
        region->AddLine({left, bottom, right, bottom});
        region->AddLine({right, bottom, right, top});
        region->AddLine({right, top, left, top});
        d.regions.push_back(std::move(region));
    }
    Commit(r, d);
    return true;
}

bool DecodeSpray(const TorelBytes& body, SprayDetectParams& p) {
    BodyReader in(body, 0);
    SprayDetectParams d;
    d.colorIndex = ColorFromByte(in.u8());
    d.decisionTime = in.s32();
    d.autoCancel = in.u8() != 0;
    d.delayTime = in.s32();
    d.damageLevel = in.s32();
    d.extraFlag = in.u8() != 0;
    in.skip(4);
    if (!in.ok()) {
        return false;
    }
    d.enabled = true;
    p = d;
    return true;
}

bool DecodeCrossLine(const TorelBytes& body, CrossLineInfo& r) {
    BodyReader in(body, 0);
    CrossLineInfo d;
    const uint32_t n = in.u8();
    d.colorIndex = ColorFromByte(in.u8());
    d.alarmThreshold = in.s32();
    in.skip(8);
    if (!in.ok()) {
        return false;
    }
    auto current = std::make_unique<SACrossLinePolygon>();
    std::vector<SAPoint> points;
    auto flush = [&]() {
        current->bounds = BoundsOf(points);
        d.regions.push_back(std::move(current));
        points.clear();
    };
    for (uint32_t i = 0; i < n; ++i) {
        in.skip(1);
        SALine l;
        l.x1 = static_cast<int32_t>(in.u16());
        l.y1 = static_cast<int32_t>(in.u16());
        l.x2 = static_cast<int32_t>(in.u16());
        l.y2 = static_cast<int32_t>(in.u16());
        const uint32_t directed = in.u8();
        const auto side = static_cast<uint8_t>(in.u8());
        in.skip(17);
        if (!in.ok()) {
            return false;
        }
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            continue;  // a point has no crossing side; regions hold no such segment
        }
        const int32_t mode = directed == 0 ? 2 : CrossModeFromSide(l, side);
        const auto& lines = current->lines();
        const bool continues = !lines.empty() && lines.back().x2 == l.x1 &&
                               lines.back().y2 == l.y1 && current->crossMode == mode;
        if (!lines.empty() && !continues) {
            flush();
            current = std::make_unique<SACrossLinePolygon>();
        }
        current->crossMode = mode;
        if (static_cast<int64_t>(current->lines().size()) >= r.maxPoints ||
            static_cast<int64_t>(d.regions.size()) >= r.maxRegions) {
            return false;
        }
        if (current->lines().empty()) {
            points.push_back({l.x1, l.y1});
        }
        points.push_back({l.x2, l.y2});
        current->AppendRawLine(l);
    }
    flush();
    Commit(r, d);
    return true;
}

bool DecodeConverse(const TorelBytes& body, ConverseDetectInfo& r) {
    BodyReader in(body, 0);
    ConverseDetectInfo d;
    const uint32_t count = in.u8();
    d.colorIndex = ColorFromByte(in.u8());
    d.alarmThreshold = in.s32();
    d.angleTolerance = in.s32();
    in.skip(4);
    if (!in.ok() || static_cast<int64_t>(count) > r.maxRegions) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        in.skip(1);
        const uint32_t degrees = in.u32();
        in.skip(16);
        auto region = std::make_unique<SAConverseDetectPolygon>();
        if (!ReadPolygon(in, r.maxPoints, *region)) {
            return false;
        }
        double direction = static_cast<double>(degrees) * kPi / 180.0;
        if (direction > kPi) {
            direction -= 2.0 * kPi;
        }
        region->direction = direction;
        region->hasDirection = true;
        d.regions.push_back(std::move(region));
    }
    Commit(r, d);
    return true;
}

std::optional<TorelBytes> EncodeTorelBody(uint16_t code, const TorelParameters& params) {
    auto with = [&](auto tag, auto encode) -> std::optional<TorelBytes> {
        using Ptr = decltype(tag);
        const auto* const* record = std::get_if<Ptr>(&params);
        if (record == nullptr || *record == nullptr) {
            return std::nullopt;
        }
        return encode(**record);
    };
    switch (code) {
    case kTorelReadGeneral:
    case kTorelReadTracking:
    case kTorelReadCrossNet:
    case kTorelReadCrossLine:
    case kTorelReadLost:
    case kTorelReadStatic:
    case kTorelReadWander:
    case kTorelReadConverse:
    case kTorelReadSpray:
        return TorelBytes{};
    case kTorelReadKeyed:
        return EncodeKeyedRead();
    case kTorelWriteGeneral:
        return with(static_cast<const ModuleVideoParams*>(nullptr), EncodeGeneral);
    case kTorelWriteKeyed:
        return with(static_cast<const ModuleVideoParams*>(nullptr), EncodeKeyed);
    case kTorelWriteTracking:
        return with(static_cast<const TrackingDetectInfo*>(nullptr), EncodeTracking);
    case kTorelWriteCrossNet:
        return with(static_cast<const CrossNetInfo*>(nullptr), EncodeCrossNet);
    case kTorelWriteCrossLine:
        return with(static_cast<const CrossLineInfo*>(nullptr), EncodeCrossLine);
    case kTorelWriteLost:
        return with(static_cast<const LostDetectInfo*>(nullptr), EncodeLost);
    case kTorelWriteStatic:
        return with(static_cast<const StaticDetectInfo*>(nullptr), EncodeStatic);
    case kTorelWriteWander:
        return with(static_cast<const WanderDetectInfo*>(nullptr), EncodeWander);
    case kTorelWriteConverse:
        return with(static_cast<const ConverseDetectInfo*>(nullptr), EncodeConverse);
    case kTorelWriteSpray:
        return with(static_cast<const SprayDetectParams*>(nullptr), EncodeSpray);
    default:
        return std::nullopt;
    }
}

std::optional<TorelFrame> BuildTorelFrame(uint16_t code, const TorelParameters& params,
                                          uint32_t& counter) {
    auto body = EncodeTorelBody(code, params);
    if (!body) {
        return std::nullopt;
    }
    TorelFrame frame;
    frame.sequence = counter;
    frame.bytes = BuildTorelFrameBytes(counter, code, *body);
    ++counter;
    return frame;
}

}  // namespace pages::analysis
