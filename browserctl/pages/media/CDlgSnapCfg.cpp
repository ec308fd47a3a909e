#include "browserctl/pages/media/CDlgSnapCfg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/frame/CDlgConfig.h"

namespace {

using namespace pages;
using ORLEX::Bytes::loadLE16;
using ORLEX::Bytes::loadLE32;
using ORLEX::Bytes::storeLE16;
using ORLEX::Bytes::storeLE32;

enum Record : int { kSnap, kAbility };

constexpr uint32_t kCmdSnap = 44;
constexpr int kSnapSize = 648;
constexpr int kAbilityType = 48;
constexpr int kAbilitySize = 128;

// The record: a word kept as read, the entry count, 32 entries of 20 bytes.
constexpr int kCount = 4;
constexpr int kEntries = 8;
constexpr int kEntrySize = 20;
constexpr int kMaxEntries = 32;
static_assert(kEntries + kEntrySize * kMaxEntries == kSnapSize, "command 44 layout");
// An entry.
constexpr int kChannel = 0, kEnable = 4, kQuality = 8, kMode = 12, kValue = 14, kPictures = 16;
// The ability.
constexpr int kMaxPictures = 4, kRates = 8, kMaxInterval = 12, kMinInterval = 16;
constexpr uint32_t kRateBits = 0x7FFF;  // at most 15 choices

// Controls.
constexpr int kChannelList = 411, kEnableBox = 614, kQualityList = 416, kPerSecond = 818,
              kInterval = 819, kRateList = 417, kRateLabel = 806, kIntervalEdit = 804,
              kIntervalLabel = 805, kCountEdit = 817, kSave = 321, kRefresh = 322, kCopy = 360;
constexpr int kHidden[] = {412, 413, 414, 415, 354, 355, 356, 357, 801, 802, 803, 1096};
constexpr int kChannelTextId = 128, kIntervalTooLongId = 756, kTooManyId = 757,
              kSecondsPerPictureId = 758;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("snapshots", kCmdSnap, kSnapSize).OnChannel(0),
    Ability("snapshot limits", kAbilityType, kAbilitySize),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 405),
    TextId(303, 405),
    TextId(kEnableBox, 189),
    TextId(353, kChannelTextId),
    TextId(358, 753),
    TextId(kPerSecond, 760),
    TextId(kRateLabel, 759),
    TextId(kInterval, 761),
    TextId(kIntervalLabel, 758),
    TextId(801, 754),
    TextId(361, 755),
    TextId(kRefresh, 410),
    TextId(kSave, 409),
    TextId(kCopy, 138),
    TextKey(1096, "remark0"),
};

constexpr ComboItem kQualities[] = {ItemId(134, 1), ItemId(762, 2), ItemId(158, 3),
                                    ItemId(133, 4), ItemId(763, 5), ItemId(131, 6)};
constexpr ComboFill kCombos[] = {ComboItems(kQualityList, kQualities)};

constexpr PageDescription kDescription = PageDescription("CDlgSnapCfg", CDlgSnapCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Buttons(kSave, kRefresh);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgSnapCfg>(CDlgSnapCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner |
                                                    kHandInfo));

CComboBox* Combo(const CWnd* page, int control) {
    return static_cast<CComboBox*>(page->GetDlgItem(control));
}

void AddItem(CComboBox* list, const CString& text, int data) {
    if (list) {
        list->SetItemData(list->AddString(text), static_cast<DWORD_PTR>(data));
    }
}

