#include "browserctl/pages/decoder/CDlgDecoderCfgNew.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/decoder/CDlgRChanCfg.h"
#include "browserctl/pages/decoder/DecoderPageSupport.h"
#include "browserctl/pages/decoder/DecoderValues.h"
#include "browserctl/pages/decoder/RemoteChannel.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/media/CDlgChanNameDigiCfg.h"

namespace {

using namespace pages;
using namespace pages::decoder;

enum Record : int { kRemote, kAbility };
constexpr int kChannels = 411, kNames = 323, kEnable = 585, kStrategy = 416, kAvMode = 415,
              kMode = 417, kNumber = 940, kInterval = 941, kLocalPtz = 1244, kCopy = 360,
              kSave = 321;

constexpr RecordSpec kRecords[] = {
    EngineRecord("decoder remote channels", 105, 214660),
    Ability("decoder", kDecoderAbility, 24),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 1065), TextId(kNames, 978), TextId(kEnable, 189), TextId(797, 867),
    TextId(738, 862),  TextId(739, 1080),   TextId(740, 1081),    TextId(741, 841),
    TextId(939, 1082), TextId(kCopy, 138),  TextId(321, 409),     TextId(322, 410),
};

constexpr ComboItem kModes[] = {ItemId(724, 0), ItemId(725, 1)};
constexpr ComboFill kCombos[] = {
    ComboItems(kAvMode, kAvModeItems),
    ComboItems(kStrategy, kStrategyItems),
    ComboItems(kMode, kModes),
};
constexpr EditRule kEdits[] = {CharLimit(kNumber, 2), CharLimit(kInterval, 3),
                               ClampOnLeave(kInterval, 10, 600)};

// The page runs its own cycles; these name its record for the checks.
constexpr Step kRefresh[] = {Begin(), Read(kRemote), Progress(50), End()};
constexpr Step kSaveSteps[] = {Write(kRemote), End()};

constexpr PageDescription kDescription =
    PageDescription("CDlgDecoderCfgNew", CDlgDecoderCfgNew::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .Combos(kCombos)
        .Edits(kEdits)
        .RefreshCycle(kRefresh, 0)
        .SaveCycle(kSaveSteps)
        .Buttons(321, 322)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDecoderCfgNew>(CDlgDecoderCfgNew::kPageId, kDescription,
                                                      kHandLogin | kHandControl | kHandOwner |
                                                          kHandInfo));

int32_t Word(const uint8_t* record, size_t at) {
    return static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + at));
}
void PutWord(uint8_t* record, size_t at, int32_t value) {
    ORLEX::Bytes::storeLE32(record + at, static_cast<uint32_t>(value));
}
int Number(const CString& text) {
    return static_cast<int>(
        std::clamp<long>(std::strtol(text.GetString(), nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDecoderCfgNew, CFixedCfgPage)
ON_NOTIFY(NM_DBLCLK, CDlgDecoderCfgNew::kList, &CDlgDecoderCfgNew::OnRowDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, CDlgDecoderCfgNew::kList, &CDlgDecoderCfgNew::OnRowChecked)
END_MESSAGE_MAP()

CDlgDecoderCfgNew::CDlgDecoderCfgNew() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDecoderCfgNew::PageDescription() {
    return kDescription;
}

void CDlgDecoderCfgNew::OnOpening() {
    std::memset(m_abilityBytes, 0, sizeof(m_abilityBytes));
    if (Answered(kAbility)) {
        std::memcpy(m_abilityBytes, RecordBytes(kAbility),
                    std::min(sizeof(m_abilityBytes), RecordLength(kAbility)));
    }
    // A failed query leaves the copy zero: digital layout without decode channels.
    m_ability = ParseDecoderAbility(true, m_abilityBytes, sizeof(m_abilityBytes));
    CString label = m_ability.layout == 0   ? Text(1067)
                    : m_ability.layout == 1 ? Text(1066)
                                            : Text(1065);
    SetDlgItemText(793, label);

    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kChannels))) {
        list->ResetContent();
        int first = DigitalLayout() ? m_channels : 0;
        int count = DigitalLayout() ? m_ability.decodeChannels : m_channels;
        for (int c = first; c < first + count && c < 32; ++c) {
            CString item;
            item.Format("%s %02d", Text(128).GetString(), c + 1);
            list->SetItemData(list->AddString(item), c);
        }
    }
    if (auto* rows = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        rows->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
        CRect client;
        rows->GetClientRect(&client);
        const int fifth = static_cast<int>(client.Width() / 5.0);
        const int titles[5] = {268, 1083, 865, 569, 1084};
        for (int col = 0; col < 5; ++col) {
            rows->InsertColumn(col, Text(titles[col]), LVCFMT_LEFT,
                               col < 4 ? fifth : client.Width() - 3 * fifth);
        }
        m_filling = true;
        for (int r = 0; r < RowCount(); ++r) {
            rows->InsertItem(r, "");
        }
        m_filling = false;
    }
    ShowControl(*this, kNames, DigitalLayout());
}

