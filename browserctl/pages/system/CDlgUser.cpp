#include "browserctl/pages/system/CDlgUser.h"

#include <iterator>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/LoginStoreCipher.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/system/CDlgUserPwd.h"
#include "browserctl/pages/system/CDlgUserUGInfo.h"
#include "browserctl/pages/system/CDlgUserUInfo.h"
#include "browserctl/pages/system/UserRecords.h"
#include "platform/mfc/CTreeCtrl.h"

namespace {

using namespace pages;
using namespace userpage;

constexpr int kTree = 395, kStatus = 596, kRefresh = 322;
constexpr int kAddUser = 308, kModifyUser = 309, kDeleteUser = 310, kPassword = 311;
constexpr int kAddGroup = 312, kModifyGroup = 313, kDeleteGroup = 314;
constexpr int kActions[] = {kAddUser,  kModifyUser,  kDeleteUser, kPassword,
                            kAddGroup, kModifyGroup, kDeleteGroup};
// The selection rules' states of the buttons of kActions, in the same order.
bool Buttons::*const kStates[] = {&Buttons::addUser,    &Buttons::modifyUser, &Buttons::deleteUser,
                                  &Buttons::password,   &Buttons::addGroup,   &Buttons::modifyGroup,
                                  &Buttons::deleteGroup};
constexpr int kTextReusable = 515, kTextNoAccountRight = 341, kTextPasswordTooLong = 337;
constexpr int kTextDeleteUser = 507, kTextDeleteGroup = 511, kTextConfirm = 825;
constexpr int kOpAddGroup = 0, kOpDeleteGroup = 1, kOpModifyGroup = 2, kOpAddUser = 3;
constexpr int kOpDeleteUser = 4, kOpModifyUser = 5, kOpPassword = 6;

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 503),     TextId(303, 404),         TextId(kRefresh, 102),
    TextId(393, 504),          TextId(kAddUser, 505),    TextId(kModifyUser, 506),
    TextId(kDeleteUser, 507),  TextId(kPassword, 508),   TextId(kAddGroup, 509),
    TextId(kModifyGroup, 510), TextId(kDeleteGroup, 511)};

constexpr PageDescription kDescription = PageDescription("CDlgUser", CDlgUser::IDD)
                                             .Texts(kTexts)
                                             .Buttons(0, kRefresh)
                                             .StartFocus(WM_USER + 35, kAddUser);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgUser>(CDlgUser::kPageId, kDescription,
                                             kHandLogin | kHandControl | kHandUserName));

CString FromAnsi(const std::string& ansi) {
    CString out;
    StdAnsiToCString(out, ansi);
    return out;
}

std::string ToAnsi(const CString& text) {
    std::string out;
    CStringToStdAnsi(text, out);
    return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUser, COverlayPage)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgUser::CDlgUser() : COverlayPage(&kDescription) {}

CDlgUser::~CDlgUser() = default;

const pages::PageDescription& CDlgUser::PageDescription() {
    return kDescription;
}

CTreeCtrl* CDlgUser::Tree() {
    return static_cast<CTreeCtrl*>(GetDlgItem(kTree));
}

void CDlgUser::EnableButton(int id, bool enabled) {
    if (CWnd* c = GetDlgItem(id)) {
        c->EnableWindow(enabled ? TRUE : FALSE);
    }
}

std::string CDlgUser::CurrentUserAnsi() const {
    return ToAnsi(m_userName);
}

bool CDlgUser::IsCurrentUser(const std::string& ansiName) const {
    return SameName(ansiName, CurrentUserAnsi().c_str());
}

void CDlgUser::OnOpening() {
    ApplyOverlay({kAddUser, kModifyUser, kDeleteUser, kPassword, kAddGroup, kModifyGroup,
                  kDeleteGroup, kRefresh},
                 {303, 393, 640, kStatus});
}

int CDlgUser::Refresh() {
    SecretBuffer table(kTableSize);
    IPageControl* control = Control();
    if (!control || control->GetUserInfo(Login(), table.data()) != 1) {
        for (int id : kActions) {
            EnableButton(id, false);
        }
        return 0;
    }
    for (int id : kActions) {
        EnableButton(id, true);
    }
    ReduceFlags(table.data(), table.size());
    m_table.Assign(table.bytes());
    const UserTableView view = DecodeUserTable(m_table.data(), m_table.size());
    if (CTreeCtrl* tree = Tree()) {
        tree->DeleteAllItems();
        const CString mark = "(" + Text(kTextReusable) + ")";
        for (const Group& g : view.groups) {
            HTREEITEM root = tree->InsertItem(FromAnsi(g.name));
            tree->SetItemData(root, g.id);
            for (const User& u : view.users) {
                if (u.group != g.id) {
                    continue;
                }
                CString text = FromAnsi(u.name);
                if ((u.flags & 1u) != 0) {
                    text += mark;
                }
                HTREEITEM item = tree->InsertItem(text, root);
                tree->SetItemData(item, u.id);
            }
            tree->Expand(root, TVE_EXPAND);
        }
    }
    m_accountRight = HoldsAccountRight(view, CurrentUserAnsi()) ? 1 : 0;
    for (int id : {kModifyGroup, kDeleteGroup, kPassword, kModifyUser, kDeleteUser}) {
        EnableButton(id, false);
    }
    if (m_accountRight == 0) {
        EnableButton(kAddUser, false);
        EnableButton(kAddGroup, false);
    }
    return 1;
}