void Show(CWnd* page, int control, bool shown) {
    if (CWnd* c = page->GetDlgItem(control)) {
        c->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

void Tick(CWnd* page, int control, bool ticked) {
    if (CWnd* c = page->GetDlgItem(control)) {
        c->SendMessage(BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED);
    }
}

}  // namespace

CDlgSnapCfg::CDlgSnapCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgSnapCfg::PageDescription() {
    return kDescription;
}

int CDlgSnapCfg::EntryCount() const {
    // The device's count, bounded by the entries the record holds.
    return static_cast<int>(std::min<uint32_t>(U32(kSnap, kCount), kMaxEntries));
}

int CDlgSnapCfg::SelectedChannel() const {
    const int c = ComboGetSelData(GetDlgItem(kChannelList));
    return c >= 0 && c < EntryCount() ? c : -1;
}

int CDlgSnapCfg::EditNumber(int control) const {
    return std::atoi(static_cast<const char*>(ControlText(control)));
}

int CDlgSnapCfg::Box(const CString& text) {
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    return over->MessageBox(text, "", MB_OK);
}

void CDlgSnapCfg::OnOpening() {
    for (int control : kHidden) {
        Show(this, control, false);
    }
    if (!Answered(kAbility)) {
        return;
    }
    const uint32_t rates = U32(kAbility, kRates) & kRateBits;
    CComboBox* list = Combo(this, kRateList);
    for (int i = 1; i <= 15 && (1u << (i - 1)) <= rates; ++i) {
        CString text;
        text.Format("%d", i);
        AddItem(list, text, i);
    }
    if (rates == 0) {
        m_intervalOnly = true;
        Show(this, kPerSecond, false);
        Show(this, kRateList, false);
        Show(this, kRateLabel, false);
        Tick(this, kInterval, true);
        if (CWnd* radio = GetDlgItem(kInterval)) {
            radio->EnableWindow(FALSE);
        }
    }
    const uint32_t minimum = U32(kAbility, kMinInterval);
    if (minimum != 0 && minimum < U32(kAbility, kMaxInterval)) {
        m_minInterval = static_cast<int>(std::min<uint32_t>(minimum, INT_MAX));
    }
}

int CDlgSnapCfg::Refresh() {
    CComboBox* channels = Combo(this, kChannelList);
    const int remembered = ComboGetSelData(channels);
    ReportProgress(1, 0);
    // Read into a copy: a failed read leaves the page's record and controls as they were.
    std::vector<uint8_t> read(kSnapSize, 0);
    int returned = 0;
    IPageControl* control = Control();
    const int result = control ? control->AdapterGetDevConfig(Login(), kCmdSnap, 0, read.data(),
                                                              kSnapSize, &returned, kReadWaitMs)
                               : -1;
    if (result == -1) {
        ReportProgress(3, 0);
        return 0;
    }
    std::copy(read.begin(), read.end(), RecordData(kSnap));
    ReportProgress(2, 50);
    if (channels) {
        channels->ResetContent();
        const CString name = Text(kChannelTextId);
        for (int c = 0; c < EntryCount(); ++c) {
            CString text;
            text.Format("%s %02d", static_cast<const char*>(name), c + 1);
            AddItem(channels, text, c);
        }
        channels->SetCurSel(0);
        ComboSelectByData(remembered, channels);
    }
    OnChannelChange();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgSnapCfg::OnChannelChange() {
    const int c = SelectedChannel();
    if (c < 0) {
        return;
    }
    const int e = kEntries + kEntrySize * c;
    Tick(this, kEnableBox, U32(kSnap, e + kEnable) != 0);
    if (CComboBox* quality = Combo(this, kQualityList)) {
        quality->SetCurSel(-1);
        quality->SetWindowText("");
        ComboSelectByData(static_cast<int>(U32(kSnap, e + kQuality)), quality);
    }
    ShowMode();
    CString count;
    count.Format("%d", static_cast<int>(U32(kSnap, e + kPictures)));
    if (CWnd* edit = GetDlgItem(kCountEdit)) {
        edit->SetWindowText(count);
    }
}

void CDlgSnapCfg::ShowMode() {
    const int c = SelectedChannel();
    if (c < 0) {
        return;
    }
    const uint8_t* entry = RecordBytes(kSnap) + kEntries + kEntrySize * c;
    const auto mode = static_cast<int16_t>(loadLE16(entry + kMode));
    const int value = loadLE16(entry + kValue);
    // Without rate choices every entry shows (and is saved) in the interval mode.
    const bool perSecond = mode == 0 && !m_intervalOnly;
    Tick(this, kPerSecond, perSecond);
    Tick(this, kInterval, !perSecond);
    Show(this, kRateList, perSecond);
    Show(this, kRateLabel, perSecond);
    Show(this, kIntervalEdit, !perSecond);
    Show(this, kIntervalLabel, !perSecond);
    if (perSecond) {
        CComboBox* rates = Combo(this, kRateList);
        if (rates) {
            rates->SetCurSel(0);
        }
        ComboSelectByData(value, rates);
    } else if (CWnd* edit = GetDlgItem(kIntervalEdit)) {
        CString text;
        text.Format("%d", std::max(value, m_minInterval));
        edit->SetWindowText(text);
    }
}

void CDlgSnapCfg::SetMode(int mode) {
    const int c = SelectedChannel();
    if (c >= 0) {
        storeLE16(RecordData(kSnap) + kEntries + kEntrySize * c + kMode,
                  static_cast<uint16_t>(mode));
    }
    ShowMode();
}

bool CDlgSnapCfg::WithinLimits(int mode) {
    if (ReadRecord(kAbility) != 1) {
        return true;  // no answer: nothing is checked
    }
    const auto maxInterval = static_cast<int64_t>(U32(kAbility, kMaxInterval));
    if (mode == 1 && EditNumber(kIntervalEdit) > maxInterval) {
        CString text;
        text.Format("%s:%d(%s)", static_cast<const char*>(Text(kIntervalTooLongId)),
                    static_cast<int>(maxInterval),
                    static_cast<const char*>(Text(kSecondsPerPictureId)));
        Box(text);
        return false;
    }
    const auto maxPictures = static_cast<int64_t>(U32(kAbility, kMaxPictures));
    if (EditNumber(kCountEdit) > maxPictures) {
        CString text;
        text.Format("%s:%d", static_cast<const char*>(Text(kTooManyId)),
                    static_cast<int>(maxPictures));
        Box(text);
        return false;
    }
    return true;
}

void CDlgSnapCfg::FillEntry(int c, int mode) {
    uint8_t* entry = RecordData(kSnap) + kEntries + kEntrySize * c;
    storeLE32(entry + kChannel, static_cast<uint32_t>(c));
    storeLE32(entry + kEnable, Checked(kEnableBox) ? 1 : 0);
    storeLE32(entry + kQuality, static_cast<uint32_t>(ComboGetSelData(GetDlgItem(kQualityList))));
    storeLE16(entry + kMode, static_cast<uint16_t>(mode));
    const int value =
        mode == 0 ? ComboGetSelData(GetDlgItem(kRateList)) : EditNumber(kIntervalEdit);
    storeLE16(entry + kValue, static_cast<uint16_t>(value));
    storeLE32(entry + kPictures, static_cast<uint32_t>(EditNumber(kCountEdit)));
}

int CDlgSnapCfg::Save() {
    const int mode = Checked(kPerSecond) ? 0 : 1;
    if (!WithinLimits(mode)) {
        return 0;
    }
    const int c = SelectedChannel();
    if (c >= 0) {
        FillEntry(c, mode);
    }
    IPageControl* control = Control();
    const int result =
        control ? control->SetDevConfig(Login(), kCmdSnap, 0, RecordData(kSnap), kSnapSize) : -1;
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

int CDlgSnapCfg::OnCopy() {
    const int c = ComboGetSelData(GetDlgItem(kChannelList));
    if (c < 0 || c >= kMaxEntries) {
        return 0;
    }
    const int channels = std::min<int>(m_channels, kMaxEntries);
    CDlgChanSel dialog(this);
    dialog.m_ownChannel = c;
    dialog.m_channelCount = channels;
    dialog.m_control = Control();
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    const int mode = Checked(kPerSecond) ? 0 : 1;
    if (!WithinLimits(mode)) {
        return 0;
    }
    FillEntry(c, mode);
    uint8_t* record = RecordData(kSnap);
    const uint8_t* source = record + kEntries + kEntrySize * c;
    for (int i = 0; i < channels; ++i) {
        if (i == c || dialog.m_checked[i] != 1) {
            continue;
        }
        uint8_t* target = record + kEntries + kEntrySize * i;
        std::copy(source, source + kEntrySize, target);
        storeLE32(target + kChannel, static_cast<uint32_t>(i));
    }
    IPageControl* control = Control();
    const int result =
        control ? control->SetDevConfig(Login(), kCmdSnap, 0, record, kSnapSize) : -1;
    // Reported and read back, so that a refused copy does not pass unnoticed.
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

BOOL CDlgSnapCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (id == kChannelList && nCode == CBN_SELCHANGE) {
            OnChannelChange();
            return TRUE;
        }
        if (nCode == BN_CLICKED && (id == kPerSecond || id == kInterval)) {
            SetMode(id == kPerSecond ? 0 : 1);
            return TRUE;
        }
        if (nCode == BN_CLICKED && id == kCopy) {
            OnCopy();
            return TRUE;
        }
        if (nCode == EN_KILLFOCUS && (id == kIntervalEdit || id == kCountEdit)) {
            if (CWnd* edit = GetDlgItem(id)) {
                ClampEditValue(*edit, id == kIntervalEdit ? m_minInterval : 1, INT_MAX);
            }
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
