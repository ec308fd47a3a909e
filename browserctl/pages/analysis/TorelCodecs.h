#pragma once

// The bodies of the analysis module's commands: the page records that only
// the module protocol knows (general settings, spray paint), the command
// codes, and one encoder and one decoder per rule. Decoders read through one
// bounded reader: a count or an offset past the body, more regions than the
// rule's maxRegions or more corners than its maxPoints fail the decode and
// leave the record as it was. A colour byte of 0 or above 15 gives index 0.

#include <cstdint>
#include <optional>
#include <variant>

#include "browserctl/pages/analysis/SARegions.h"
#include "browserctl/pages/analysis/TorelProtocol.h"

#include "browserctl/core/Kq410Export.h"

namespace pages::analysis {

// Command codes: writes and their reads.
enum TorelCode : uint16_t {
    kTorelWriteGeneral = 26,
    kTorelReadGeneral = 27,
    kTorelWriteTracking = 32,
    kTorelReadTracking = 40,
    kTorelWriteCrossNet = 48,
    kTorelReadCrossNet = 56,
    kTorelWriteCrossLine = 64,
    kTorelReadCrossLine = 72,
    kTorelWriteLost = 80,
    kTorelReadLost = 88,
    kTorelWriteStatic = 96,
    kTorelReadStatic = 104,
    kTorelWriteWander = 112,
    kTorelReadWander = 120,
    kTorelWriteConverse = 128,
    kTorelReadConverse = 136,
    kTorelWriteSpray = 144,
    kTorelReadSpray = 152,
    kTorelWriteKeyed = 176,
    kTorelReadKeyed = 177,
};

// Spray-paint rule (no regions).
struct SprayDetectParams {
    int32_t colorIndex = 0;
    bool enabled = true;
    int32_t decisionTime = 125;  // module time units of 3/25 s
    bool autoCancel = true;
    int32_t delayTime = 2500;
    int32_t damageLevel = 8;  // 1..16
    bool extraFlag = false;
};

// The module's general analysis settings.
struct ModuleVideoParams {
    uint8_t noiseReduction = 1;
    uint8_t videoFlag = 1;
    uint8_t overlayResults = 1;
    int32_t sensitivity = 0;    // index 0..9
    int32_t minObjectSize = 0;  // index 0..19
};

constexpr int kSensitivityCount = 10;
constexpr int kMinSizeCount = 20;
constexpr uint32_t kKeyVideoFlag = 0x60002000;
constexpr uint32_t kKeySensitivity = 0x60003000;
constexpr uint32_t kKeyMinSize = 0x60003004;
// The wire value of a sensitivity or minimum-size index (index clamped).
KQ410_API uint32_t SensitivityCode(int index);
KQ410_API uint32_t MinSizeCode(int index);

// The record a command's body is encoded from; none for the reads.
using TorelParameters =
    std::variant<std::monostate, const ModuleVideoParams*, const TrackingDetectInfo*,
                 const CrossNetInfo*, const CrossLineInfo*, const LostDetectInfo*,
                 const StaticDetectInfo*, const WanderDetectInfo*, const ConverseDetectInfo*,
                 const SprayDetectParams*>;

struct TorelFrame {
    TorelBytes bytes;
    uint32_t sequence = 0;
};
// Builds the frame of code with the counter's value and increments it; fails
// (nothing taken) for an unknown code or a write without its record.
KQ410_API std::optional<TorelFrame> BuildTorelFrame(uint16_t code, const TorelParameters& params,
                                          uint32_t& counter);
// The body of a command; nothing for an unknown code or missing record.
KQ410_API std::optional<TorelBytes> EncodeTorelBody(uint16_t code, const TorelParameters& params);

// Region lists: per region u8 1, u8 n, n (x, y) starts.
KQ410_API void EncodeRegionList(const DetectInfo& rule, TorelBytes& out);

KQ410_API TorelBytes EncodeGeneral(const ModuleVideoParams& p);
KQ410_API TorelBytes EncodeKeyed(const ModuleVideoParams& p);
KQ410_API TorelBytes EncodeKeyedRead();
KQ410_API TorelBytes EncodeTracking(const TrackingDetectInfo& r);
KQ410_API TorelBytes EncodeCrossNet(const CrossNetInfo& r);
KQ410_API TorelBytes EncodeWander(const WanderDetectInfo& r);
KQ410_API TorelBytes EncodeStatic(const StaticDetectInfo& r);
KQ410_API TorelBytes EncodeLost(const LostDetectInfo& r);
KQ410_API TorelBytes EncodeSpray(const SprayDetectParams& p);
KQ410_API TorelBytes EncodeCrossLine(const CrossLineInfo& r);
KQ410_API TorelBytes EncodeConverse(const ConverseDetectInfo& r);

// Decoders: true and the record replaced (enabled set, regions rebuilt);
// false and the record untouched.
KQ410_API bool DecodeGeneral(const TorelBytes& body, ModuleVideoParams& p);
KQ410_API bool DecodeKeyed(const TorelBytes& body, ModuleVideoParams& p);
KQ410_API bool DecodeTracking(const TorelBytes& body, TrackingDetectInfo& r);
KQ410_API bool DecodeCrossNet(const TorelBytes& body, CrossNetInfo& r);
KQ410_API bool DecodeWander(const TorelBytes& body, WanderDetectInfo& r);
KQ410_API bool DecodeStatic(const TorelBytes& body, StaticDetectInfo& r);
KQ410_API bool DecodeLost(const TorelBytes& body, LostDetectInfo& r);
KQ410_API bool DecodeSpray(const TorelBytes& body, SprayDetectParams& p);
KQ410_API bool DecodeCrossLine(const TorelBytes& body, CrossLineInfo& r);
KQ410_API bool DecodeConverse(const TorelBytes& body, ConverseDetectInfo& r);

// A retrograde direction in whole degrees as sent: 0 radians is 360.
KQ410_API uint32_t DirectionDegrees(double direction);
// A cross-line segment's side byte, and the mode a decoded side gives back.
KQ410_API uint8_t CrossSide(const SALine& segment, int32_t mode);
KQ410_API int32_t CrossModeFromSide(const SALine& segment, uint8_t side);

}  // namespace pages::analysis
