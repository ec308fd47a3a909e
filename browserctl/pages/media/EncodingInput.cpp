#include "browserctl/pages/media/EncodingInput.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "browserctl/pages/engine/FieldCodec.h"

namespace media {

namespace {

struct SizeRow {
    const char* text;
    uint32_t width30, height30;  // video standard 1
    uint32_t width, height;      // any other standard
};

// Kept as it stands: from row 9 on the sizes do not match their labels
// ("H4M" is 1280 x 720, "960H" 1920 x 1080), and the devices' advice follows it.
constexpr SizeRow kSizes[] = {
    {"D1", 704, 480, 704, 576},        {"HD1", 704, 240, 704, 288},
    {"1080N", 352, 480, 352, 576},     {"CIF", 352, 240, 352, 288},
    {"QCIF", 176, 120, 176, 144},      {"VGA", 640, 480, 640, 480},
    {"QVGA", 320, 240, 320, 240},      {"SVCD", 480, 480, 480, 480},
    {"H3M", 160, 128, 160, 128},       {"H4M", 1280, 720, 1280, 720},
    {"960H", 1920, 1080, 1920, 1080},  {"720P", 800, 592, 800, 592},
    {"1.3MP", 1024, 768, 1024, 768},   {"UXGA", 1280, 800, 1280, 800},
    {"1080P", 1280, 1024, 1280, 1024}, {"WUXGA", 1600, 1024, 1600, 1024},
    {"4MP", 1600, 1200, 1600, 1200},   {"3MP", 1920, 1200, 1920, 1200},
};

constexpr uint32_t kSvacLowCap = 3072;
constexpr uint32_t kSvacHighCap = 10240;
constexpr int kBitRateMin = 10;
constexpr int kBitRateMax = 16000;
constexpr int kIFrameMax = 100;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

int AdviceRow(const std::string& text) {
    for (size_t r = 0; r < std::size(kSizes); ++r) {
        if (strcasecmp(text.c_str(), kSizes[r].text) == 0) {
            return static_cast<int>(r);
        }
    }
    return 0;
}

bool RowPictureSize(int row, int standard, uint32_t* width, uint32_t* height) {
    if (row < 0 || row >= static_cast<int>(std::size(kSizes))) {
        return false;
    }
    const SizeRow& r = kSizes[row];
    *width = standard == 1 ? r.width30 : r.width;
    *height = standard == 1 ? r.height30 : r.height;
    return true;
}

uint32_t RoundBitRate(uint32_t value) {
    if (value < 4) {
        return value;
    }
    int n = 31;
    while (((value >> n) & 1u) == 0) {
        --n;
    }
    const uint32_t step = (1u << n) / 4;
    const uint32_t rest = value % step;
    return value - rest + (rest >= step / 2 ? step : 0);
}

BitRateRange RecommendBitRate(const std::string& text, uint32_t fps, int standard, bool capSvac) {
    uint32_t w = 0;
    uint32_t h = 0;
    RowPictureSize(AdviceRow(text), standard, &w, &h);
    BitRateRange r;
    // In the device maker's order, unsigned: the products stay below 2^32 for 1..30 fps.
    r.low = RoundBitRate((fps * 364 / 50) * h * w / 101376);
    r.high = RoundBitRate((fps * 2080 / 50) * h * w / 101376);
    r.middle = RoundBitRate((r.low + r.high) / 2);
    if (capSvac) {
        r.low = std::min(r.low, kSvacLowCap);
        r.high = std::min(r.high, kSvacHighCap);
    }
    return r;
}

bool NormaliseBitRateText(std::string* text, int* value) {
    const int parsed = pages::ParseDecimal(text->c_str());
    const int v = std::clamp(parsed, kBitRateMin, kBitRateMax);
    *value = v;
    const bool rewrite = v != parsed || (text->size() > 1 && (*text)[0] == '0') || text->empty() ||
                         !IsDigit(text->front()) || !IsDigit(text->back());
    if (rewrite) {
        *text = std::to_string(v);
    }
    return rewrite;
}

bool NormaliseIFrameText(std::string* text, int minimum, int* value) {
    const int parsed = pages::ParseDecimal(text->c_str());
    const int v = std::clamp(parsed, minimum, kIFrameMax);
    *value = v;
    const bool rewrite = v != parsed || (text->size() > 1 && (*text)[0] == '0');
    if (rewrite) {
        *text = std::to_string(v);
    }
    return rewrite;
}

}  // namespace media
