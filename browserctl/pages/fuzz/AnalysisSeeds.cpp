// Seeds of the analysis fuzz target: rule bodies with regions, a reply frame
// around one, a fragment, and bodies whose counts run past their end.

#include <string>

#include "browserctl/pages/analysis/TorelCodecs.h"
#include "testing/SeedWriter.h"

using namespace pages::analysis;

namespace {
std::string Text(const TorelBytes& b) {
    return std::string(b.begin(), b.end());
}
}  // namespace

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        CrossNetInfo area;
        auto r = std::make_unique<SAPolygon>();
        r->AddLine({0, 0, 100, 0});
        r->AddLine({100, 0, 50, 80});
        r->AddLine({50, 80, 0, 0});
        area.regions.push_back(std::move(r));
        const TorelBytes body = EncodeCrossNet(area);
        w.add(Text(body));
        w.add(Text(BuildTorelReplyBytes(1, kTorelReadCrossNet, body)));
        CrossLineInfo lines;
        auto l = std::make_unique<SACrossLinePolygon>();
        l->AddLine({0, 0, 100, 0});
        l->AddLine({100, 0, 100, 90});
        lines.regions.push_back(std::move(l));
        w.add(Text(EncodeCrossLine(lines)));
        w.add(Text(BuildTorelReplyBytes(2, kTorelReadCrossLine, EncodeCrossLine(lines))));
        const std::string data = "CONTINUE";
        w.add(Text(BuildFragment(kTorelModuleFragmentMagic, 3, 1, 1,
                                 reinterpret_cast<const uint8_t*>(data.data()), data.size())));
        TorelBytes past = body;
        past[0] = 9;
        w.add(Text(past));
    });
}
