#include <QLineEdit>

#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

using Note = std::pair<int, UINT>;  // control id, notification code

// The sample dialog recording every WM_COMMAND it gets.
class CNotifyDlg : public CDialog {
public:
    CNotifyDlg() : CDialog(102) {}
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        notes.emplace_back(LOWORD(w), HIWORD(w));
        return CDialog::OnCommand(w, l);
    }
    void OnOK() override {}
    void OnCancel() override {}
    std::vector<Note> notes;
    std::vector<Note> Of(int id) const {
        std::vector<Note> out;
        for (const auto& n : notes) {
            if (n.first == id) {
                out.push_back(n);
            }
        }
        return out;
    }
};

class ControlsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    }
    CNotifyDlg dlg;
};

TEST_F(ControlsTest, CheckBoxesFollowTheWindowsCycle) {
    // Automatic three-state: unchecked -> checked -> indeterminate -> unchecked.
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        driver.Click(dlg, 1310);
        states.push_back(mfc::CUiDriver::CheckState(dlg, 1310));
    }
    EXPECT_EQ(states,
              (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(dlg.Of(1310).size(), 4u);
    // A plain check box reports the click and leaves its state to the program.
    driver.Click(dlg, 1311);
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1311), BST_UNCHECKED);
    EXPECT_EQ(dlg.Of(1311), (std::vector<Note>{{1311, BN_CLICKED}}));
    // BM_SETCHECK notifies nobody; indeterminate only where three states exist.
    dlg.notes.clear();
    dlg.CheckDlgButton(1205, BST_CHECKED);
    dlg.CheckDlgButton(1310, BST_INDETERMINATE);
    dlg.CheckDlgButton(1205, BST_INDETERMINATE);
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1310), BST_INDETERMINATE);
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1205), BST_UNCHECKED);
    // Disabled buttons take no clicks.
    EXPECT_FALSE(driver.Click(dlg, 1344));
    EXPECT_TRUE(dlg.Of(1344).empty());
}

TEST_F(ControlsTest, RadioGroupsEndAtTheNextGroupMark) {
    driver.Click(dlg, 1301);
    driver.Click(dlg, 1304);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1301, 1303), 1301);  // 1304 is another group
    driver.Click(dlg, 1303);
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1301), BST_UNCHECKED);
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1303), BST_CHECKED);
    EXPECT_EQ(mfc::CUiDriver::CheckState(dlg, 1304), BST_CHECKED);
    dlg.CheckRadioButton(1301, 1303, 1302);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1301, 1303), 1302);
    auto* radio = static_cast<CButton*>(dlg.GetDlgItem(1301));
    radio->Click();
    EXPECT_EQ(dlg.GetCheckedRadioButton(1301, 1303), 1301);
}

TEST_F(ControlsTest, EditTypingLimitsAndSelection) {
    auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(1201));
    driver.Type(dlg, 1201, "ad中");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1201), "ad中");
    EXPECT_EQ(dlg.Of(1201),
              (std::vector<Note>{{1201, EN_CHANGE}, {1201, EN_CHANGE}, {1201, EN_CHANGE}}));
    edit->SetLimitText(4);
    driver.Type(dlg, 1201, "xyz");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1201), "ad中x");
    edit->SetSel(1, 3);
    int a = 0, b = 0;
    edit->GetSel(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    edit->ReplaceSel("Q");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1201), "aQx");
    edit->SetSel(0, -1);
    edit->GetSel(a, b);
    EXPECT_EQ(b, 3);
    // Window text changes notify as on Windows.
    dlg.notes.clear();
    dlg.SetDlgItemText(1201, "admin");
    EXPECT_EQ(dlg.Of(1201), (std::vector<Note>{{1201, EN_CHANGE}}));
    // Digits only, password, read-only.
    driver.Type(dlg, 1341, "12a3");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1341), "123");
    auto* pw = qobject_cast<QLineEdit*>(mfc::ClientWidget(dlg.GetDlgItem(1202)->m_hWnd));
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    driver.Type(dlg, 1320, "typed");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1320), "");
    // Focus notifications.
    dlg.notes.clear();
    driver.Focus(dlg, 1201);
    driver.KillFocus(dlg, 1201);
    EXPECT_EQ(dlg.Of(1201), (std::vector<Note>{{1201, EN_SETFOCUS}, {1201, EN_KILLFOCUS}}));
}