int CDlgDecoderCfgNew::CurrentChannel() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannels));
    if (list == nullptr || list->GetCount() <= 0) {
        return -1;
    }
    if (list->GetCurSel() < 0 || list->GetCurSel() >= list->GetCount()) {
        list->SetCurSel(0);
    }
    int c = static_cast<int>(list->GetItemData(list->GetCurSel()));
    return c >= 0 && c < 32 ? c : -1;
}

void CDlgDecoderCfgNew::EnableButtons(bool enabled) {
    for (int id : {kSave, kCopy}) {
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(enabled ? TRUE : FALSE);
        }
    }
}

int CDlgDecoderCfgNew::Refresh() {
    int c = CurrentChannel();
    if (c < 0 || Control() == nullptr) {
        return 0;
    }
    ReportProgress(1, 0);
    uint8_t* record = RecordData(kRemote);
    // The page's copy stays as it was when the read fails.
    std::vector<uint8_t> fresh(kRemoteRecordSize, 0);
    int returned = 0;
    if (Control()->GetDevConfig(Login(), kRemoteCommand, c, fresh.data(),
                                static_cast<int>(fresh.size()), &returned, nullptr, 0,
                                kReadWaitMs) != 1) {
        ReportProgress(3, 0);
        EnableButtons(false);
        return 0;
    }
    std::memcpy(record, fresh.data(), fresh.size());
    ReportProgress(2, 50);
    EnableButtons(true);
    const size_t entry = RemoteEntryAt(c);
    CheckDlgButton(kEnable, Word(record, entry + kEntryEnable) != 0 ? BST_CHECKED : BST_UNCHECKED);
    SelectByData(*this, kStrategy, Word(record, entry + kEntryStrategy));
    SelectByData(*this, kAvMode, Word(record, entry + kEntryAvMode));
    SelectByData(*this, kMode, Word(record, entry + kEntryMode));
    SetDlgItemInt(kNumber, static_cast<UINT>(Word(record, entry + kEntryNumber) + 1));
    SetDlgItemInt(kInterval, static_cast<UINT>(Word(record, entry + kEntryInterval)));
    OnModeChange();
    for (int r = 0; r < RowCount(); ++r) {
        FillRow(c, r);
    }
    CheckDlgButton(kLocalPtz,
                   Word(record, entry + kEntryLocalPtz) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgDecoderCfgNew::FillRow(int channel, int row) {
    auto* rows = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (rows == nullptr || row >= rows->GetItemCount()) {
        return;
    }
    const uint8_t* at = RecordBytes(kRemote) + RemoteRowAt(channel, row);
    auto text = [&](size_t offset, size_t size) {
        const char* p = reinterpret_cast<const char*>(at + offset);
        return std::string(p, strnlen(p, size));
    };
    m_filling = true;
    rows->SetCheck(row, Word(at, kRowInTour) != 0 ? TRUE : FALSE);
    m_filling = false;
    CString cell;
    cell.Format("%d", row + 1);
    rows->SetItemText(row, 0, cell);
    StdUtf8ToCString(cell, text(kRowName, 32));
    rows->SetItemText(row, 1, cell);
    int kind = Word(at, kRowKind);
    rows->SetItemText(row, 2,
                      kind == 0    ? Text(0, "DE_IPC")
                      : kind == 18 ? Text(0, "Rtsp")
                                   : CString());
    StdAnsiToCString(cell, text(kRowAddress, 64));
    rows->SetItemText(row, 3, cell);
    cell.Format("%d", Word(at, kRowChannel) + 1);
    rows->SetItemText(row, 4, cell);
}

void CDlgDecoderCfgNew::OnModeChange() {
    int mode = SelectedData(*this, kMode);
    if (mode == kNoSelection) {
        if (auto* modes = static_cast<CComboBox*>(GetDlgItem(kMode))) {
            modes->SetCurSel(0);
        }
        mode = SelectedData(*this, kMode);
    }
    for (int id : {740, kNumber}) {
        ShowControl(*this, id, mode == 0);
    }
    for (int id : {741, kInterval, 942}) {
        ShowControl(*this, id, mode == 1);
    }
}

void CDlgDecoderCfgNew::GatherEntry(int c) {
    uint8_t* record = RecordData(kRemote);
    const size_t entry = RemoteEntryAt(c);
    PutWord(record, entry + kEntryEnable, IsDlgButtonChecked(kEnable) == BST_CHECKED ? 1 : 0);
    for (const auto& [control, offset] : {std::pair<int, size_t>{kStrategy, kEntryStrategy},
                                          std::pair<int, size_t>{kAvMode, kEntryAvMode},
                                          std::pair<int, size_t>{kMode, kEntryMode}}) {
        int value = SelectedData(*this, control);
        if (value != kNoSelection) {
            PutWord(record, entry + offset, value);
        }
    }
    int mode = Word(record, entry + kEntryMode);
    if (mode == 0) {
        PutWord(record, entry + kEntryNumber, std::max(Number(ControlText(kNumber)) - 1, 0));
    } else if (mode == 1) {
        PutWord(record, entry + kEntryInterval, std::max(Number(ControlText(kInterval)), 0));
    }
    PutWord(record, entry + kEntryLocalPtz, IsDlgButtonChecked(kLocalPtz) == BST_CHECKED ? 1 : 0);
}

int CDlgDecoderCfgNew::Save() {
    int c = CurrentChannel();
    if (c < 0 || Control() == nullptr) {
        return 0;
    }
    GatherEntry(c);
    int result = Control()->SetDevConfig(Login(), kRemoteCommand, c, RecordData(kRemote),
                                         static_cast<int>(kRemoteRecordSize));
    ReportProgress(3, result == 1 ? 1 : 0);
    Refresh();
    return result == 1 ? 1 : 0;
}

int CDlgDecoderCfgNew::Copy() {
    int c = CurrentChannel();
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannels));
    if (c < 0 || list == nullptr || Control() == nullptr) {
        return 0;
    }
    const int n = list->GetCurSel();
    const int count = DigitalLayout() ? m_ability.decodeChannels : m_channels;
    CDlgChanSel select(this);
    select.m_control = Control();
    select.m_ownChannel = n;
    select.m_channelCount = count;
    if (DigitalLayout()) {
        select.m_mode = 1;
        select.m_subMode = 1;  // the last decode-count boxes of the total: local + 1 on
        select.m_total = m_channels + m_ability.decodeChannels;
    }
    if (select.DoModal() != IDOK) {
        return 0;
    }
    GatherEntry(c);
    uint8_t* record = RecordData(kRemote);
    bool ok = true;
    for (int m = 0; m < count && m < CDlgChanSel::kBoxes; ++m) {
        const int target = DigitalLayout() ? m_channels + m : m;
        if (select.m_checked[m] != 1 || m == n || target == c || target >= 32) {
            continue;
        }
        std::memmove(record + RemoteEntryAt(target), record + RemoteEntryAt(c), kRemoteEntrySize);
        ok = Control()->SetDevConfig(Login(), kRemoteCommand, target, record,
                                     static_cast<int>(kRemoteRecordSize)) == 1 &&
             ok;
    }
    ReportProgress(3, ok ? 1 : 0);
    return ok ? 1 : 0;
}

