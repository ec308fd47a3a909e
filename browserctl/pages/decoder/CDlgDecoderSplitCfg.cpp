#include "browserctl/pages/decoder/CDlgDecoderSplitCfg.h"

#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"
#include "browserctl/pages/decoder/DecoderAbility.h"
#include "browserctl/pages/decoder/DecoderPageSupport.h"
#include "browserctl/pages/decoder/TourList.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/frame/CDlgInfo.h"
#include "browserctl/pages/engine/PageItems.h"

namespace {

using namespace pages;
using namespace pages::decoder;

enum Record : int { kSplit, kFresh, kAbility47, kAbility41 };
constexpr int kSingle = 861, kMulti = 862, kTourRadio = 863, kSplitRadio = 864, kChannel = 411,
              kInterval = 802, kTourMode = 805, kAdd = 890, kDelete = 891, kList = 892,
              kAllCapability = 818, kSplitMode = 803, kChoose = 812, kCapability = 816,
              kCombination = 809;
constexpr int kTourControls[] = {354, kInterval, 865, 355, kTourMode, kAdd, kDelete, kList};
constexpr int kSplitControls[] = {kSplitMode, kChoose, kCapability, kCombination};
// The split display's codes (by mode text 102, 2, 4, 5, 6, 8, 9, 16, 12, 13, 20, 25, 33)
// and the tour group's (1, 2, 4, 5, 6, 8, 9, 16, 102, 12, 13, 20, 25, 33).
constexpr int kSplitCodes[] = {6, 1, 2, 13, 7, 3, 4, 5, 8, 9, 10, 11, 12};
constexpr int kTourCodes[] = {0, 1, 2, 13, 7, 3, 4, 5, 6, 8, 9, 10, 11, 12};

constexpr RecordSpec kRecords[] = {
    AdapterRecord("screen division", 43, 2624),
    AdapterRecord("screen division again", 43, 2624),
    Ability("division", kSplitAbility, 8328),
    Ability("decoder", kDecoderAbility, 24),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 747),           TextId(kSingle, 831),
    TextId(353, 128),           TextId(kMulti, 730),
    TextId(kTourRadio, 153),    TextId(354, 841),
    TextId(355, 128).Then(732), TextId(kAdd, 713),
    TextId(kDelete, 714),       TextId(kAllCapability, 835),
    TextId(kSplitRadio, 840),   TextId(kChoose, 748),
    TextId(kCapability, 835),   TextId(321, 409),
    TextId(322, 410),
};
constexpr EditRule kEdits[] = {CharLimit(kInterval, 3), ClampOnLeave(kInterval, 5, 120)};

// The page runs its own cycles; these name its records for the checks.
constexpr Step kRefresh[] = {Begin(), Read(kSplit), Progress(50), End()};
constexpr Step kSaveSteps[] = {Begin(), Read(kFresh), Write(kFresh), End()};

constexpr PageDescription kDescription =
    PageDescription("CDlgDecoderSplitCfg", CDlgDecoderSplitCfg::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .Edits(kEdits)
        .RefreshCycle(kRefresh, 0)
        .SaveCycle(kSaveSteps)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDecoderSplitCfg>(CDlgDecoderSplitCfg::kPageId, kDescription,
                                                        kHandLogin | kHandControl | kHandOwner |
                                                            kHandInfo));


// The pane count the dialog allows: the 9-pane mode takes 8 channels here.
int DialogPanes(int code) {
    return code == 4 ? 8 : PanesOf(code);
}

}  // namespace

CDlgDecoderSplitCfg::CDlgDecoderSplitCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDecoderSplitCfg::PageDescription() {
    return kDescription;
}

bool CDlgDecoderSplitCfg::HasAbility() const {
    return Answered(kAbility47);
}

int CDlgDecoderSplitCfg::ChannelCount() const {
    return std::min(m_channels + m_decodeChannels, kMaxChannels);
}

SplitTexts CDlgDecoderSplitCfg::Texts() const {
    return PageSplitTexts(GetOwner(), Control());
}

