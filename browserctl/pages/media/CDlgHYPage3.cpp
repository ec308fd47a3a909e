#include "browserctl/pages/media/CDlgHYPage3.h"

#include "browserctl/pages/engine/DescriptionCheck.h"

using namespace pages;
using P = CDlgHYPage3;

namespace {

// The four bytes after each of the first four words are not the page's.
constexpr Binding kBindings[] = {
    Text(P::kTop, I32(0, 88)),
    Text(P::kBottom, I32(0, 96)),
    Text(P::kZero, I32(0, 104)),
    Text(P::kCoefficient, I32(0, 112)),
    Text(P::kInterval, I32(0, 152)),
    Text(P::kChangeThreshold, I32(0, 156)),
    Check(P::kFirstAlarmFlag, I32(0, 120)),
    Check(P::kFirstAlarmFlag + 1, I32(0, 124)),
    Check(P::kFirstAlarmFlag + 2, I32(0, 128)),
    Check(P::kFirstAlarmFlag + 3, I32(0, 132)),
};

constexpr PageDescription kDescription =
    PageDescription("CDlgHYPage3", P::IDD).Records(media::kSensorSetRecords).Bindings(kBindings);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgHYPage3::CDlgHYPage3() : CEnvSetTabPage(kDescription) {}
