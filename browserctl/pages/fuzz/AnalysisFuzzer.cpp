// The analysis module's parsers over arbitrary bytes: the fragment parser,
// the reply parser, the search and set-address answers, and every body decoder on the found body
// and on the raw input; a decoded rule encodes and decodes again to the same regions; the
// video-analysis region block shown on a canvas of the input's size and stored again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "browserctl/pages/analysis/CDlgCfgSUVA.h"
#include "browserctl/pages/analysis/TorelCodecs.h"
#include "browserctl/pages/analysis/TorelSearch.h"

using namespace pages::analysis;

namespace {

template <typename Rule>
void Check(const TorelBytes& body, bool (*decode)(const TorelBytes&, Rule&),
           TorelBytes (*encode)(const Rule&)) {
    Rule rule;
    if (!decode(body, rule)) {
        return;
    }
    Rule again;
    if (!decode(encode(rule), again) || again.regions.size() != rule.regions.size()) {
        std::abort();
    }
}

void DecodeAll(const TorelBytes& body) {
    ModuleVideoParams video;
    DecodeGeneral(body, video);
    DecodeKeyed(body, video);
    SprayDetectParams spray;
    DecodeSpray(body, spray);
    Check<TrackingDetectInfo>(body, DecodeTracking, EncodeTracking);
    Check<CrossNetInfo>(body, DecodeCrossNet, EncodeCrossNet);
    Check<WanderDetectInfo>(body, DecodeWander, EncodeWander);
    Check<StaticDetectInfo>(body, DecodeStatic, EncodeStatic);
    Check<LostDetectInfo>(body, DecodeLost, EncodeLost);
    Check<ConverseDetectInfo>(body, DecodeConverse, EncodeConverse);
    CrossLineInfo lines;
    if (DecodeCrossLine(body, lines)) {
        CrossLineInfo again;
        if (!DecodeCrossLine(EncodeCrossLine(lines), again)) {
            std::abort();
        }
    }
}

// Every shape inside the canvas; every stored value inside the grid or the empty 255.
void CheckRegions(const uint8_t* data, size_t size) {
    SDK_SUVA_REGIONS regions;
    std::copy_n(data, std::min(size, regions.bytes.size()), regions.bytes.begin());
    const RECT canvas{3, 5, 3 + (size > 1 ? data[0] * 4 : 704), 5 + (size > 1 ? data[1] * 4 : 576)};
    const std::vector<SuvaShape> shapes = SuvaShapesOf(regions, canvas);
    for (const SuvaShape& s : shapes) {
        if (s.rect.left < canvas.left || s.rect.right > canvas.right || s.rect.top < canvas.top ||
            s.rect.bottom > canvas.bottom) {
            std::abort();
        }
    }
    StoreSuvaShapes(regions, shapes, canvas);
    for (int i = 0; i < kSuvaEntryCount; ++i) {
        const SuvaEntry e = regions.Entry(i);
        const bool empty = e.kind == 0 && e.x1 == 255;
        if (!empty && (e.x1 > 176 || e.x2 > 176 || e.y1 > 144 || e.y2 > 144)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseFragment(data, size, kTorelModuleFragmentMagic, size >= 12 ? data[8] : 0);
    if (auto request = ParseTorelRequest(data, size)) {
        DecodeAll(request->body);
    }
    if (auto reply = ParseTorelReply(data, size)) {
        DecodeAll(reply->body);
    }
    DecodeAll(TorelBytes(data, data + size));
    if (auto info = ParseSearchReply(data, size)) {
        if (info->ip[19] != 0 || info->mask[19] != 0 || FormatMac(info->mac).size() != 12) {
            std::abort();
        }
    }
    const TorelMac mac{};
    CheckSetNetReply(data, size, mac, "0.0.0.0", "0.0.0.0", "0.0.0.0");
    ParseMacText(std::string(data, data + size));
    CheckRegions(data, size);
    return 0;
}