void CDlgUser::OnSelection() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item) {
        return;
    }
    Buttons before{};
    for (size_t k = 0; k < std::size(kActions); ++k) {
        CWnd* button = GetDlgItem(kActions[k]);
        before.*kStates[k] = button && button->IsWindowEnabled();
    }
    Selected selected{};
    selected.user = tree->GetParentItem(item) != nullptr;
    selected.name = ToAnsi(CString(ItemName(tree->GetItemText(item).str()).c_str()));
    for (HTREEITEM child = tree->GetChildItem(item); child && !selected.user;
         child = tree->GetNextSiblingItem(child)) {
        selected.groupHasUsers = true;
        if (IsCurrentUser(ToAnsi(CString(ItemName(tree->GetItemText(child).str()).c_str())))) {
            selected.groupHasCurrentUser = true;
        }
    }
    const Buttons after = SelectionButtons(selected, CurrentUserAnsi(), before);
    for (size_t k = 0; k < std::size(kActions); ++k) {
        EnableButton(kActions[k], after.*kStates[k]);
    }
    SetDlgItemText(kStatus, after.statusText != 0 ? Text(after.statusText) : CString());
}

bool CDlgUser::SelectedUser(uint32_t& id) {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item || !tree->GetParentItem(item)) {
        return false;
    }
    id = static_cast<uint32_t>(tree->GetItemData(item));
    return true;
}

bool CDlgUser::SelectedGroupItem(uint32_t& id) {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item || tree->GetParentItem(item)) {
        return false;
    }
    id = static_cast<uint32_t>(tree->GetItemData(item));
    return true;
}

template <class Dialog>
void CDlgUser::PrepareDialog(Dialog& dialog) {
    dialog.SetControl(Control());
    dialog.SetTable(m_table.bytes());
    dialog.SetTextFolder(m_textFolder);
}

void CDlgUser::Operate(int op, uint8_t* record, uint8_t* second) {
    IPageControl* control = Control();
    if (!control) {
        return;
    }
    if (control->OperateUserInfo(Login(), op, record, second) != 1) {
        CString error;
        if (control->LastErrorText(error) == 1) {
            MessageBox(error, "Error", MB_OK);
        }
    }
    Refresh();
}

void CDlgUser::OnAddUser() {
    uint32_t id = 0;
    if (SelectedUser(id)) {
        return;
    }
    CDlgUserUInfo dialog(this);
    PrepareDialog(dialog);
    dialog.SetMode(kModeAdd);
    dialog.SetAccountRight(m_accountRight);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    SecretBuffer record;
    record.Assign(dialog.Record());
    Operate(kOpAddUser, record.data(), nullptr);
}

void CDlgUser::OnModifyUser() {
    uint32_t id = 0;
    if (!SelectedUser(id)) {
        return;
    }
    CDlgUserUInfo dialog(this);
    PrepareDialog(dialog);
    dialog.SetMode(kModeModify);
    dialog.SetUserId(id);
    dialog.SetAccountRight(m_accountRight);
    if (dialog.DoModal() != IDOK || dialog.Record().size() != kUserSize) {
        return;
    }
    const size_t at = FindUser(m_table.bytes(), id);
    if (at == 0) {
        return;
    }
    SecretBuffer now;
    now.Assign(dialog.Record());
    SecretBuffer old;
    old.Assign(std::vector<uint8_t>(m_table.data() + at, m_table.data() + at + kUserSize));
    const std::string name(reinterpret_cast<const char*>(now.data() + kUserNameAt));
    if (IsCurrentUser(name.substr(0, kUserNameSize))) {
        // The current user's own group and rights stay as they are.
        std::copy(old.data() + kUserGroupAt, old.data() + kUserGroupAt + 4,
                  now.data() + kUserGroupAt);
        std::copy(old.data() + kUserRightCountAt, old.data() + kUserRightsAt + 4 * kMaxRightIds,
                  now.data() + kUserRightCountAt);
    }
    Operate(kOpModifyUser, now.data(), old.data());
}

void CDlgUser::OnDeleteUser() {
    uint32_t id = 0;
    if (!SelectedUser(id)) {
        return;
    }
    if (m_accountRight == 0) {
        MessageBox(Text(kTextNoAccountRight), "", MB_OK);
        return;
    }
    const size_t at = FindUser(m_table.bytes(), id);
    if (at == 0 || !Control()) {
        return;
    }
    if (MessageBox(Control()->GetLangString("DeleteUserConfirm"), Text(kTextDeleteUser),
                   MB_OKCANCEL) != IDOK) {
        return;
    }
    SecretBuffer record;
    record.Assign(std::vector<uint8_t>(m_table.data() + at, m_table.data() + at + kUserSize));
    Operate(kOpDeleteUser, record.data(), nullptr);
}

