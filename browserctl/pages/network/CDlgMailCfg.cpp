#include "browserctl/pages/network/CDlgMailCfg.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FormCopies.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

// The controls are bound to the older layout in both forms.
enum Record : int { kNewer, kOlder, kAttachments };
constexpr int kEnable = 585, kServer = 586, kPort = 588, kSsl = 715, kUser = 590, kPassword = 309,
              kSender = 594, kSubject = 596, kReceiver1 = 598, kReceiver2 = 602, kReceiver3 = 601,
              kAttachLabel = 1006;
constexpr size_t kPasswordAt = 678, kMaskAt = 1144;

bool Enabled(const PageFacts& f) {
    return f.Checked(kEnable);
}

bool SenderOk(const PageFacts& f) {
    return MailAddressOk(f.ControlText(kSender));
}
// Newer devices want at least one receiver, every receiver well-formed; older
// ones check the first only.
bool ReceiversOk(const PageFacts& f) {
    if (!f.Newer()) {
        return MailAddressOk(f.ControlText(kReceiver1));
    }
    bool any = false;
    for (int id : {kReceiver1, kReceiver2, kReceiver3}) {
        const CString text = f.ControlText(id);
        any = any || !text.IsEmpty();
        if (!MailAddressOk(text)) {
            return false;
        }
    }
    return any;
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("mail", 82, 532).InForm(Form::Newer),
    AdapterRecord("mail older", 48, 1400).KeepsTail(),
    Ability("attachments", 48, 128),
};

constexpr FormCopy kCopies[] = {
    Copy(U8(kNewer, 4), U8(kOlder, 1142)),
    Copy(Utf8(kNewer, 12, 64), Utf8(kOlder, 0, 64)),
    Copy(U16(kNewer, 80), U16(kOlder, 512)),
    Copy(Utf8(kNewer, 84, 32), Utf8(kOlder, 646, 32)),
    Copy(Utf8(kNewer, 148, 16), Utf8(kOlder, 678, 16)),
    Copy(U8(kNewer, 216), U8(kOlder, 1148)),
    Copy(Utf8(kNewer, 220, 32), Utf8(kOlder, 518, 32)),
    Copy(Utf8(kNewer, 252, 32), Utf8(kOlder, 694, 32)),
    Copy(Utf8(kNewer, 284, 32), Utf8(kOlder, 822, 32)),
    Copy(Utf8(kNewer, 316, 32), Utf8(kOlder, 950, 32)),
    Copy(Utf8(kNewer, 412, 64), Utf8(kOlder, 1078, 64)),
    Copy(U32(kNewer, 504), U32(kOlder, 1144)),
};

constexpr Binding kBindings[] = {
    CheckNonZero(kEnable, U8(kOlder, 1142)),
    Text(kServer, Utf8(kOlder, 0, 256)),
    Text(kPort, U16(kOlder, 512)),
    CheckPair(kSsl, U8(kOlder, 1148), 0, 1),
    Text(kUser, Utf8(kOlder, 646, 32)),
    // Written by AfterGather: a 16-byte password fills the field without a terminator.
    Text(kPassword, Utf8(kOlder, 678, 16)).ShowOnly(),
    Text(kSender, Utf8(kOlder, 518, 128)),
    Text(kSubject, Utf8(kOlder, 1078, 64)),
    Text(kReceiver1, Utf8(kOlder, 694, 128)),
    Text(kReceiver2, Utf8(kOlder, 822, 128)),
    Text(kReceiver3, Utf8(kOlder, 950, 128)),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 387), TextId(303, 387), TextId(kEnable, 189),       TextId(584, 993),
    TextId(587, 181),      TextId(393, 183), TextId(406, 185),           TextId(593, 994),
    TextId(595, 995),      TextId(597, 996), TextId(599, 996).Plus("2"), TextId(600, 996).Plus("3"),
    TextId(321, 409),      TextId(322, 410),
};

constexpr ControlRule kRules[] = {
    EnableWhile(Enabled, kServer, kPort, kSsl, kUser, kPassword).OnChangeOf(kEnable),
    EnableWhile(Enabled, kSender, kSubject, kReceiver1, kReceiver2, kReceiver3).OnChangeOf(kEnable),
};

