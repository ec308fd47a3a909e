#include "browserctl/pages/network/CDlgFtpCfg.h"

#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/FtpRecord.h"
#include "browserctl/pages/network/ServiceControls.h"

namespace {

using namespace pages;

// The record as last read and edited, the save's fresh read, and what the save writes.
enum Record : int { kShown, kFresh, kOut, kTypes };
constexpr int kGroup = 303, kType = 305, kEnable = 614, kServer = 589, kPort = 588, kUser = 590,
              kPassword = 1013, kAnonymous = 719, kFolder = 821, kFileLength = 822;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("ftp", 97, 26276).OnChannel(0),
    AdapterRecord("ftp again", 97, 26276).OnChannel(0),
    AdapterRecord("ftp written", 97, 26276),
    // Asked by the page itself until it once answers.
    Ability("upload types", 57, 16).InCycle(),
};

constexpr TextSpec kTexts[] = {
    TextId(304, 157), TextId(kEnable, 189), TextId(904, 182),        TextId(587, 181),
    TextId(393, 183), TextId(556, 185),     TextId(kAnonymous, 875), TextId(905, 876),
    TextId(558, 877), TextId(321, 409),     TextId(322, 410),
};

constexpr EditRule kEdits[] = {
    Utf8Limit(kServer, 64),        Utf8Limit(kUser, 64),
    Utf8Limit(kPassword, 64),      Utf8Limit(kFolder, 240),
    CharLimit(kPort, 5),           CharLimit(kFileLength, 5),
    ClampOnLeave(kPort, 0, 65535), ClampOnLeave(kFileLength, 0, 65536),
};

constexpr Step kRefresh[] = {
    Begin(), Read(kShown), Progress(50), ShowRecords(), Progress(100), End(),
};

// No begin message; the fresh read keeps what the page does not edit.
constexpr Step kSave[] = {
    Read(kFresh), Gather(), Write(kOut), Progress(100), End(), RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgFtpCfg", CDlgFtpCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .DisableSaveOnFailedReRead();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgFtpCfg>(CDlgFtpCfg::kPageId, kDescription,
                                               kHandLogin | kHandControl | kHandOwner | kHandInfo));

struct EditField {
    int control;
    size_t offset;
    size_t size;  // text bytes; 0 for a number
    int maximum;
};
constexpr EditField kEditFields[] = {
    {kServer, ftp::kServer, ftp::kTextSize, 0},
    {kUser, ftp::kUser, ftp::kTextSize, 0},
    {kPassword, ftp::kPassword, ftp::kTextSize, 0},
    {kFolder, ftp::kFolder, ftp::kFolderSize, 0},
    {kPort, ftp::kPort, 0, 65535},
    {kFileLength, ftp::kFileLength, 0, 65536},
};

const EditField* EditFieldOf(int control) {
    for (const EditField& f : kEditFields) {
        if (f.control == control) {
            return &f;
        }
    }
    return nullptr;
}

// The edit's number as the leave rule leaves it: leading digits, within 0..maximum.
int32_t ClampedNumber(const CString& text, int maximum) {
    const std::string s = static_cast<const char*>(text);
    size_t i = s.find_first_not_of(' ');
    bool negative = false;
    if (i != std::string::npos && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v <= maximum; ++i) {
        v = v * 10 + (s[i] - '0');
    }
    if (negative) {
        return 0;
    }
    return static_cast<int32_t>(v > maximum ? maximum : v);
}

}  // namespace

CDlgFtpCfg::CDlgFtpCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgFtpCfg::PageDescription() {
    return kDescription;
}

