#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/tests/ControlsTestSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CIPAddressCtrl.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

using mfc::CControlsDriver;

// A tab control that shows its pages itself, as the page tab control does,
// through the reflected TCN_SELCHANGE.
class CTabPages : public CTabCtrl {
public:
    int reflected = 0;
    void OnSelChange(NMHDR*, LRESULT* result) {
        ++reflected;
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTabPages, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CTabPages::OnSelChange)
END_MESSAGE_MAP()

class SmallDlg : public CDialog {
public:
    SmallDlg() : CDialog(300) {}
    CProgressCtrl m_progress;
    CSliderCtrl m_slider;
    CSpinButtonCtrl m_spin;
    CIPAddressCtrl m_ip;
    CDateTimeCtrl m_time;
    CTabPages m_tab;
    std::vector<std::string> events;
    bool refuseTab = false;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_progress.SubclassDlgItem(297, this);
        m_slider.SubclassDlgItem(1060, this);
        m_spin.SubclassDlgItem(1062, this);
        m_ip.SubclassDlgItem(783, this);
        m_time.SubclassDlgItem(1070, this);
        m_tab.SubclassDlgItem(1080, this);
        return TRUE;
    }
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
        events.push_back("hscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                         std::to_string(bar ? bar->GetDlgCtrlID() : 0));
    }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
        events.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                         std::to_string(bar ? bar->GetDlgCtrlID() : 0));
    }
    void OnFieldChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMIPADDRESS*>(hdr);
        events.push_back("field " + std::to_string(nm->iField) + "=" + std::to_string(nm->iValue));
    }
    void OnTimeChange(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMDATETIMECHANGE*>(hdr);
        events.push_back("time " + std::to_string(nm->st.wHour) + ":" +
                         std::to_string(nm->st.wMinute));
    }
    void OnTabChanging(NMHDR*, LRESULT* result) { *result = refuseTab ? 1 : 0; }
    void OnTabChange(NMHDR*, LRESULT*) { events.push_back("tab at parent"); }
    void OnDelta(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
        events.push_back("delta " + std::to_string(nm->iPos) + (nm->iDelta > 0 ? "+" : "-"));
        *result = 0;
    }
    void OnMenuA() { events.push_back("menu a"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SmallDlg, CDialog)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_NOTIFY(IPN_FIELDCHANGED, 783, &SmallDlg::OnFieldChanged)
ON_NOTIFY(DTN_DATETIMECHANGE, 1070, &SmallDlg::OnTimeChange)
ON_NOTIFY(TCN_SELCHANGING, 1080, &SmallDlg::OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, 1080, &SmallDlg::OnTabChange)
ON_NOTIFY(UDN_DELTAPOS, 1062, &SmallDlg::OnDelta)
ON_COMMAND(5001, &SmallDlg::OnMenuA)
END_MESSAGE_MAP()

class SmallControlsTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 300));
    }
    SmallDlg dlg;
};

TEST_F(SmallControlsTest, ProgressBar) {
    CProgressCtrl& p = dlg.m_progress;
    EXPECT_EQ(p.GetClassName(), "msctls_progress32");
    EXPECT_EQ(p.SetPos(40), 0);
    EXPECT_EQ(p.GetPos(), 40);
    EXPECT_EQ(p.SetPos(150), 40);
    EXPECT_EQ(p.GetPos(), 100);  // clamped to the range
    p.SetRange32(0, 1000);
    p.SetPos(500);
    EXPECT_EQ(p.GetPos(), 500);
    int lo = -1, hi = -1;
    p.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1000);
    // PBM_SETPOS as a worker sends it (WM_USER+2).
    std::thread t([&] { ::SendMessage(p.m_hWnd, WM_USER + 2, 250, 0); });
    driver.PumpUntil([&] { return p.GetPos() == 250; }, 3000);
    t.join();
    EXPECT_EQ(p.GetPos(), 250);
}

TEST_F(SmallControlsTest, SliderMovesSendScrollMessages) {
    CSliderCtrl& s = dlg.m_slider;
    s.SetRange(0, 10);
    s.SetPos(3);
    EXPECT_EQ(s.GetPos(), 3);
    EXPECT_TRUE(dlg.events.empty());  // the program's SetPos sends nothing
    ASSERT_TRUE(CControlsDriver::MoveSlider(s, 7));
    EXPECT_EQ(s.GetPos(), 7);
    ASSERT_EQ(dlg.events.size(), 2u);
    EXPECT_EQ(dlg.events[0], "hscroll 4 7 1060");  // TB_THUMBPOSITION
    EXPECT_EQ(dlg.events[1], "hscroll 8 7 1060");  // TB_ENDTRACK
    s.SetPos(99);
    EXPECT_EQ(s.GetPos(), 10);
}

