#pragma once

// The regions of the analysis canvases and the rule records that group them:
// closed polygons (tracking, intrusion, loitering, left object, and the
// rectangles of lost object), open cross-line polylines with a crossing side,
// and retrograde polygons with a permitted direction. Coordinates are integer
// canvas pixels, origin top-left, y downwards. Everything runs on the page's
// UI thread.
//
// The _EX twins at the end are the area editor's family: the same layouts and
// behaviour, with plain polygons only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Gdiplus {
class Pen;
class Graphics;
class Image;
class Color;
}  // namespace Gdiplus

#include "browserctl/core/Kq410Export.h"

namespace pages::analysis {

// One segment; plain record.
struct SALine {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};
using SALine_EX = SALine;

struct SAPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SAPoint& o) const { return x == o.x && y == o.y; }
};

// Kept in this order: top (smallest y), left, right, bottom (largest y).
struct SABounds {
    int32_t top = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Colour table of the rules: 15 opaque colours. An index outside 0..14 gives
// entry 0, so the table is never read outside its entries.
constexpr int kSAColorCount = 15;
struct SARgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};
KQ410_API SARgb SAColor(int index);
KQ410_API Gdiplus::Color SAPenColor(int index);

// The drawing surface of one canvas. The page creates the graphics object once
// the canvas window exists; the background is replaced by every new picture.
class KQ410_API SAGraphics {
public:
    SAGraphics();
    SAGraphics(int32_t w, int32_t h);
    virtual ~SAGraphics();
    SAGraphics(const SAGraphics&) = delete;
    SAGraphics& operator=(const SAGraphics&) = delete;

    int32_t width = 720;
    int32_t height = 576;
    std::unique_ptr<Gdiplus::Graphics> graphics;
    std::unique_ptr<Gdiplus::Image> background;
};
using SAGraphics_EX = SAGraphics;  // the area editor makes it 704 x 576

// A region: segments where each one starts where the previous one ended and
// none has its start equal to its end. A closed polygon ends with a segment
// back to the first start, so the segments' starts are its corners.
class KQ410_API SAPolygon {
public:
    SAPolygon() = default;
    virtual ~SAPolygon();
    SAPolygon(const SAPolygon&) = delete;
    SAPolygon& operator=(const SAPolygon&) = delete;

    // Draws every segment with pen; nothing without a graphics object.
    virtual void Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const;
    // Whether the point lies inside the corner polygon by the even-odd rule;
    // false for fewer than three segments.
    virtual bool HitTest(SAPoint point) const;
    // A new region of the same class: segments through AddLine, then the
    // class's own fields.
    virtual std::unique_ptr<SAPolygon> Copy() const;

    // Appends a copy when the segment continues the region and is not a
    // point; else refuses (false) and changes nothing.
    bool AddLine(const SALine& line);
    // Appends without the continuity checks (decoded regions keep repeated
    // corners as zero-length segments); bounds are the caller's.
    void AppendRawLine(const SALine& line) { m_lines.push_back(line); }
    // Frees every segment; the bounds stay as they were.
    void ClearLines() { m_lines.clear(); }
    // Moves every segment and the bounds by (dx, dy).
    void Offset(int32_t dx, int32_t dy);

    const std::vector<SALine>& lines() const { return m_lines; }
    std::vector<SAPoint> Corners() const;

    SABounds bounds;

protected:
    void CopySegmentsTo(SAPolygon& target) const;

private:
    std::vector<SALine> m_lines;
};

// The area editor's region: the same behaviour.
class KQ410_API SAPolygon_EX : public SAPolygon {
public:
    ~SAPolygon_EX() override;
    std::unique_ptr<SAPolygon> Copy() const override;
};

// An open polyline of one cross-line rule.
class KQ410_API SACrossLinePolygon : public SAPolygon {
public:
    ~SACrossLinePolygon() override;
    // Each segment, and for modes 0 and 1 its crossing arrow (width 4, arrow
    // anchor at the arrow's end).
    void Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const override;
    // Whether the point lies within one pixel of the polyline.
    bool HitTest(SAPoint point) const override;
    std::unique_ptr<SAPolygon> Copy() const override;

    // 0 or 1: alarms for crossings towards one side (arrow shown); 2: both ways.
    int32_t crossMode = 0;
};

// A closed polygon of one retrograde rule with the permitted direction.
class KQ410_API SAConverseDetectPolygon : public SAPolygon {
public:
    ~SAConverseDetectPolygon() override;
    // The segments, then the direction arrow from the centroid once set.
    void Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const override;
    std::unique_ptr<SAPolygon> Copy() const override;

    // Mean of the segments' starts (integer division); (0, 0) when empty.
    SAPoint GetCentroid() const;
    // The direction from the centroid towards the point; sets hasDirection.
    void SetDirection(SAPoint point);
    // The arrow's tip: the centroid moved 40 pixels along direction.
    SAPoint ArrowTip() const;

    bool hasDirection = false;
    double direction = 0.0;  // radians from +x towards +y, -pi..pi
};

// The arrow across a cross-line segment: 40 long, perpendicular, centred;
// mode 0 points to the left of the walk from start to end, other modes right.
KQ410_API SALine ComputeCrossArrow(const SALine& segment, int32_t mode);

