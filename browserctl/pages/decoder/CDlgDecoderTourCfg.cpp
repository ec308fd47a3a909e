#include "browserctl/pages/decoder/CDlgDecoderTourCfg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"
#include "browserctl/pages/decoder/DecoderPageSupport.h"
#include "browserctl/pages/decoder/TourList.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/frame/CDlgInfo.h"

namespace {

using namespace pages;
using namespace pages::decoder;

enum Record : int { kSplit, kFresh, kAbility47 };
constexpr int kTourOn = 614, kInterval = 802, kMode = 803, kAdd = 792, kDelete = 713, kList = 806,
              kCapability = 816;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("screen division", 43, 2624),
    AdapterRecord("screen division again", 43, 2624),
    Ability("division", kSplitAbility, 8328),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 153).Then(139), TextId(kTourOn, 189), TextId(801, 153).Then(122).Plus(":"),
    TextId(353, 128).Then(732), TextId(kAdd, 713),    TextId(kDelete, 714),
    TextId(kCapability, 835),   TextId(321, 409),     TextId(322, 410),
};
constexpr EditRule kEdits[] = {CharLimit(kInterval, 3), ClampOnLeave(kInterval, 5, 120)};

// The page runs its own cycles; these name its records for the checks.
constexpr Step kRefresh[] = {Begin(), Read(kSplit), Progress(50), End()};
constexpr Step kSaveSteps[] = {Begin(), Read(kFresh), Write(kFresh), End()};

constexpr PageDescription kDescription =
    PageDescription("CDlgDecoderTourCfg", CDlgDecoderTourCfg::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .Edits(kEdits)
        .RefreshCycle(kRefresh, 0)
        .SaveCycle(kSaveSteps)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDecoderTourCfg>(CDlgDecoderTourCfg::kPageId, kDescription,
                                                       kHandLogin | kHandControl | kHandOwner |
                                                           kHandInfo));

}  // namespace

CDlgDecoderTourCfg::CDlgDecoderTourCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDecoderTourCfg::PageDescription() {
    return kDescription;
}

SplitTexts CDlgDecoderTourCfg::Texts() const {
    return PageSplitTexts(GetOwner(), Control());
}

void CDlgDecoderTourCfg::OnOpening() {
    const bool answered = Answered(kAbility47);
    m_split = answered ? ParseSplitAbility(RecordBytes(kAbility47), RecordLength(kAbility47))
                       : SplitAbility{};
    for (int id : {813, 814, 815, 808}) {
        ShowControl(*this, id, false);
    }
    if (auto* modes = static_cast<CComboBox*>(GetDlgItem(kMode))) {
        modes->ResetContent();
        SplitTexts texts = Texts();
        for (int code = 0; answered && code <= 8; ++code) {
            if ((m_split.modes & (1u << code)) != 0) {
                modes->SetItemData(modes->AddString(texts.modeText(ModeTextArgument(code))), code);
            }
        }
        modes->SetCurSel(0);
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        SetupTourColumns(*list, Text(832), Text(834));
    }
}

void CDlgDecoderTourCfg::RebuildTour() {
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        RebuildTourList(*list, m_rules, Texts(), false);
    }
}

int CDlgDecoderTourCfg::Refresh() {
    ReportProgress(1, 0);
    if (ReadRecord(kSplit) != 1) {
        ReportProgress(3, 0);
        SetSaveEnabled(false);
        return 0;
    }
    ReportProgress(2, 50);
    SetSaveEnabled(true);
    const uint8_t* record = RecordBytes(kSplit);
    CheckDlgButton(kTourOn, record[16] != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(kInterval, ORLEX::Bytes::loadLE16(record + 18));
    m_rules = ParseTourRules(record, kSplitCfgSize);
    RebuildTour();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

// Channels are the local ones; the 9-pane mode takes 9; an existing group or
// a full list is ignored without a message.
void CDlgDecoderTourCfg::AddGroup() {
    const int code = SelectedData(*this, kMode);
    if (!Answered(kAbility47) || code < 0 || code >= kModeCodes) {
        return;
    }
    ChannelGroup g{0, 0};
    if (!PickCombination(this, Control(), RecordBytes(kAbility47), RecordLength(kAbility47),
                         CDlgDecoderSTCComCfg::kTourGroup, code, PanesOf(code), m_channels, g)) {
        return;
    }
    if (!CombinationAllowed(m_split, code, g)) {
        MessageBox(Text(836) + "!", "", MB_OK);
        return;
    }
    if (AddTourGroup(m_rules, code, g) == AddResult::kAdded) {
        StoreTourRules(m_rules, RecordData(kSplit));
    }
    RebuildTour();
}

int CDlgDecoderTourCfg::Save() {
    if (!Answered(kAbility47)) {
        return 0;
    }
    ReportProgress(1, 0);
    if (ReadRecord(kFresh) != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 25);
    uint8_t* fresh = RecordData(kFresh);
    fresh[16] = IsDlgButtonChecked(kTourOn) == BST_CHECKED ? 1 : 0;
    long interval = std::strtol(ControlText(kInterval).GetString(), nullptr, 10);
    ORLEX::Bytes::storeLE16(fresh + 18,
                            static_cast<uint16_t>(std::clamp<long>(interval, 0, 0xFFFF)));
    std::memcpy(fresh + 20, RecordBytes(kSplit) + 20, kSplitCfgSize - 20);
    ReportProgress(2, 50);
    const int result = WriteRecord(kFresh);
    ReportProgress(3, result == 1 ? 1 : 0);
    Refresh();
    return result == 1 ? 1 : 0;
}

BOOL CDlgDecoderTourCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd() || nCode != BN_CLICKED) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (id == kAdd) {
        AddGroup();
    } else if (id == kDelete && Answered(kAbility47)) {
        auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
        if (list != nullptr &&
            DeleteTourGroup(m_rules, *list, list->GetNextItem(-1, LVNI_SELECTED))) {
            StoreTourRules(m_rules, RecordData(kSplit));
            RebuildTour();
        }
    } else if (id == kCapability && Answered(kAbility47)) {
        CDlgInfo info(this);
        info.m_text = CapabilityText(Texts(), m_split, true);
        info.DoModal();
    }
    return handled;
}