void CDlgDecoderSplitCfg::OnOpening() {
    m_split = HasAbility() ? ParseSplitAbility(RecordBytes(kAbility47), RecordLength(kAbility47))
                           : SplitAbility{};
    DecoderAbility decoder = ParseDecoderAbility(Answered(kAbility41), RecordBytes(kAbility41),
                                                 RecordLength(kAbility41));
    m_decodeChannels = decoder.NamesMode() ? decoder.decodeChannels : 0;
    for (int id : {804, 811, 813, 814, 815, 817}) {
        ShowControl(*this, id, false);
    }
    SplitTexts texts = Texts();
    auto fill = [&](int id, const int* codes, size_t count) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (combo == nullptr) {
            return;
        }
        combo->ResetContent();
        for (size_t i = 0; HasAbility() && i < count; ++i) {
            if ((m_split.modes & (1u << codes[i])) != 0) {
                combo->SetItemData(combo->AddString(texts.modeText(ModeTextArgument(codes[i]))),
                                   codes[i]);
            }
        }
        combo->SetCurSel(0);
    };
    fill(kSplitMode, kSplitCodes, std::size(kSplitCodes));
    fill(kTourMode, kTourCodes, std::size(kTourCodes));
    if (auto* channels = static_cast<CComboBox*>(GetDlgItem(kChannel))) {
        channels->ResetContent();
        for (int c = 0; c < ChannelCount(); ++c) {
            CString number;
            number.Format("%d", c + 1);
            channels->SetItemData(channels->AddString(number), c);
        }
        channels->SetCurSel(0);
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        SetupTourColumns(*list, Text(832), Text(834));
    }
}

int CDlgDecoderSplitCfg::Refresh() {
    if (!HasAbility()) {
        return 0;
    }
    ReportProgress(1, 0);
    if (ReadRecord(kSplit) != 1) {
        ReportProgress(3, 0);
        SetSaveEnabled(false);
        return 0;
    }
    ReportProgress(2, 50);
    SetSaveEnabled(true);
    const uint8_t* record = RecordBytes(kSplit);
    m_rules = ParseTourRules(record, kSplitCfgSize);
    ApplyDisplayState();
    SetDlgItemInt(kInterval, ORLEX::Bytes::loadLE16(record + 18));
    RebuildTour();
    const bool tourOn = record[16] != 0;
    const int mode = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + 4));
    if (!tourOn && mode == 0) {
        SelectByData(*this, kChannel, record[12]);
    } else if (!tourOn) {
        SelectByData(*this, kSplitMode, mode);
        ShowCombination();
    }
    ShowChoiceControls();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgDecoderSplitCfg::ApplyDisplayState() {
    const uint8_t* record = RecordBytes(kSplit);
    const bool tourOn = record[16] != 0;
    const bool single = !tourOn && ORLEX::Bytes::loadLE32(record + 4) == 0;
    CheckDlgButton(kSingle, single ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kMulti, single ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kTourRadio, tourOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSplitRadio, !tourOn && !single ? BST_CHECKED : BST_UNCHECKED);
    EnableItem(*this, 353, single);
    EnableItem(*this, kChannel, single);
    EnableItem(*this, kTourRadio, !single);
    EnableItem(*this, kSplitRadio, !single);
    for (int id : kTourControls) {
        EnableItem(*this, id, tourOn);
    }
    EnableItem(*this, kAllCapability, tourOn);
    for (int id : kSplitControls) {
        EnableItem(*this, id, !tourOn && !single);
    }
}

// Nothing to choose when the multi-picture codes 2..8 allow one combination in all.
void CDlgDecoderSplitCfg::ShowChoiceControls() {
    int total = 0;
    for (int code = 2; code <= 8; ++code) {
        if ((m_split.modes & (1u << code)) == 0) {
            continue;
        }
        int count = CombinationCount(m_split, code, ChannelCount());
        if (count > 0) {
            total = std::min(total + count, 2);  // only "exactly 1" matters
        }
    }
    for (int id : {kSplitMode, kChoose, kCapability}) {
        ShowControl(*this, id, total != 1);
    }
}