TEST_F(ControlsTest, MultiLineEditKeepsWindowsLineEnds) {
    auto* log = static_cast<CEdit*>(dlg.GetDlgItem(1320));
    log->SetWindowText("一\r\n二");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1320), "一\r\n二");
    EXPECT_EQ(log->GetLineCount(), 2);
    int len = log->GetWindowTextLength();
    log->SetSel(len, len);
    log->ReplaceSel("\r\n三");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1320), "一\r\n二\r\n三");
    log->SendMessage(WM_VSCROLL, SB_BOTTOM);
    log->SetReadOnly(FALSE);
    driver.Type(dlg, 1320, "x");
    EXPECT_NE(mfc::CUiDriver::Text(dlg, 1320).Find("x"), -1);
}

TEST_F(ControlsTest, ComboBoxesSelectionDataAndSorting) {
    auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(1001));
    EXPECT_EQ(list->AddString("10.0.0.2"), 0);
    EXPECT_EQ(list->AddString("10.0.0.1"), 1);  // not sorted
    EXPECT_EQ(list->GetCurSel(), CB_ERR);       // nothing selected until asked
    list->SetItemData(1, 0xABCDEF);
    EXPECT_EQ(list->GetItemData(1), 0xABCDEFu);
    EXPECT_EQ(list->GetItemData(0), 0u);
    EXPECT_EQ(list->GetItemData(5), static_cast<DWORD_PTR>(CB_ERR));
    EXPECT_EQ(list->SetCurSel(1), 1);
    auto selChanges = [&] {
        int n = 0;
        for (const auto& note : dlg.Of(1001)) {
            n += note.second == CBN_SELCHANGE;
        }
        return n;
    };
    EXPECT_EQ(selChanges(), 0);  // SetCurSel does not notify
    CString text;
    list->GetLBText(1, text);
    EXPECT_EQ(text, "10.0.0.1");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1001), "10.0.0.1");
    EXPECT_TRUE(driver.SelectCombo(dlg, 1001, 0));
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(selChanges(), 1);
    EXPECT_EQ(dlg.Of(1001).back(), (Note{1001, CBN_SELCHANGE}));
    EXPECT_EQ(list->SetCurSel(7), CB_ERR);
    EXPECT_EQ(list->GetCurSel(), CB_ERR);
    // Sorted drop-down with an edit part.
    auto* sorted = static_cast<CComboBox*>(dlg.GetDlgItem(1340));
    sorted->AddString("beta");
    sorted->AddString("Alpha");
    sorted->AddString("gamma");
    EXPECT_EQ(sorted->FindStringExact(-1, "BETA"), 1);
    EXPECT_EQ(sorted->FindStringExact(-1, "bet"), CB_ERR);
    EXPECT_EQ(sorted->FindString(-1, "GA"), 2);
    sorted->GetLBText(0, text);
    EXPECT_EQ(text, "Alpha");
    EXPECT_EQ(sorted->GetCurSel(), CB_ERR);
    sorted->SetWindowText("free text");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1340), "free text");
    driver.Type(dlg, 1340, "!");
    EXPECT_EQ(dlg.Of(1340).back(), (Note{1340, CBN_EDITCHANGE}));
    EXPECT_EQ(sorted->DeleteString(0), 2);
    sorted->ResetContent();
    EXPECT_EQ(sorted->GetCount(), 0);
}

TEST_F(ControlsTest, StaticClicksOnlyWithNotify) {
    EXPECT_TRUE(driver.Click(dlg, 1099));
    EXPECT_TRUE(driver.DoubleClick(dlg, 1342));
    EXPECT_TRUE(driver.Click(dlg, 1100));  // no SS_NOTIFY
    EXPECT_EQ(dlg.Of(1099), (std::vector<Note>{{1099, STN_CLICKED}}));
    EXPECT_EQ(dlg.Of(1342), (std::vector<Note>{{1342, STN_CLICKED}, {1342, STN_DBLCLK}}));
    EXPECT_TRUE(dlg.Of(1100).empty());
    dlg.SetDlgItemText(1100, "&Language");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1100), "&Language");
}

