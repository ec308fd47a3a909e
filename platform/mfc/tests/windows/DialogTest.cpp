#include <QFontInfo>
#include <QImage>
#include <QWidget>

#include <cstdlib>

#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

using Log = std::vector<std::string>;

class DialogTest : public uitest::UiTest {};

TEST_F(DialogTest, SampleDialogFromTheResourceScript) {
    CDialog dlg(102);
    ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "产测工具");
    // Children in Z order with their class tags.
    std::vector<int> ids;
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetNextWindow()) {
        ids.push_back(c->GetDlgCtrlID());
    }
    ASSERT_EQ(ids.size(), 27u);
    EXPECT_EQ(ids.front(), 1099);
    EXPECT_EQ(ids[1], 1001);
    EXPECT_EQ(ids.back(), IDCANCEL);
    EXPECT_EQ(dlg.GetDlgItem(1201)->GetClassName(), "Edit");
    EXPECT_EQ(dlg.GetDlgItem(1001)->GetClassName(), "ComboBox");
    EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(1201)), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(mfc::CUiDriver::Text(dlg, 1002), "搜索");
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(dlg, 1343));
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(dlg, 1344));
    EXPECT_TRUE(mfc::CUiDriver::IsEnabled(dlg, 1002));
    // Dialog units map through the font: x 250 and 288, width 35, client 330 x 200.
    CRect search, login, client, ok;
    dlg.GetDlgItem(1002)->GetWindowRect(&search);
    dlg.GetDlgItem(1009)->GetWindowRect(&login);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg.ScreenToClient(&search);
    dlg.ScreenToClient(&login);
    dlg.ScreenToClient(&ok);
    dlg.GetClientRect(&client);
    EXPECT_GT(search.Width(), 30);
    EXPECT_NEAR(static_cast<double>(search.left) / login.left, 250.0 / 288.0, 0.01);
    EXPECT_NEAR(static_cast<double>(client.Width()) / search.Width(), 330.0 / 35.0, 0.35);
    EXPECT_NEAR(static_cast<double>(client.Height()) / ok.Height(), 200.0 / 14.0, 0.5);
    EXPECT_EQ(search.Height(), login.Height());
    // The dialog font draws the Chinese texts.
    QWidget* w = mfc::ClientWidget(dlg.m_hWnd);
    EXPECT_EQ(QFontInfo(w->font()).family(), "WenQuanYi Micro Hei");
}

TEST_F(DialogTest, ScreenshotRendersChineseText) {
    CDialog dlg(102);
    ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    dlg.SendDlgItemMessage(1001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("192.168.1.100"));
    dlg.SendDlgItemMessage(1001, CB_SETCURSEL, 0);
    dlg.SendDlgItemMessage(1007, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("中文"));
    dlg.SendDlgItemMessage(1007, CB_SETCURSEL, 0);
    dlg.SetDlgItemText(1201, "admin");
    dlg.SetDlgItemText(1202, "morvu462");
    dlg.SetDlgItemText(1320, "搜索到 3 台设备\r\n登录成功");
    dlg.SendDlgItemMessage(1330, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("设备一"));
    dlg.CheckDlgButton(1205, BST_CHECKED);
    dlg.CheckDlgButton(1301, BST_CHECKED);
    driver.PumpUntilIdle();
    const std::string path = uitest::ScreenshotFile("mfc_sample_dialog.png");
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(dlg, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(image.width(), client.Width());
    // The label "用户名" has ink: dark pixels inside its rectangle.
    CRect label;
    dlg.GetDlgItem(1199)->GetWindowRect(&label);
    dlg.ScreenToClient(&label);
    int dark = 0;
    for (int y = label.top; y < label.bottom; ++y) {
        for (int x = label.left; x < label.right; ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                ++dark;
            }
        }
    }
    EXPECT_GT(dark, 20);
}

TEST_F(DialogTest, EnterAndEscapeEndAPlainDialog) {
    struct Case {
        int focusId;
        UINT key;
        INT_PTR expected;
    } cases[] = {
        {2001, VK_RETURN, IDOK},
        {2001, VK_ESCAPE, IDCANCEL},
        {IDCANCEL, VK_RETURN, IDCANCEL},  // Enter on a focused push button clicks it
    };
    for (const auto& c : cases) {
        CDialog dlg(105);
        INT_PTR r = driver.RunModal(dlg, [&](CDialog& d) { driver.PressKey(d, c.focusId, c.key); });
        EXPECT_EQ(r, c.expected) << c.focusId << " " << c.key;
    }
}