void CDlgUser::OnChangePassword() {
    uint32_t id = 0;
    if (!SelectedUser(id)) {
        return;
    }
    const size_t at = FindUser(m_table.bytes(), id);
    if (at == 0) {
        return;
    }
    CDlgUserPwd dialog(this);
    PrepareDialog(dialog);
    dialog.SetUserId(id);
    if (dialog.DoModal() != IDOK || dialog.Record().size() != kUserSize) {
        return;
    }
    if (dialog.OldPassword().size() >= kPasswordSize) {
        MessageBox(Text(kTextPasswordTooLong), "Error", MB_OK);
        return;
    }
    // A: the record as read with the old password as typed; B: with the new one.
    SecretBuffer typedOld;
    typedOld.Assign(std::vector<uint8_t>(m_table.data() + at, m_table.data() + at + kUserSize));
    PutField(typedOld.data() + kPasswordAt, kPasswordSize, dialog.OldPassword());
    SecretBuffer changed;
    changed.Assign(dialog.Record());
    Operate(kOpPassword, changed.data(), typedOld.data());
}

void CDlgUser::OnAddGroup() {
    CDlgUserUGInfo dialog(this);
    PrepareDialog(dialog);
    dialog.SetMode(kModeAdd);
    dialog.SetAccountRight(m_accountRight);
    if (dialog.DoModal() != IDOK || dialog.Record().size() != kGroupSize) {
        return;
    }
    std::vector<uint8_t> record = dialog.Record();
    Operate(kOpAddGroup, record.data(), nullptr);
}

void CDlgUser::OnModifyGroup() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item) {
        return;
    }
    if (HTREEITEM parent = tree->GetParentItem(item)) {
        item = parent;
    }
    const uint32_t id = static_cast<uint32_t>(tree->GetItemData(item));
    CDlgUserUGInfo dialog(this);
    PrepareDialog(dialog);
    dialog.SetMode(kModeModify);
    dialog.SetGroupId(id);
    dialog.SetAccountRight(m_accountRight);
    if (dialog.DoModal() != IDOK || dialog.Record().size() != kGroupSize) {
        return;
    }
    const size_t at = FindGroup(m_table.bytes(), id);
    if (at == 0) {
        return;
    }
    std::vector<uint8_t> record = dialog.Record();
    std::vector<uint8_t> old(m_table.data() + at, m_table.data() + at + kGroupSize);
    Operate(kOpModifyGroup, record.data(), old.data());
}

void CDlgUser::OnDeleteGroup() {
    uint32_t id = 0;
    if (!SelectedGroupItem(id)) {
        return;
    }
    if (m_accountRight == 0) {
        MessageBox(Text(kTextNoAccountRight), "", MB_OK);
        return;
    }
    const size_t at = FindGroup(m_table.bytes(), id);
    if (at == 0) {
        return;
    }
    // Asked as deleting a user is.
    if (MessageBox(Text(kTextConfirm) + ":" + Text(kTextDeleteGroup) + "?", Text(kTextDeleteGroup),
                   MB_OKCANCEL) != IDOK) {
        return;
    }
    std::vector<uint8_t> record(m_table.data() + at, m_table.data() + at + kGroupSize);
    Operate(kOpDeleteGroup, record.data(), nullptr);
}

BOOL CDlgUser::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    using Handler = void (CDlgUser::*)();
    static constexpr std::pair<int, Handler> kHandlers[] = {
        {kAddUser, &CDlgUser::OnAddUser},        {kModifyUser, &CDlgUser::OnModifyUser},
        {kDeleteUser, &CDlgUser::OnDeleteUser},  {kPassword, &CDlgUser::OnChangePassword},
        {kAddGroup, &CDlgUser::OnAddGroup},      {kModifyGroup, &CDlgUser::OnModifyGroup},
        {kDeleteGroup, &CDlgUser::OnDeleteGroup}};
    if (nCode == BN_CLICKED && GetSafeHwnd()) {
        for (const auto& [id, handler] : kHandlers) {
            if (static_cast<int>(nID) == id) {
                (this->*handler)();
                return TRUE;
            }
        }
    }
    return COverlayPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgUser::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kTree) && hdr->code == TVN_SELCHANGED) {
            OnSelection();
            return 0;
        }
    }
    return COverlayPage::WindowProc(message, wParam, lParam);
}

HBRUSH CDlgUser::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
    if (dc && wnd && wnd->GetDlgCtrlID() == kStatus) {
        dc->SetTextColor(RGB(0xFF, 0, 0));
    }
    return nullptr;
}

void CDlgUser::OnDestroy() {
    m_table.Wipe();
    COverlayPage::OnDestroy();
}