// The limits keep each text below the newer record's field; the password
// may fill its 16 bytes.
constexpr EditRule kEdits[] = {
    Utf8Limit(kServer, 63),    Utf8Limit(kPassword, 16),  Utf8Limit(kSubject, 63),
    Utf8Limit(kUser, 31),      Utf8Limit(kSender, 31),    Utf8Limit(kReceiver1, 31),
    Utf8Limit(kReceiver2, 31), Utf8Limit(kReceiver3, 31), ClampWhileTyping(kPort, 0, 65500),
};

constexpr Validation kChecks[] = {
    {SenderOk, 240, nullptr},
    {ReceiversOk, 240, nullptr},
};

constexpr Step kRefresh[] = {
    AskNewer(),    Begin(),      Read(kNewer),  Read(kOlder).InForm(Form::Older),
    CopyToOlder(), Progress(50), ShowRecords(), Progress(100),
    End(),
};

constexpr Step kSave[] = {
    CheckControls(), Begin(),       Read(kOlder).InForm(Form::Older),  Progress(50),  Gather(),
    CopyToNewer(),   Write(kNewer), Write(kOlder).InForm(Form::Older), Progress(100), End(),
    RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgMailCfg", CDlgMailCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Copies(kCopies)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Rules(kRules)
                                             .Edits(kEdits)
                                             .Validations(kChecks)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .Translated()
                                             .StartFocus(WM_USER + 21, kEnable);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgMailCfg>(CDlgMailCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner |
                                                    kHandInfo));

}  // namespace

CDlgMailCfg::CDlgMailCfg() : CFixedCfgPage(&kDescription) {}

CDlgMailCfg::~CDlgMailCfg() = default;

const pages::PageDescription& CDlgMailCfg::PageDescription() {
    return kDescription;
}

void CDlgMailCfg::DestroyBoxes() {
    for (auto& box : m_boxes) {
        if (box->GetSafeHwnd()) {
            box->DestroyWindow();
        }
    }
    m_boxes.clear();
}

// One box per channel (at most 32) in rows of ten, 25 pixels apart, from the
// top of the attachment label and the left edge of the receiver column.
void CDlgMailCfg::OnOpening() {
    DestroyBoxes();
    CWnd* label = GetDlgItem(kAttachLabel);
    CWnd* column = GetDlgItem(kReceiver3);
    if (!label || !column) {
        return;
    }
    CRect top;
    CRect left;
    label->GetWindowRect(&top);
    column->GetWindowRect(&left);
    ScreenToClient(&top);
    ScreenToClient(&left);
    const int channels = InfoByte(kInfoBytes) < kMaxBoxes ? InfoByte(kInfoBytes) : kMaxBoxes;
    const bool offered = Answered(kAttachments);
    for (int i = 0; i < channels; ++i) {
        auto box = std::make_unique<CButton>();
        CString text;
        text.Format("%d", i + 1);
        const int x = left.left + (i % 10) * 25;
        const int y = top.top + (i / 10) * 25;
        box->Create(text, BS_AUTOCHECKBOX | WS_CHILD | WS_TABSTOP | (offered ? WS_VISIBLE : 0),
                    CRect(x, y, x + 22, y + 22), this, static_cast<UINT>(kFirstBox + i));
        box->SetFont(GetFont());
        m_boxes.push_back(std::move(box));
    }
    if (!offered) {
        label->ShowWindow(SW_HIDE);
    }
}

void CDlgMailCfg::AfterShow() {
    const uint32_t mask = static_cast<uint32_t>(U32(kOlder, kMaskAt));
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->SetCheck((mask >> i) & 1U ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgMailCfg::AfterGather() {
    uint8_t* older = RecordData(kOlder);
    // The password's bytes, cut to 16 at a character boundary, the rest zero.
    FieldRef to{older, static_cast<size_t>(RecordSize(kOlder)), kPasswordAt, kFieldUtf8, 16};
    FillTextField(to, ControlText(kPassword));
    // Channels without a box keep their bits.
    uint32_t mask = ORLEX::Bytes::loadLE32(older + kMaskAt);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const uint32_t bit = 1U << i;
        mask = m_boxes[i]->GetCheck() == BST_CHECKED ? (mask | bit) : (mask & ~bit);
    }
    ORLEX::Bytes::storeLE32(older + kMaskAt, mask);
}

LRESULT CDlgMailCfg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        DestroyBoxes();
    }
    return CFixedCfgPage::WindowProc(message, wParam, lParam);
}