class CNoKeysDlg : public CDialog {
public:
    CNoKeysDlg() : CDialog(105) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
            ++swallowed;
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    int swallowed = 0;
};

TEST_F(DialogTest, SwallowedEnterAndEscapeKeepTheDialogOpen) {
    CNoKeysDlg dlg;
    INT_PTR r = driver.RunModal(dlg, [&](CDialog& d) {
        driver.PressKey(d, 2001, VK_RETURN);
        driver.PressKey(d, 2002, VK_ESCAPE);
        driver.PressKey(d, 0, VK_ESCAPE);
        driver.PumpUntilIdle();
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(dlg.swallowed, 3);
        driver.Type(d, 2001, "ab");
        EXPECT_EQ(mfc::CUiDriver::Text(d, 2001), "ab");
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(r, IDOK);
}

class CSettingsDlg : public CDialog {
public:
    CSettingsDlg() : CDialog(105) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 2001, port);
        DDV_MinMaxInt(pDX, port, 1, 65535);
        DDX_Text(pDX, 2002, name);
        DDV_MaxChars(pDX, name, 8);
        DDX_Check(pDX, 2003, enable);
    }
    int port = 8080;
    CString name = "cam";
    int enable = 1;
};

TEST_F(DialogTest, DataExchangeAndValidation) {
    CSettingsDlg dlg;
    auto& prompts = driver.Prompter();
    INT_PTR r = driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::Text(d, 2001), "8080");
        EXPECT_EQ(mfc::CUiDriver::Text(d, 2002), "cam");
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, 2003), BST_CHECKED);
        struct Step {
            const char* port;
            const char* name;
            const char* prompt;
        } steps[] = {
            {"70000", "cam", "请输入一个介于 1 和 65535 之间的整数。"},
            {"abc", "cam", "请输入一个整数。"},
            {"554", "一二三四五六七八九", "请输入不超过 8 个字符。"},
        };
        for (const auto& s : steps) {
            prompts.Clear();
            d.SetDlgItemText(2001, s.port);
            d.SetDlgItemText(2002, s.name);
            driver.Click(d, IDOK);
            ASSERT_EQ(prompts.Count(), 1u) << s.port;
            EXPECT_EQ(prompts.Prompts()[0].text, s.prompt);
            EXPECT_EQ(prompts.Prompts()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
            EXPECT_TRUE(d.IsModal());
        }
        d.SetDlgItemText(2002, "前端");
        driver.Check(d, 2003, BST_UNCHECKED);
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.port, 554);
    EXPECT_EQ(dlg.name, "前端");
    EXPECT_EQ(dlg.enable, 0);
}

class CPageDlg : public CDialog {
public:
    CPageDlg(Log* log, const char* name) : m_log(log), m_name(name) {}
    void OnDestroy() {
        m_log->push_back(m_name + ":destroy");
        CDialog::OnDestroy();
    }
    void PostNcDestroy() override { m_log->push_back(m_name + ":gone"); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    Log* m_log;
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CPageDlg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessChildPagesComeAndGo) {
    Log log;
    CPageDlg frame(&log, "frame");
    ASSERT_TRUE(driver.OpenModeless(frame, 102));
    CPageDlg page(&log, "page");
    ASSERT_TRUE(page.Create(104, &frame));
    EXPECT_EQ(page.GetParent(), &frame);
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    page.MoveWindow(100, 0, 200, 100);
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.IsWindowVisible());
    page.DestroyWindow();
    EXPECT_EQ(log, (Log{"page:destroy", "page:gone"}));
    EXPECT_FALSE(IsWindow(page.m_hWnd));
    // Shown again later on a new window; the frame's end takes the page along.
    ASSERT_TRUE(page.Create(104, &frame));
    log.clear();
    frame.DestroyWindow();
    EXPECT_EQ(log, (Log{"frame:destroy", "page:destroy", "page:gone", "frame:gone"}));
    EXPECT_EQ(page.m_hWnd, nullptr);
}