void CDlgDecoderSplitCfg::ShowCombination() {
    const uint8_t* record = RecordBytes(kSplit);
    ChannelGroup g{ORLEX::Bytes::loadLE32(record + 8), record[12]};
    int mode = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + 4));
    SetDlgItemText(kCombination, CombinationText(Texts(), mode, g));
}

void CDlgDecoderSplitCfg::RebuildTour() {
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        RebuildTourList(*list, m_rules, Texts(), true);
    }
}

void CDlgDecoderSplitCfg::StoreRules() {
    StoreTourRules(m_rules, RecordData(kSplit));
}

void CDlgDecoderSplitCfg::OnSingle() {
    uint8_t* record = RecordData(kSplit);
    std::optional<ChannelGroup> g = DefaultCombination(m_split, 0, ChannelCount());
    ORLEX::Bytes::storeLE32(record + 4, 0);
    record[16] = 0;
    ORLEX::Bytes::storeLE32(record + 8, g ? g->mask : 0);
    record[12] = g ? g->special : 0;
    SelectByData(*this, kChannel, record[12]);
    ApplyDisplayState();
}

void CDlgDecoderSplitCfg::OnMulti() {
    if (IsDlgButtonChecked(kTourRadio) == BST_CHECKED) {
        OnTour();
    } else if (IsDlgButtonChecked(kSplitRadio) == BST_CHECKED) {
        OnSplit();
    } else {
        CheckDlgButton(kTourRadio, BST_CHECKED);
        OnTour();
    }
    ApplyDisplayState();
}

void CDlgDecoderSplitCfg::OnTour() {
    uint8_t* record = RecordData(kSplit);
    record[16] = 1;
    SetDlgItemInt(kInterval, ORLEX::Bytes::loadLE16(record + 18));
    ApplyDisplayState();
}

void CDlgDecoderSplitCfg::OnSplit() {
    uint8_t* record = RecordData(kSplit);
    record[16] = 0;
    auto* modes = static_cast<CComboBox*>(GetDlgItem(kSplitMode));
    if (modes != nullptr && modes->GetCount() > 0) {
        for (int code = 1; code <= 8; ++code) {
            if ((m_split.modes & (1u << code)) == 0) {
                continue;
            }
            std::optional<ChannelGroup> g = DefaultCombination(m_split, code, ChannelCount());
            ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(code));
            ORLEX::Bytes::storeLE32(record + 8, g ? g->mask : 0);
            record[12] = g ? g->special : 0;
            SelectByData(*this, kSplitMode, code);
            ShowCombination();
            break;
        }
    }
    ApplyDisplayState();
    ShowChoiceControls();
}

void CDlgDecoderSplitCfg::ChooseChannels() {
    const int code = SelectedData(*this, kSplitMode);
    if (code == kNoSelection) {
        return;
    }
    uint8_t* record = RecordData(kSplit);
    const bool same = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + 4)) == code;
    ChannelGroup g{same ? ORLEX::Bytes::loadLE32(record + 8) : 0,
                   static_cast<uint8_t>(same ? record[12] : 0)};
    if (!PickCombination(this, Control(), RecordBytes(kAbility47), RecordLength(kAbility47),
                         CDlgDecoderSTCComCfg::kSplitDisplay, code, DialogPanes(code),
                         ChannelCount(), g)) {
        return;
    }
    if (!CombinationAllowed(m_split, code, g)) {
        MessageBox(Text(836) + "!", "", MB_OK);
        return;
    }
    ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(code));
    ORLEX::Bytes::storeLE32(record + 8, g.mask);
    record[12] = g.special;
    std::memset(record + 13, 0, 3);
    ShowCombination();
}