TEST_F(SmallControlsTest, SpinWithBuddyEdit) {
    CSpinButtonCtrl& sp = dlg.m_spin;
    driver.PumpUntilIdle();
    CWnd* buddy = sp.GetBuddy();
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->GetDlgCtrlID(), 1061);
    // The spin sits at the right edge of the buddy, which gave up that width.
    CRect b, s;
    buddy->GetWindowRect(&b);
    sp.GetWindowRect(&s);
    EXPECT_EQ(b.right, s.left);
    sp.SetRange32(0, 10);
    sp.SetPos(5);
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1061), "5");
    ASSERT_TRUE(CControlsDriver::ClickSpin(sp, true));
    EXPECT_EQ(sp.GetPos(), 6);
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1061), "6");
    ASSERT_GE(dlg.events.size(), 2u);
    EXPECT_EQ(dlg.events[0], "delta 5+");
    EXPECT_EQ(dlg.events[1], "vscroll 4 6 1062");
    // Typed into the buddy, read back; the range clamps.
    dlg.SetDlgItemText(1061, "9");
    EXPECT_EQ(sp.GetPos(), 9);
    CControlsDriver::ClickSpin(sp, true);
    CControlsDriver::ClickSpin(sp, true);
    EXPECT_EQ(sp.GetPos(), 10);
    BOOL error = FALSE;
    dlg.SetDlgItemText(1061, "");
    sp.GetPos32(&error);
    EXPECT_TRUE(error);
}

TEST_F(SmallControlsTest, IpAddressFields) {
    CIPAddressCtrl& ip = dlg.m_ip;
    EXPECT_TRUE(ip.IsBlank());
    DWORD a = 1;
    EXPECT_EQ(ip.GetAddress(a), 0);
    EXPECT_EQ(a, 0u);
    ip.SetAddress(MAKEIPADDRESS(192, 168, 1, 108));
    EXPECT_FALSE(ip.IsBlank());
    EXPECT_EQ(ip.GetAddress(a), 4);
    EXPECT_EQ(a, 0xC0A8016Cu);
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 783), "192.168.1.108");
    // The user's field: 300 is clamped to 255 and reported.
    ASSERT_TRUE(CControlsDriver::TypeIpField(ip, 3, "300"));
    ASSERT_EQ(dlg.events.size(), 1u);
    EXPECT_EQ(dlg.events[0], "field 3=255");
    BYTE f0, f1, f2, f3;
    ip.GetAddress(f0, f1, f2, f3);
    EXPECT_EQ(f3, 255);
    ip.ClearAddress();
    EXPECT_TRUE(ip.IsBlank());
    // A dotted text that is no address leaves the fields blank.
    ip.SetWindowText("1.2.3");
    EXPECT_TRUE(ip.IsBlank());
}

TEST_F(SmallControlsTest, TimePicker) {
    CDateTimeCtrl& t = dlg.m_time;
    SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 29;
    st.wHour = 13;
    st.wMinute = 5;
    st.wSecond = 9;
    ASSERT_TRUE(t.SetTime(&st));
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1070), "13:05:09");
    EXPECT_TRUE(dlg.events.empty());
    SYSTEMTIME back;
    EXPECT_EQ(t.GetTime(back), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
    st.wMonth = 13;
    EXPECT_FALSE(t.SetTime(&st));
    t.SetFormat("HH'时'mm'分'");
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1070), "13时05分");
    SYSTEMTIME user = back;
    user.wHour = 8;
    user.wMinute = 30;
    ASSERT_TRUE(CControlsDriver::SetDateTime(t, user));
    ASSERT_EQ(dlg.events.size(), 1u);
    EXPECT_EQ(dlg.events[0], "time 8:30");
}

TEST_F(SmallControlsTest, TabControlPagesAndReflection) {
    CTabPages& tab = dlg.m_tab;
    EXPECT_EQ(tab.InsertItem(0, "视频"), 0);
    EXPECT_EQ(tab.InsertItem(5, "音频"), 1);
    EXPECT_EQ(tab.InsertItem(1, "网络"), 1);
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.GetCurSel(), 0);
    char text[32];
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(tab.GetItem(2, &item));
    EXPECT_STREQ(text, "音频");
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_EQ(tab.reflected, 0);  // the program's change sends nothing
    // The display area lies inside the control, below the tabs.
    CRect r;
    tab.GetClientRect(&r);
    CRect area = r;
    tab.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, r.top + 10);
    EXPECT_LT(area.Width(), r.Width());
    tab.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, r);
    // A click: reflected to the control's own object, not to the parent.
    ASSERT_TRUE(CControlsDriver::SelectTab(tab, 1));
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(tab.reflected, 1);
    EXPECT_TRUE(dlg.events.empty());
    // TCN_SELCHANGING answered non-zero keeps the tab.
    dlg.refuseTab = true;
    CControlsDriver::SelectTab(tab, 0);
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(tab.reflected, 1);
}

