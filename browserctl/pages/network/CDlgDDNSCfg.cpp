#include "browserctl/pages/network/CDlgDDNSCfg.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

// The controls work on the older layout in both forms.
enum Record : int { kNewer, kOlder };
constexpr int kType = 305, kEnable = 585, kDomain = 591, kUser = 590, kPassword = 309;
constexpr int kEntrySize = 212;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("ddns", 86, 3400).InForm(Form::Newer),
    AdapterRecord("ddns older", 38, 3396),
};

// Count and the entries' fields; the bytes between them are not copied.
constexpr FormCopy kCopies[] = {
    Copy(U32(kNewer, 4), U32(kOlder, 0)),
    Copy(I32(kNewer, 8), I32(kOlder, 4)).Repeat(16, kEntrySize, kEntrySize),
    Copy(I32(kNewer, 12), I32(kOlder, 8)).Repeat(16, kEntrySize, kEntrySize),
    Copy(Utf8(kNewer, 16, 64), Utf8(kOlder, 12, 64)).Repeat(16, kEntrySize, kEntrySize),
    Copy(I32(kNewer, 80), I32(kOlder, 76)).Repeat(16, kEntrySize, kEntrySize),
    Copy(I32(kNewer, 84), I32(kOlder, 80)).Repeat(16, kEntrySize, kEntrySize),
    Copy(Utf8(kNewer, 88, 64), Utf8(kOlder, 84, 64)).Repeat(16, kEntrySize, kEntrySize),
    Copy(Utf8(kNewer, 152, 64), Utf8(kOlder, 148, 64)).Repeat(16, kEntrySize, kEntrySize),
    Copy(I32(kNewer, 216), I32(kOlder, 212)).Repeat(16, kEntrySize, kEntrySize),
};

constexpr TextSpec kTexts[] = {
    TextId(355, 985), TextId(304, 992), TextId(kEnable, 189), TextId(554, 190),
    TextId(393, 183), TextId(406, 185), TextId(321, 409),     TextId(322, 410),
};

constexpr ComboItem kTypes[] = {
    ItemText("Topsddns", 0), ItemText("Oray", 1),  ItemText("DynDns", 2),
    ItemText("CN99", 3),     ItemText("NOI-P", 4),
};
constexpr ComboFill kCombos[] = {ComboItems(kType, kTypes)};

constexpr EditRule kEdits[] = {
    Utf8Limit(kDomain, 64),
    Utf8Limit(kUser, 64),
    Utf8Limit(kPassword, 64),
    ClampWhileTyping(588, 0, 65500),
};

constexpr Step kRefresh[] = {
    AskNewer(),    Begin(),      Read(kNewer),  Read(kOlder).InForm(Form::Older),
    CopyToOlder(), Progress(50), ShowRecords(), Progress(100),
    End(),
};

// No re-read: the entries go back as the last refresh left them.
constexpr Step kSave[] = {
    Begin(),       CopyToNewer(), Write(kNewer),  Write(kOlder).InForm(Form::Older),
    Progress(100), End(),         RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgDDNSCfg", CDlgDDNSCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Copies(kCopies)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 23, kType);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDDNSCfg>(CDlgDDNSCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner));

size_t EntryAt(int entry, size_t offset) {
    return kDdnsOlder.firstEntry + kDdnsOlder.entrySize * static_cast<size_t>(entry) + offset;
}

// The text's UTF-8 bytes, zero-filled; a text of 64 bytes keeps no terminator.
void FillText(uint8_t* record, size_t size, size_t at, int fieldSize, const CString& text) {
    FieldRef to{record, size, at, kFieldUtf8, fieldSize};
    FillTextField(to, text);
}

}  // namespace

CDlgDDNSCfg::CDlgDDNSCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDDNSCfg::PageDescription() {
    return kDescription;
}

int CDlgDDNSCfg::SelectedEntry() const {
    CWnd* combo = GetDlgItem(kType);
    if (!combo) {
        return -1;
    }
    const int sel = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
    if (sel < 0 || sel >= static_cast<int>(combo->SendMessage(CB_GETCOUNT))) {
        return -1;
    }
    const int type = static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
    return FindEntryByType(RecordBytes(kOlder), RecordLength(kOlder), kDdnsOlder, 4, type);
}

void CDlgDDNSCfg::ShowSelection() {
    CWnd* combo = GetDlgItem(kType);
    if (combo && combo->SendMessage(CB_GETCURSEL) < 0) {
        combo->SendMessage(CB_SETCURSEL, 0);
    }
    const int entry = SelectedEntry();
    const bool found = entry >= 0;
    if (found) {
        ShowFieldAt(kEnable, kBindCheckNonZero, kOlder, EntryAt(entry, 0), kFieldI32);
        ShowFieldAt(kDomain, kBindText, kOlder, EntryAt(entry, 8), kFieldUtf8, 64);
        ShowFieldAt(kUser, kBindText, kOlder, EntryAt(entry, 80), kFieldUtf8, 64);
        ShowFieldAt(kPassword, kBindText, kOlder, EntryAt(entry, 144), kFieldUtf8, 64);
        SetDlgItemText(554, Text(190));
    } else {
        SetDlgItemText(kDomain, "");
        SetDlgItemText(kUser, "");
        SetDlgItemText(kPassword, "");
        CheckDlgButton(kEnable, BST_UNCHECKED);
    }
    if (CWnd* c = GetDlgItem(kEnable)) {
        c->EnableWindow(found ? TRUE : FALSE);
    }
    if (CWnd* c = GetDlgItem(kDomain)) {
        c->SendMessage(EM_SETREADONLY, found ? FALSE : TRUE);
    }
    for (int id : {kUser, kPassword}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(found ? TRUE : FALSE);
        }
    }
}

void CDlgDDNSCfg::AfterShow() {
    ShowSelection();
}

int CDlgDDNSCfg::Refresh() {
    CWnd* combo = GetDlgItem(kType);
    if (combo) {
        const int sel = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
        if (sel < 0 || sel >= static_cast<int>(combo->SendMessage(CB_GETCOUNT))) {
            combo->SendMessage(CB_SETCURSEL, 0);
        }
    }
    return CFixedCfgPage::Refresh();
}

int CDlgDDNSCfg::Save() {
    const int entry = SelectedEntry();
    if (entry < 0) {
        return 0;
    }
    uint8_t* older = RecordData(kOlder);
    const size_t size = static_cast<size_t>(RecordSize(kOlder));
    ORLEX::Bytes::storeLE32(older + EntryAt(entry, 0), IsDlgButtonChecked(kEnable) ? 1 : 0);
    FillText(older, size, EntryAt(entry, 8), 64, ControlText(kDomain));
    FillText(older, size, EntryAt(entry, 80), 64, ControlText(kUser));
    FillText(older, size, EntryAt(entry, 144), 64, ControlText(kPassword));
    if (Newer()) {
        ORLEX::Bytes::storeLE32(RecordData(kNewer), 3400);
    }
    return CFixedCfgPage::Save();
}

BOOL CDlgDDNSCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (static_cast<int>(nID) == kType && nCode == CBN_SELCHANGE && GetSafeHwnd()) {
        ShowSelection();
    }
    return handled;
}