void CDlgDecoderSplitCfg::AddGroup() {
    const int code = SelectedData(*this, kTourMode);
    if (!HasAbility() || code < 0 || code >= kModeCodes) {
        return;
    }
    ChannelGroup g{0, 0};
    if (!PickCombination(this, Control(), RecordBytes(kAbility47), RecordLength(kAbility47),
                         CDlgDecoderSTCComCfg::kTourGroup, code, DialogPanes(code), ChannelCount(),
                         g)) {
        return;
    }
    if (!CombinationAllowed(m_split, code, g)) {
        MessageBox(Text(836) + "!", "", MB_OK);
        return;
    }
    switch (AddTourGroup(m_rules, code, g)) {
        case AddResult::kAdded:
            StoreRules();
            break;
        case AddResult::kDuplicate:
            MessageBox(Text(0, "VModeExist"), Text(0, "Error"), MB_OK | MB_ICONERROR);
            break;
        case AddResult::kFullRule:
        case AddResult::kFullList:
            MessageBox(Text(0, "OutMaxCount"), Text(0, "Error"), MB_OK | MB_ICONERROR);
            break;
    }
    RebuildTour();
}

void CDlgDecoderSplitCfg::DeleteGroup() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (!HasAbility() || list == nullptr) {
        return;
    }
    if (DeleteTourGroup(m_rules, *list, list->GetNextItem(-1, LVNI_SELECTED))) {
        StoreRules();
        RebuildTour();
    }
}

void CDlgDecoderSplitCfg::ShowCapability(bool withSinglePicture) {
    if (!HasAbility()) {
        return;
    }
    CDlgInfo info(this);
    info.m_text = CapabilityText(Texts(), m_split, withSinglePicture);
    info.DoModal();
}

int CDlgDecoderSplitCfg::Save() {
    if (!HasAbility()) {
        return 0;
    }
    ReportProgress(1, 0);
    if (ReadRecord(kFresh) != 1) {
        ReportProgress(3, -1);
        SetSaveEnabled(false);
        return 0;
    }
    ReportProgress(2, 50);
    SetSaveEnabled(true);
    uint8_t* fresh = RecordData(kFresh);
    const uint8_t* copy = RecordBytes(kSplit);
    if (IsDlgButtonChecked(kSingle) == BST_CHECKED) {
        int channel = SelectedData(*this, kChannel);
        if (channel == kNoSelection) {
            channel = 0;
        }
        ORLEX::Bytes::storeLE32(fresh + 4, 0);
        ORLEX::Bytes::storeLE32(fresh + 8, channel < 32 ? 1u << channel : 0);
        fresh[12] = static_cast<uint8_t>(channel);
        fresh[16] = 0;
    } else if (IsDlgButtonChecked(kSplitRadio) == BST_CHECKED) {
        std::memcpy(fresh + 4, copy + 4, 12);
        fresh[16] = 0;
    } else {
        fresh[16] = 1;
        long interval = std::strtol(ControlText(kInterval).GetString(), nullptr, 10);
        ORLEX::Bytes::storeLE16(fresh + 18,
                                static_cast<uint16_t>(std::clamp<long>(interval, 0, 0xFFFF)));
    }
    std::memcpy(fresh + 20, copy + 20, kSplitCfgSize - 20);
    const int result = WriteRecord(kFresh);
    ReportProgress(2, 100);
    ReportProgress(3, result == 1 ? 1 : 0);
    Refresh();
    return result == 1 ? 1 : 0;
}

BOOL CDlgDecoderSplitCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (nCode == CBN_SELCHANGE && id == kSplitMode) {
        SetDlgItemText(kCombination, "");
        return handled;
    }
    if (nCode != BN_CLICKED) {
        return handled;
    }
    switch (id) {
        case kSingle:
            OnSingle();
            break;
        case kMulti:
            OnMulti();
            break;
        case kTourRadio:
            OnTour();
            break;
        case kSplitRadio:
            OnSplit();
            break;
        case kChoose:
            ChooseChannels();
            break;
        case kAdd:
            AddGroup();
            break;
        case kDelete:
            DeleteGroup();
            break;
        case kCapability:
            ShowCapability(false);
            break;
        case kAllCapability:
            ShowCapability(true);
            break;
        default:
            break;
    }
    return handled;
}