class CCloseDlg : public CDialog {
public:
    CCloseDlg() : CDialog(105) {}
    void OnClose() {
        if (MessageBox("确定要退出吗？", "提示", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
            CDialog::OnClose();
        }
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PostMessage(WM_COMMAND, 1037);
        return TRUE;
    }
    void OnOpenDevice() { ++opened; }
    int opened = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCloseDlg, CDialog)
ON_WM_CLOSE()
ON_COMMAND(1037, &CCloseDlg::OnOpenDevice)
END_MESSAGE_MAP()

TEST_F(DialogTest, CloseBoxAsksAndPostedStartCommandRuns) {
    CCloseDlg dlg;
    auto& prompts = driver.Prompter();
    INT_PTR r = driver.RunModal(dlg, [&](CDialog& d) {
        driver.PumpUntilIdle();
        EXPECT_EQ(dlg.opened, 1);
        prompts.Answer(IDNO);
        mfc::ClientWidget(d.m_hWnd)->close();
        EXPECT_TRUE(d.IsModal());
        ASSERT_EQ(prompts.Count(), 1u);
        auto p = prompts.Prompts()[0];
        EXPECT_EQ(p.owner, d.m_hWnd);
        EXPECT_EQ(p.caption, "提示");
        EXPECT_EQ(p.style, MB_YESNO | MB_ICONINFORMATION);
        prompts.Answer(IDYES);
        d.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    });
    EXPECT_EQ(r, IDCANCEL);
}

class CQuickDlg : public CDialog {
public:
    CQuickDlg() : CDialog(100) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        EndDialog(77);
        return TRUE;
    }
};

// WM_CREATE comes before the controls exist and before WM_INITDIALOG; -1
// from it ends the creation.
class CCreateDlg : public CDialog {
public:
    explicit CCreateDlg(bool refuse) : CDialog(105), m_refuse(refuse) {}
    Log log;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        log.push_back(GetDlgItem(2001) ? "create with controls" : "create");
        if (m_refuse) {
            return -1;
        }
        return CDialog::OnCreate(cs);
    }
    BOOL OnInitDialog() override {
        log.push_back("init");
        CDialog::OnInitDialog();
        EndDialog(IDOK);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_refuse;
};
BEGIN_MESSAGE_MAP(CCreateDlg, CDialog)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(DialogTest, OnCreateComesFirstAndMayRefuse) {
    CCreateDlg fine(false);
    EXPECT_EQ(fine.DoModal(), IDOK);
    EXPECT_EQ(fine.log, (Log{"create", "init"}));
    CCreateDlg refused(true);
    EXPECT_EQ(refused.DoModal(), -1);
    EXPECT_EQ(refused.log, (Log{"create"}));
    CCreateDlg modeless(true);
    EXPECT_FALSE(modeless.Create(105));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
}

TEST_F(DialogTest, ModalScriptsWaitForTheirOwnDialogs) {
    std::vector<UINT> seen;
    // Queued in the opposite order of the dialogs' opening: each takes its own.
    driver.ExpectModal(105, [&](CDialog& d) {
        seen.push_back(d.m_nIDTemplate);
        d.EndDialog(IDOK);
    });
    driver.ExpectModal(100, [&](CDialog& d) {
        seen.push_back(d.m_nIDTemplate);
        CDialog inner(105);
        EXPECT_EQ(inner.DoModal(), IDOK);
        d.EndDialog(IDCANCEL);
    });
    CDialog outer(100);
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<UINT>{100, 105}));
    EXPECT_TRUE(driver.Failures().empty());
    // A dialog nobody expects is ended and reported.
    mfc::CUiDriver own;
    CDialog stray(105);
    EXPECT_EQ(stray.DoModal(), IDABORT);
    ASSERT_EQ(own.Failures().size(), 1u);
    EXPECT_NE(own.Failures()[0].find("105"), std::string::npos);
}

TEST_F(DialogTest, EndDialogDuringInitAndMissingTemplates) {
    CQuickDlg quick;
    EXPECT_EQ(quick.DoModal(), 77);
    EXPECT_EQ(quick.m_hWnd, nullptr);
    CDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(9999));
}

}  // namespace

#include <QApplication>
#include <QKeyEvent>

namespace {

// Keys as Qt delivers them to the focus widget (the interactive path, not
// the driver's) reach PreTranslateMessage too.
TEST_F(DialogTest, QtKeyEventsOfTheFocusWidgetAreTranslated) {
    CDialog dlg(105);
    bool focused = false;
    INT_PTR r = driver.RunModal(dlg, [&](CDialog& d) {
        ::SetFocus(d.GetDlgItem(2001)->m_hWnd);
        driver.PumpUntil([&] { return QApplication::focusWidget() != nullptr; }, 500);
        QWidget* focus = QApplication::focusWidget();
        focused = focus == mfc::ClientWidget(d.GetDlgItem(2001)->m_hWnd);
        if (!focused) {
            d.EndDialog(IDABORT);
            return;
        }
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(focus, &a);
        EXPECT_EQ(mfc::CUiDriver::Text(d, 2001), "a");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(focus, &enter);
    });
    if (!focused) {
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    EXPECT_EQ(r, IDOK);
}

}  // namespace
