#include "prodtest/EncodeBitrateRange.h"

#include <algorithm>
#include <strings.h>

namespace QCHELPER {

namespace {

const char* const kResolutionNames[kResolutionCount] = {
    "D1",   "HD1",        "BCIF", "CIF",  "QCIF", "VGA",  "QVGA",  "SVCD",       "QQVGA",
    "720p", "1080p",      "SVGA", "XVGA", "WXGA", "SXGA", "WSXGA", "UXGA",       "WUXGA",
    "960P", "2048*1536P", "500W", "600W", "800W", "4K",   "8K",    "2688*1520P",
};

struct SizeRow {
    const char* name;
    PictureSize size;
    PictureSize size480;  // video standard 1
};
const SizeRow kSizes[] = {
    {"D1", {704, 576}, {704, 480}},        {"HD1", {704, 288}, {704, 240}},
    {"BCIF", {352, 576}, {352, 480}},      {"CIF", {352, 288}, {352, 240}},
    {"QCIF", {176, 144}, {176, 120}},      {"VGA", {640, 480}, {640, 480}},
    {"QVGA", {320, 240}, {320, 240}},      {"SVCD", {480, 480}, {480, 480}},
    {"QQVGA", {160, 128}, {160, 128}},     {"720p", {1280, 720}, {1280, 720}},
    {"1080p", {1920, 1080}, {1920, 1080}}, {"SVGA", {800, 592}, {800, 592}},
    {"XVGA", {1024, 768}, {1024, 768}},    {"WXGA", {1280, 800}, {1280, 800}},
    {"SXGA", {1280, 1024}, {1280, 1024}},  {"WSXGA", {1600, 1024}, {1600, 1024}},
    {"UXGA", {1600, 1200}, {1600, 1200}},  {"WUXGA", {1920, 1200}, {1920, 1200}},
};

// The CIF picture (352 x 288) the rates are given for.
constexpr long long kCifPixels = 101376;
constexpr long long kLowRatePer50 = 364;
constexpr long long kHighRatePer50 = 2080;
constexpr long long kSvacLowCap = 3072;
constexpr long long kSvacHighCap = 10240;

long long RateFor(long long perFifty, int fps, PictureSize size) {
    return perFifty * fps / 50 * size.width * size.height / kCifPixels;
}

}  // namespace

const char* ResolutionName(int index) {
    return index >= 0 && index < kResolutionCount ? kResolutionNames[index] : nullptr;
}

PictureSize ResolutionSize(const std::string& name, int videoStandard) {
    const SizeRow* row = &kSizes[0];
    for (const SizeRow& r : kSizes) {
        if (strcasecmp(r.name, name.c_str()) == 0) {
            row = &r;
            break;
        }
    }
    return videoStandard == 1 ? row->size480 : row->size;
}

long long RoundBitrate(long long v) {
    if (v < 4) {
        return v;
    }
    long long power = 1;
    while (power <= v / 2) {
        power *= 2;
    }
    long long quarter = power / 4;
    return (v + quarter / 2) / quarter * quarter;
}

BitrateRange ComputeBitrateRange(PictureSize size, int fps, bool svacCaps) {
    BitrateRange range{};
    range.low = RoundBitrate(RateFor(kLowRatePer50, fps, size));
    range.high = RoundBitrate(RateFor(kHighRatePer50, fps, size));
    range.recommended = RoundBitrate((range.low + range.high) / 2);
    if (svacCaps) {
        range.low = std::min(range.low, kSvacLowCap);
        range.high = std::min(range.high, kSvacHighCap);
    }
    return range;
}

}  // namespace QCHELPER