void CDlgFtpCfg::OnOpening() {
    SetDlgItemText(kGroup, CString("FTP ") + Text(139));
    if (!Answered(kTypes)) {
        ReadRecord(kTypes);
    }
    CWnd* combo = GetDlgItem(kType);
    if (!combo) {
        return;
    }
    combo->SendMessage(CB_RESETCONTENT);
    if (!Answered(kTypes)) {
        return;
    }
    const uint32_t bits = ORLEX::Bytes::loadLE32(RecordBytes(kTypes));
    const struct {
        uint32_t bit;
        int textId;
        int data;
    } items[] = {{1U, 873, 0}, {2U, 874, 1}};
    for (const auto& item : items) {
        if (bits & item.bit) {
            const CString text = Text(item.textId);
            const LRESULT at =
                combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
            combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), item.data);
        }
    }
    combo->SendMessage(CB_SETCURSEL, 0);
}

int CDlgFtpCfg::SelectedType() const {
    return servicepages::SelectedItemData(GetDlgItem(kType));
}

void CDlgFtpCfg::ShowBlock() {
    const int type = SelectedType();
    const size_t size = RecordLength(kShown);
    if (ftp::FieldOffset(type, 0, ftp::kBlockSize, size) == 0) {
        return;
    }
    auto at = [&](size_t offset) { return ftp::FieldOffset(type, offset, 0, size); };
    ShowFieldAt(kEnable, kBindCheckNonZero, kShown, at(ftp::kEnable), kFieldI32);
    ShowFieldAt(kAnonymous, kBindCheckNonZero, kShown, at(ftp::kAnonymous), kFieldI32);
    for (const EditField& f : kEditFields) {
        ShowFieldAt(f.control, kBindText, kShown, at(f.offset), f.size ? kFieldUtf8 : kFieldI32,
                    static_cast<int>(f.size));
    }
    if (CWnd* length = GetDlgItem(kFileLength)) {
        length->EnableWindow(type == 0 ? TRUE : FALSE);
    }
}

void CDlgFtpCfg::StoreControl(int id) {
    const int type = SelectedType();
    uint8_t* record = RecordData(kShown);
    const size_t size = RecordLength(kShown);
    if (id == kEnable || id == kAnonymous) {
        const size_t at =
            ftp::FieldOffset(type, id == kEnable ? ftp::kEnable : ftp::kAnonymous, 4, size);
        if (at != 0) {
            ORLEX::Bytes::storeLE32(record + at, IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0);
        }
        return;
    }
    const EditField* f = EditFieldOf(id);
    if (!f) {
        return;
    }
    const size_t at = ftp::FieldOffset(type, f->offset, f->size ? f->size : 4, size);
    if (at == 0) {
        return;
    }
    if (f->size) {
        FieldRef to{record, size, at, kFieldUtf8, static_cast<int>(f->size)};
        FillTextField(to, ControlText(id));
    } else {
        ORLEX::Bytes::storeLE32(record + at,
                                static_cast<uint32_t>(ClampedNumber(ControlText(id), f->maximum)));
    }
}

void CDlgFtpCfg::AfterShow() {
    CWnd* combo = GetDlgItem(kType);
    if (combo && combo->SendMessage(CB_GETCOUNT) > 0 && SelectedType() < 0) {
        combo->SendMessage(CB_SETCURSEL, 0);
    }
    ShowBlock();
}

// Save takes the focus from an edit: what it holds goes into the block first.
void CDlgFtpCfg::BeforeGather() {
    for (int id : {kEnable, kAnonymous}) {
        StoreControl(id);
    }
    for (const EditField& f : kEditFields) {
        StoreControl(f.control);
    }
}

void CDlgFtpCfg::AfterGather() {
    const size_t size = RecordLength(kOut);
    if (RecordLength(kFresh) == size) {
        std::memcpy(RecordData(kOut), RecordBytes(kFresh), size);
    }
    ftp::PatchEditedFields(RecordBytes(kShown), RecordLength(kShown), RecordData(kOut), size);
}

BOOL CDlgFtpCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (id == kType && nCode == CBN_SELCHANGE) {
        ShowBlock();
    } else if ((id == kEnable || id == kAnonymous) && nCode == BN_CLICKED) {
        StoreControl(id);
    } else if (nCode == EN_KILLFOCUS && EditFieldOf(id)) {
        StoreControl(id);
    }
    return handled;
}
