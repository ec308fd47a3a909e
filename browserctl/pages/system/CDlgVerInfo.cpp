#include "browserctl/pages/system/CDlgVerInfo.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

enum Record : int { kCounts, kSerial, kVersion, kGeneral, kVersionState };

constexpr RecordSpec kRecords[] = {
    Ability("input and output counts", 52, 16).InCycle().InForm(Form::Newer),
    Ability("serial number", 49, 48).InCycle().InForm(Form::Newer),
    Ability("software version", 50, 64).InCycle().InForm(Form::Newer),
    AdapterRecord("general", 1, 212).In(Slot::General).InForm(Form::Older),
    State("version state", 15, 1004).In(Slot::VersionState).InForm(Form::Older),
};

constexpr int kList = 302;
constexpr int kInfoColumn = 2;

constexpr CellSpec kCells[] = {
    Cell(kList, 0, kInfoColumn, "%s", Ansi(kSerial, 0, 48)).InForm(Form::Newer),
    Cell(kList, 1, kInfoColumn, "%d/%d", U8(kCounts, 0), U8(kCounts, 1)).InForm(Form::Newer),
    Cell(kList, 2, kInfoColumn, "%d/%d", U8(kCounts, 2), U8(kCounts, 3)).InForm(Form::Newer),
    Cell(kList, 3, kInfoColumn, "%d/%d", U8(kCounts, 4), U8(kCounts, 5)).InForm(Form::Newer),
    Cell(kList, 4, kInfoColumn, "%s", Utf8(kVersion, 0, 64)).InForm(Form::Newer),
    // The serial number runs at most up to the counts at 181.
    Cell(kList, 0, kInfoColumn, "%s", Ansi(kGeneral, 100, 81)).InForm(Form::Older),
    Cell(kList, 1, kInfoColumn, "%d/%d", U8(kGeneral, 181), U8(kGeneral, 193)).InForm(Form::Older),
    Cell(kList, 2, kInfoColumn, "%d/%d", U8(kGeneral, 182), U8(kGeneral, 184)).InForm(Form::Older),
    Cell(kList, 3, kInfoColumn, "%d/%d", U8(kGeneral, 186), U8(kGeneral, 187)).InForm(Form::Older),
    Cell(kList, 4, kInfoColumn, "%s,Build:%d-%d-%d", Utf8(kVersionState, 88, 128),
         U16(kGeneral, 10), U8(kGeneral, 9), U8(kGeneral, 8))
        .InForm(Form::Older),
};

constexpr TextSpec kTexts[] = {TextId(303, 377), TextId(308, 410)};

constexpr ColumnSpec kColumns[] = {{kList, 0, 25, 0}, {kList, 1, 110, 419}, {kList, 2, 280, 420}};

constexpr RowSpec kRows[] = {
    {kList, 0, 1, 421}, {kList, 1, 1, 422}, {kList, 2, 1, 423},
    {kList, 3, 1, 424}, {kList, 4, 1, 428},
};

constexpr Step kRefresh[] = {
    Begin(),
    Read(kCounts).InForm(Form::Newer),
    Progress(25).InForm(Form::Newer),
    Read(kSerial).InForm(Form::Newer),
    Progress(50).InForm(Form::Newer),
    Read(kVersion).InForm(Form::Newer),
    Progress(75).InForm(Form::Newer),
    Read(kGeneral).InForm(Form::Older),
    Progress(25).InForm(Form::Older),
    Read(kVersionState).InForm(Form::Older),
    Progress(50).InForm(Form::Older),
    ShowRecords(),
    Progress(100),
    End(),
};

constexpr PageDescription kDescription = PageDescription("CDlgVerInfo", CDlgVerInfo::IDD)
                                             .Forms(FormRule::RightsMode)
                                             .Records(kRecords)
                                             .Cells(kCells)
                                             .Texts(kTexts)
                                             .Columns(kColumns)
                                             .Rows(kRows)
                                             .RefreshCycle(kRefresh, 0)
                                             .Buttons(0, 308)
                                             .StartFocus(WM_USER + 41, 308);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgVerInfo>(CDlgVerInfo::kPageId, kDescription, kHandRightsMode,
                                                true));

}  // namespace

CDlgVerInfo::CDlgVerInfo() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgVerInfo::PageDescription() {
    return kDescription;
}