// The two barbs of an arrow from tail to tip: 15 back from the tip at 70 and
// 110 degrees from the shaft's angle, each cut to 16 bits.
struct SAArrowHeads {
    SAPoint first;
    SAPoint second;
};
KQ410_API SAArrowHeads ComputeArrowHeads(SAPoint tail, SAPoint tip);

// Deletes every object in owner through its virtual destructor and empties it.
template <typename T>
KQ410_API void DeleteAllElements(std::vector<std::unique_ptr<T>>& owner) {
    owner.clear();
}

// Base of the rule records, over the stored region class.
template <typename Region>
class BasicDetectInfo {
public:
    using RegionType = Region;
    BasicDetectInfo() = default;
    virtual ~BasicDetectInfo() = default;
    BasicDetectInfo(const BasicDetectInfo&) = delete;
    BasicDetectInfo& operator=(const BasicDetectInfo&) = delete;
    BasicDetectInfo(BasicDetectInfo&&) noexcept = default;
    BasicDetectInfo& operator=(BasicDetectInfo&&) noexcept = default;

    // Destroys every region; selection state is left alone.
    void ClearRegions() { DeleteAllElements(regions); }
    // A new empty region of the rule's class.
    virtual std::unique_ptr<Region> NewRegion() const { return std::make_unique<Region>(); }

    std::vector<std::unique_ptr<Region>> regions;
    int32_t colorIndex = 0;  // 0..14
    bool enabled = true;
    int32_t selected = -1;  // selected or hovered region; -1 none
    bool selectionActive = false;
    int32_t maxRegions = 4;
    int32_t maxPoints = 12;
};
using DetectInfo = BasicDetectInfo<SAPolygon>;
using DetectInfo_EX = BasicDetectInfo<SAPolygon_EX>;

// The extra fields of each rule, shared by both families. Module time units
// are 3/25 s: 500 units are 60 s, 2500 units 300 s.
struct TrackingFields {
    static constexpr int32_t kMaxRegions = 1;
    uint8_t showBox = 1;
    uint8_t showTrail = 1;
    uint8_t alarmOnly = 0;
};
struct CrossLineFields {
    static constexpr int32_t kMaxRegions = 16;
    int32_t alarmThreshold = 4;  // slider 1..16
};
struct CrossNetFields {
    static constexpr int32_t kMaxRegions = 4;
    int32_t alarmThreshold = 8;
};
struct ConverseDetectFields {
    static constexpr int32_t kMaxRegions = 4;
    int32_t alarmThreshold = 8;
    int32_t angleTolerance = 45;  // degrees 15..60
};
struct WanderDetectFields {
    static constexpr int32_t kMaxRegions = 4;
    int32_t alarmThreshold = 8;
    int32_t extraValue = 64;
    int32_t minDuration = 500;
};
struct StaticDetectFields {
    static constexpr int32_t kMaxRegions = 4;
    int32_t decisionTime = 500;
    int32_t grayThreshold = 16;  // 0..255
    int32_t delayTime = 2500;
    int32_t areaThreshold = 8;  // slider 1..16
    int32_t extraValue = 11;
    bool autoCancel = true;
};
struct LostDetectFields {
    static constexpr int32_t kMaxRegions = 16;
    int32_t decisionTime = 500;
    int32_t delayTime = 2500;
    int32_t areaThreshold = 8;
    bool autoCancel = true;
};

// A rule record: the base, the rule's fields, and the class of new regions.
template <typename Base, typename Fields, typename Region>
class RuleRecord : public Base, public Fields {
public:
    using FieldsType = Fields;
    RuleRecord() { this->maxRegions = Fields::kMaxRegions; }
    std::unique_ptr<typename Base::RegionType> NewRegion() const override {
        return std::make_unique<Region>();
    }
};

using TrackingDetectInfo = RuleRecord<DetectInfo, TrackingFields, SAPolygon>;
using CrossLineInfo = RuleRecord<DetectInfo, CrossLineFields, SACrossLinePolygon>;
using CrossNetInfo = RuleRecord<DetectInfo, CrossNetFields, SAPolygon>;
using ConverseDetectInfo = RuleRecord<DetectInfo, ConverseDetectFields, SAConverseDetectPolygon>;
using WanderDetectInfo = RuleRecord<DetectInfo, WanderDetectFields, SAPolygon>;
using StaticDetectInfo = RuleRecord<DetectInfo, StaticDetectFields, SAPolygon>;
using LostDetectInfo = RuleRecord<DetectInfo, LostDetectFields, SAPolygon>;

// The twins hold plain polygons only (no cross-line or retrograde class).
using TrackingDetectInfo_EX = RuleRecord<DetectInfo_EX, TrackingFields, SAPolygon_EX>;
using CrossLineInfo_EX = RuleRecord<DetectInfo_EX, CrossLineFields, SAPolygon_EX>;
using CrossNetInfo_EX = RuleRecord<DetectInfo_EX, CrossNetFields, SAPolygon_EX>;
using ConverseDetectInfo_EX = RuleRecord<DetectInfo_EX, ConverseDetectFields, SAPolygon_EX>;
using WanderDetectInfo_EX = RuleRecord<DetectInfo_EX, WanderDetectFields, SAPolygon_EX>;
using StaticDetectInfo_EX = RuleRecord<DetectInfo_EX, StaticDetectFields, SAPolygon_EX>;
using LostDetectInfo_EX = RuleRecord<DetectInfo_EX, LostDetectFields, SAPolygon_EX>;

}  // namespace pages::analysis