TEST_F(SmallControlsTest, TooltipsAndPopupMenus) {
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&dlg));
    CWnd* ok = dlg.GetDlgItem(IDOK);
    ASSERT_TRUE(tips.AddTool(ok, "保存设置"));
    EXPECT_EQ(mfc::ClientWidget(ok->m_hWnd)->toolTip(), "保存设置");
    tips.Activate(FALSE);
    EXPECT_TRUE(mfc::ClientWidget(ok->m_hWnd)->toolTip().isEmpty());
    EXPECT_EQ(tips.GetToolText(ok), "保存设置");

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 5001, "全屏");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 5002, "关闭");
    EXPECT_EQ(menu.CheckMenuItem(5001, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(menu.CheckMenuItem(4242, MF_CHECKED), static_cast<UINT>(-1));
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    std::vector<std::string> seen;
    CControlsDriver::SetPopupMenuResponder([&](const CMenu& m) -> UINT_PTR {
        for (const auto& it : m.Items()) {
            seen.push_back(it.text);
        }
        return 5002;  // greyed: cannot be chosen
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &dlg), 0);
    EXPECT_EQ(seen.size(), 3u);
    CControlsDriver::SetPopupMenuResponder([](const CMenu&) -> UINT_PTR { return 5001; });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &dlg), 5001);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &dlg));
    driver.PumpUntilIdle();  // the choice arrives as a posted WM_COMMAND
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"menu a"}));
    CControlsDriver::SetPopupMenuResponder(nullptr);
}

TEST_F(SmallControlsTest, FileFolderAndColourDialogs) {
    ctltest::TempDir tmp;
    mfc::CScriptedPrompter& p = driver.Prompter();
    // Save: the default extension is added; an existing file asks first.
    std::string existing = tmp.path() + "/result.xlsx";
    std::ofstream(existing) << "x";
    p.Answer(IDOK, tmp.path() + "/result");
    p.Answer(IDNO);  // do not replace
    p.Answer(IDOK, tmp.path() + "/other");
    CFileDialog save(FALSE, "*.xlsx", nullptr, OFN_OVERWRITEPROMPT, "Excel File(*.xlsx)|*.xlsx||",
                     &dlg);
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), (tmp.path() + "/other.xlsx").c_str());
    auto prompts = p.Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].kind, mfc::PromptRequest::FileSave);
    EXPECT_EQ(prompts[0].filter, "Excel File(*.xlsx)|*.xlsx||");
    EXPECT_EQ(prompts[1].kind, mfc::PromptRequest::Message);
    EXPECT_NE(prompts[1].text.find("result.xlsx"), std::string::npos);
    EXPECT_EQ(prompts[1].style & MB_TYPEMASK, MB_YESNO);
    p.Clear();
    // Open: a cancelled dialog.
    p.Answer(IDCANCEL);
    CFileDialog open(TRUE, nullptr, nullptr, 0, "wav Files (*.wav)|*.wav|All Files (*.*)|*.*||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // The shell folder browser.
    p.Answer(IDOK, tmp.path() + "/snap");
    BROWSEINFO bi;
    char name[MAX_PATH];
    bi.hwndOwner = dlg.m_hWnd;
    bi.lpszTitle = "选择路径";
    bi.pszDisplayName = name;
    PIDLIST_ABSOLUTE list = SHBrowseForFolder(&bi);
    ASSERT_NE(list, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(list, path));
    EXPECT_EQ(std::string(path), tmp.path() + "/snap");
    EXPECT_STREQ(name, "snap");
    CoTaskMemFree(list);
    EXPECT_EQ(p.Prompts().back().text, "选择路径");
    p.Answer(IDCANCEL);
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
    // The colour chooser.
    p.Answer(IDOK, "#e7ae70");
    CColorDialog colour(RGB(1, 2, 3), CC_FULLOPEN, &dlg);
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(0xE7, 0xAE, 0x70));
    EXPECT_EQ(p.Prompts().back().colour, RGB(1, 2, 3));
    p.Answer(IDCANCEL);
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    EXPECT_EQ(colour.GetColor(), RGB(0xE7, 0xAE, 0x70));
}

}  // namespace
