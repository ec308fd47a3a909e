#include "browserctl/pages/media/CDlgHYPage1.h"

#include "browserctl/pages/engine/DescriptionCheck.h"

using namespace pages;
using P = CDlgHYPage1;

namespace {

constexpr ComboItem kRpus[] = {ItemKey("MainRPU", 0), ItemKey("SubRPU", 1)};
constexpr ComboItem kSetTypes[] = {ItemKey("DEVTYPE_ENVDATA", 2)};
constexpr ComboItem kSensorTypes[] = {
    ItemKey("TEMPERATURE", 0), ItemKey("HUMIDITY", 1),     ItemKey("DEVNAME_SF6", 2),
    ItemKey("WINDSPEED", 3),   ItemKey("WATER_DETECT", 4), ItemKey("INFRARED", 5),
    ItemKey("DOORGUARD", 6),
};
constexpr ComboFill kCombos[] = {
    ComboItems(P::kRpu, kRpus),
    ComboItems(P::kSetType, kSetTypes),
    ComboItems(P::kSensorType, kSensorTypes),
    ComboNumbers(P::kSerial, "%d", 0, 7),
};

// By item data; a value without an item is kept as read.
constexpr Binding kBindings[] = {
    ComboValue(P::kRpu, I32(0, 4)),         ComboValue(P::kSetType, I32(0, 8)),
    ComboValue(P::kSensorType, I32(0, 12)), ComboValue(P::kSerial, I8(0, 17)),
    Text(P::kInsideChannel, I8(0, 16)),     Text(P::kSetDescription, Ansi(0, 20, 32)),
};
constexpr EditRule kEdits[] = {AnsiLimit(P::kSetDescription, 31)};

constexpr PageDescription kDescription = PageDescription("CDlgHYPage1", P::IDD)
                                             .Records(media::kSensorSetRecords)
                                             .Combos(kCombos)
                                             .Bindings(kBindings)
                                             .Edits(kEdits);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgHYPage1::CDlgHYPage1() : CEnvSetTabPage(kDescription) {}
