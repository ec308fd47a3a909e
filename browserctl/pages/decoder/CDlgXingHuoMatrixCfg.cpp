#include "browserctl/pages/decoder/CDlgXingHuoMatrixCfg.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

// The page's record as read and edited, and the save's fresh read.
enum Record : int { kMatrix, kFresh };
constexpr int kChannel = 967, kInput = 968, kSwitch = 970;
// The adapter exchanges 196 bytes; the page's fields are the first 132.
constexpr size_t kFieldBytes = 132;
constexpr int kMappedChannels = 16;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("xinghuo matrix", 107, 196),
    AdapterRecord("xinghuo matrix again", 107, 196),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 397), TextId(303, 397), TextId(793, 128),
    TextId(794, 1126),     TextId(969, 409), TextId(309, 410),
};

constexpr Step kRefresh[] = {
    Begin(), Read(kMatrix), Progress(50), ShowRecords(), Progress(100), End(),
};
constexpr Step kSave[] = {
    Begin(), Read(kFresh), Gather(), Write(kFresh), Progress(100), End(), RefreshAgain(),
};

constexpr PageDescription kDescription =
    PageDescription("CDlgXingHuoMatrixCfg", CDlgXingHuoMatrixCfg::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .RefreshCycle(kRefresh, 0)
        .SaveCycle(kSave)
        .Buttons(969, 309)
        .DisableSaveOnFailedRead()
        .DisableSaveOnFailedReRead();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgXingHuoMatrixCfg>(CDlgXingHuoMatrixCfg::kPageId,
                                                         kDescription,
                                                         kHandLogin | kHandControl | kHandOwner |
                                                             kHandInfo));

size_t InputOffset(int channel) {
    return 4 + 8 * static_cast<size_t>(channel);
}
size_t SwitchOffset(int channel) {
    return 8 + 8 * static_cast<size_t>(channel);
}

// The selection of a list, its first item selected when it has items but none chosen.
int EnsureSelection(CWnd* list) {
    if (!list) {
        return -1;
    }
    const int count = static_cast<int>(list->SendMessage(CB_GETCOUNT));
    if (count <= 0) {
        return -1;
    }
    int sel = static_cast<int>(list->SendMessage(CB_GETCURSEL));
    if (sel < 0 || sel >= count) {
        sel = 0;
        list->SendMessage(CB_SETCURSEL, 0);
    }
    return sel;
}

void AddItem(CWnd& list, int number, int data) {
    CString text;
    text.Format("%d", number);
    const LRESULT at =
        list.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    list.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

}  // namespace

CDlgXingHuoMatrixCfg::CDlgXingHuoMatrixCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgXingHuoMatrixCfg::PageDescription() {
    return kDescription;
}

void CDlgXingHuoMatrixCfg::OnOpening() {
    if (CWnd* channels = GetDlgItem(kChannel)) {
        channels->SendMessage(CB_RESETCONTENT);
        for (int c = 0; c < m_channels; ++c) {
            AddItem(*channels, c + 1, c);
        }
    }
    if (CWnd* inputs = GetDlgItem(kInput)) {
        inputs->SendMessage(CB_RESETCONTENT);
        for (int i = 0; i < 128; ++i) {
            AddItem(*inputs, i + 1, i);
        }
    }
}

int CDlgXingHuoMatrixCfg::SelectedChannel() {
    CWnd* list = GetDlgItem(kChannel);
    const int sel = EnsureSelection(list);
    return sel < 0 ? -1
                   : static_cast<int>(list->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
}

void CDlgXingHuoMatrixCfg::ShowChannel() {
    const int c = SelectedChannel();
    CWnd* inputs = GetDlgItem(kInput);
    if (c < 0 || c >= kMappedChannels || !inputs) {
        return;
    }
    const uint8_t* record = RecordBytes(kMatrix);
    const int32_t input = static_cast<int32_t>(ORLEX::Bytes::loadLE32(record + InputOffset(c)));
    inputs->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    const int count = static_cast<int>(inputs->SendMessage(CB_GETCOUNT));
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        if (static_cast<int>(inputs->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) + 1 ==
            input) {
            inputs->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
            found = true;
        }
    }
    const bool on = found && ORLEX::Bytes::loadLE32(record + SwitchOffset(c)) != 0;
    CheckDlgButton(kSwitch, on ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgXingHuoMatrixCfg::AfterShow() {
    if (CWnd* channels = GetDlgItem(kChannel)) {
        if (channels->SendMessage(CB_GETCOUNT) > 0) {
            channels->SendMessage(CB_SETCURSEL, 0);
        }
    }
    ShowChannel();
}

// The page's fields over the fresh read, with the size word the record's own.
void CDlgXingHuoMatrixCfg::AfterGather() {
    if (RecordLength(kFresh) >= kFieldBytes && RecordLength(kMatrix) >= kFieldBytes) {
        std::memcpy(RecordData(kFresh), RecordBytes(kMatrix), kFieldBytes);
        ORLEX::Bytes::storeLE32(RecordData(kFresh), static_cast<uint32_t>(kFieldBytes));
    }
}

BOOL CDlgXingHuoMatrixCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (id == kChannel && nCode == CBN_SELCHANGE) {
        ShowChannel();
    } else if (id == kInput && nCode == CBN_SELCHANGE) {
        const int c = SelectedChannel();
        CWnd* inputs = GetDlgItem(kInput);
        const int sel = EnsureSelection(inputs);
        if (c >= 0 && c < kMappedChannels && sel >= 0) {
            const int data =
                static_cast<int>(inputs->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
            ORLEX::Bytes::storeLE32(RecordData(kMatrix) + InputOffset(c),
                                    static_cast<uint32_t>(data + 1));
        }
    } else if (id == kSwitch && nCode == BN_CLICKED) {
        const int position = EnsureSelection(GetDlgItem(kChannel));
        if (position >= 0 && position < kMappedChannels) {
            ORLEX::Bytes::storeLE32(RecordData(kMatrix) + SwitchOffset(position),
                                    IsDlgButtonChecked(kSwitch) == BST_CHECKED ? 1 : 0);
        }
    }
    return handled;
}