TEST_F(ControlsTest, ListBoxItemsAndSelection) {
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(1330));
    EXPECT_EQ(list->AddString("一"), 0);
    EXPECT_EQ(list->AddString("二"), 1);
    EXPECT_EQ(list->InsertString(0, "零"), 0);
    list->SetItemData(2, 42);
    EXPECT_EQ(list->GetItemData(2), 42u);
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    list->SetCurSel(1);
    EXPECT_TRUE(dlg.Of(1330).empty());
    EXPECT_TRUE(driver.SelectList(dlg, 1330, 2));
    EXPECT_EQ(dlg.Of(1330), (std::vector<Note>{{1330, LBN_SELCHANGE}}));
    CString text;
    list->GetText(2, text);
    EXPECT_EQ(text, "二");
    EXPECT_EQ(list->FindStringExact(-1, "零"), 0);
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(ControlsTest, CreatedControlsAndRegistry) {
    CEdit edit;
    ASSERT_TRUE(
        edit.Create("Edit", "made", WS_VISIBLE | ES_NUMBER, CRect(5, 5, 60, 20), &dlg, 3001));
    EXPECT_EQ(edit.GetDlgCtrlID(), 3001);
    EXPECT_EQ(dlg.GetDlgItem(3001), &edit);
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 3001), "made");
    CWnd bogus;
    EXPECT_FALSE(bogus.Create("NoSuchClass", "", WS_VISIBLE, CRect(0, 0, 1, 1), &dlg, 3002));
    EXPECT_NE(mfc::FindControlClass("CButton"), nullptr);
    EXPECT_NE(mfc::FindControlClass("edit"), nullptr);
    edit.ModifyStyle(0, ES_READONLY);
    driver.Type(dlg, 3001, "5");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 3001), "made");
}

}  // namespace

namespace {

// Mouse input passes PreTranslateMessage and reaches a control's own map;
// a handler that does not ask for the default keeps it from the control.
class CClickDlg : public CDialog {
public:
    CClickDlg() : CDialog(102) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_LBUTTONDOWN) {
            pre.push_back(::GetDlgCtrlID(msg->hwnd));
        }
        return CDialog::PreTranslateMessage(msg);
    }
    std::vector<int> pre;
};

class CSwallowButton : public CButton {
public:
    void OnLButtonDown(UINT, CPoint p) {
        ++downs;
        at = p;
    }
    int downs = 0;
    CPoint at;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwallowButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(ControlsTest, MouseMessagesPassPreTranslateAndTheControlsMap) {
    CClickDlg clicks;
    ASSERT_TRUE(driver.OpenModeless(clicks, 102));
    CSwallowButton search;
    ASSERT_TRUE(search.SubclassDlgItem(1002, &clicks));
    EXPECT_EQ(mfc::ClassTag(search.m_hWnd), "CButton");
    EXPECT_EQ(mfc::ClassTag(clicks.m_hWnd), "CDialog");
    EXPECT_TRUE(driver.DoubleClick(clicks, 1099));
    EXPECT_EQ(clicks.pre, (std::vector<int>{1099}));
    // A static without SS_NOTIFY lets the click through to the dialog.
    clicks.pre.clear();
    EXPECT_TRUE(driver.Click(clicks, 1100));
    EXPECT_EQ(clicks.pre, (std::vector<int>{0}));
    // The press goes to the subclassed button's handler; Qt never sees it, so no BN_CLICKED.
    EXPECT_TRUE(driver.DoubleClick(clicks, 1002));
    EXPECT_EQ(search.downs, 1);
    EXPECT_TRUE(driver.DoubleClick(clicks, 1002));
    EXPECT_EQ(search.downs, 2);
    CRect r;
    search.GetClientRect(&r);
    EXPECT_NEAR(search.at.x, r.Width() / 2, 1);
    EXPECT_NEAR(search.at.y, r.Height() / 2, 1);
}

}  // namespace

namespace {

std::vector<int> g_refreshed;
void RecordRefresh(mfc::WindowRecord& rec) {
    g_refreshed.push_back(rec.id);
}

// The colour hook sees a control when it is made and whenever it is
// invalidated; dialogs and plain windows are not controls.
TEST_F(ControlsTest, ColourHookSeesCreationAndInvalidation) {
    g_refreshed.clear();
    mfc::SetControlRefreshHook(&RecordRefresh);
    CEdit edit;
    ASSERT_TRUE(edit.Create("Edit", "", WS_VISIBLE, CRect(0, 0, 40, 12), &dlg, 3100));
    edit.Invalidate();
    edit.EnableWindow(FALSE);
    dlg.GetDlgItem(1002)->UpdateWindow();
    dlg.Invalidate();
    mfc::SetControlRefreshHook(nullptr);
    edit.Invalidate();
    EXPECT_EQ(g_refreshed, (std::vector<int>{3100, 3100, 3100, 1002}));
}

}  // namespace