void CDlgDecoderCfgNew::OnRowChecked(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    auto* rows = static_cast<CListCtrl*>(GetDlgItem(kList));
    int c = CurrentChannel();
    if (m_filling || rows == nullptr || c < 0 || change->iItem < 0 ||
        change->iItem >= rows->GetItemCount() || change->iItem >= kRemoteRows) {
        return;
    }
    PutWord(RecordData(kRemote), RemoteRowAt(c, change->iItem) + kRowInTour,
            rows->GetCheck(change->iItem) ? 1 : 0);
}

void CDlgDecoderCfgNew::OnRowDblClk(NMHDR* header, LRESULT* result) {
    *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    auto* rows = static_cast<CListCtrl*>(GetDlgItem(kList));
    int c = CurrentChannel();
    if (rows == nullptr || c < 0 || click->iItem < 0 || click->iItem >= rows->GetItemCount() ||
        click->iItem >= kRemoteRows) {
        return;
    }
    uint8_t* row = RecordData(kRemote) + RemoteRowAt(c, click->iItem);
    CDlgRChanCfg dialog(this);
    dialog.m_control = Control();
    std::memcpy(dialog.m_ability, m_abilityBytes, sizeof(m_abilityBytes));
    std::memcpy(dialog.m_row, row, kRemoteRowSize);
    if (dialog.DoModal() == IDOK) {
        std::memcpy(row, dialog.m_row, kRemoteRowSize);
        FillRow(c, click->iItem);
    }
}

BOOL CDlgDecoderCfgNew::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (nCode == CBN_SELCHANGE && id == kChannels) {
        Refresh();
    } else if (nCode == CBN_SELCHANGE && id == kMode) {
        OnModeChange();
    } else if (nCode == BN_CLICKED && id == kCopy) {
        Copy();
    } else if (nCode == BN_CLICKED && id == kNames) {
        CDlgChanNameDigiCfg names(this);
        names.m_control = Control();
        names.m_login = Login();
        std::memcpy(names.m_deviceInfo, m_info, kInfoBytes);
        names.m_deviceInfo[52] = m_channels;
        std::memcpy(names.m_decoderAbility, m_abilityBytes, sizeof(m_abilityBytes));
        names.DoModal();
    } else if (nCode == EN_KILLFOCUS && id == kNumber) {
        if (CWnd* edit = GetDlgItem(kNumber)) {
            ClampEditValue(*edit, 1, std::max(RowCount(), 1));
        }
    }
    return handled;
}
