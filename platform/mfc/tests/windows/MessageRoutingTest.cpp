#include <string>
#include <vector>

#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/WindowSystem_p.h"
#include "platform/win32/WinBase.h"

namespace {

using Log = std::vector<std::string>;

class CRecordingDlg : public CDialog {
public:
    CRecordingDlg(UINT id, std::string name, Log* log, CWnd* parent = nullptr)
        : CDialog(id, parent), m_name(std::move(name)), m_log(log) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message >= WM_USER) {
            m_log->push_back(m_name + ":pre");
        }
        if (msg->message == WM_USER + 9) {
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    LRESULT OnUser(WPARAM w, LPARAM) {
        m_log->push_back(m_name + ":user" + std::to_string(w));
        return static_cast<LRESULT>(w * 2);
    }
    void OnTimer(UINT_PTR id) {
        ++ticks;
        lastTimer = id;
    }
    int ticks = 0;
    UINT_PTR lastTimer = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
    Log* m_log;
};

BEGIN_MESSAGE_MAP(CRecordingDlg, CDialog)
ON_MESSAGE(WM_USER + 1, &CRecordingDlg::OnUser)
ON_MESSAGE(WM_USER + 9, &CRecordingDlg::OnUser)
ON_WM_TIMER()
END_MESSAGE_MAP()

class CRecordingEdit : public CEdit {
public:
    explicit CRecordingEdit(Log* log) : m_log(log) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message >= WM_USER) {
            m_log->push_back("edit:pre");
        }
        return FALSE;
    }

private:
    Log* m_log;
};

class MessageRoutingTest : public uitest::UiTest {};

TEST_F(MessageRoutingTest, PostedPassPreTranslateSentGoStraightIn) {
    Log log;
    CRecordingDlg dlg(105, "dlg", &log);
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    EXPECT_TRUE(dlg.PostMessage(WM_USER + 1, 1));
    EXPECT_EQ(dlg.SendMessage(WM_USER + 1, 2), 4);
    EXPECT_EQ(log, (Log{"dlg:user2"}));
    driver.PumpUntilIdle();
    EXPECT_EQ(log, (Log{"dlg:user2", "dlg:pre", "dlg:user1"}));
    // A message that PreTranslateMessage swallows never reaches the window.
    dlg.PostMessage(WM_USER + 9, 3);
    driver.PumpUntilIdle();
    EXPECT_EQ(log.back(), "dlg:pre");
    dlg.DestroyWindow();
    EXPECT_FALSE(::PostMessage(dlg.m_hWnd, WM_USER + 1, 0, 0));
    EXPECT_EQ(::SendMessage(nullptr, WM_USER + 1, 0, 0), 0);
}

TEST_F(MessageRoutingTest, PreTranslateOrderThroughParentsUnderANestedModal) {
    Log log;
    CRecordingDlg outer(102, "outer", &log);
    ASSERT_TRUE(driver.OpenModeless(outer, 102));
    CRecordingDlg inner(105, "inner", &log, &outer);
    CRecordingEdit edit(&log);
    INT_PTR r = driver.RunModal(inner, [&](CDialog& dlg) {
        EXPECT_FALSE(outer.IsWindowEnabled());
        ASSERT_TRUE(edit.SubclassDlgItem(2001, &dlg));
        log.clear();
        edit.PostMessage(WM_USER + 1, 5);
        driver.PumpUntilIdle();
        EXPECT_EQ(log, (Log{"edit:pre", "inner:pre", "outer:pre"}));
        log.clear();
        edit.PostMessage(WM_USER + 9, 6);
        driver.PumpUntilIdle();
        EXPECT_EQ(log, (Log{"edit:pre", "inner:pre"}));
        log.clear();
        outer.PostMessage(WM_USER + 1, 7);
        driver.PumpUntilIdle();
        EXPECT_EQ(log, (Log{"outer:pre", "outer:user7"}));
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_TRUE(outer.IsWindowEnabled());
    EXPECT_EQ(edit.m_hWnd, nullptr);
}

// Four modal dialogs inside each other; the outer window's timer and posted
// messages keep running underneath.
TEST_F(MessageRoutingTest, ModalLoopsNestFourDeepWithOuterTimersRunning) {
    Log log;
    CRecordingDlg outer(102, "outer", &log);
    ASSERT_TRUE(driver.OpenModeless(outer, 102));
    ASSERT_EQ(outer.SetTimer(7, 10), 7u);
    std::vector<INT_PTR> results;
    std::function<INT_PTR(int, CWnd*)> open = [&](int level, CWnd* parent) -> INT_PTR {
        CRecordingDlg d(105, "level" + std::to_string(level), &log, parent);
        return driver.RunModal(d, [&, level](CDialog& self) {
            EXPECT_FALSE(parent->IsWindowEnabled()) << level;
            if (level < 4) {
                results.push_back(open(level + 1, &self));
                EXPECT_TRUE(self.IsWindowEnabled()) << level;
            } else {
                int start = outer.ticks;
                EXPECT_TRUE(driver.PumpUntil([&] { return outer.ticks >= start + 3; }, 3000));
                outer.PostMessage(WM_USER + 1, 99);
                EXPECT_TRUE(driver.PumpUntil(
                    [&] { return !log.empty() && log.back() == "outer:user99"; }, 3000));
            }
            self.EndDialog(100 + level);
        });
    };
    results.push_back(open(1, &outer));
    EXPECT_EQ(results, (std::vector<INT_PTR>{104, 103, 102, 101}));
    EXPECT_EQ(outer.lastTimer, 7u);
    EXPECT_TRUE(outer.IsWindowEnabled());
}

TEST_F(MessageRoutingTest, TimersRearmReplaceAndKill) {
    Log log;
    CRecordingDlg dlg(105, "dlg", &log);
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    dlg.SetTimer(1, 60000);
    dlg.SetTimer(1, 10);  // replaces the slow timer
    EXPECT_TRUE(driver.PumpUntil([&] { return dlg.ticks >= 2; }, 3000));
    EXPECT_TRUE(dlg.KillTimer(1));
    EXPECT_FALSE(dlg.KillTimer(1));
    EXPECT_FALSE(mfc::IsTimerRunning(dlg.m_hWnd, 1));
    int ticks = dlg.ticks;
    driver.PumpUntil([] { return false; }, 40);
    EXPECT_EQ(dlg.ticks, ticks);
    EXPECT_FALSE(driver.FireTimer(dlg, 1));
    dlg.SetTimer(257, 60000);
    EXPECT_TRUE(driver.FireTimer(dlg, 257));
    EXPECT_EQ(dlg.ticks, ticks + 1);
    EXPECT_EQ(dlg.lastTimer, 257u);
    HWND h = dlg.m_hWnd;
    dlg.DestroyWindow();
    EXPECT_FALSE(mfc::IsTimerRunning(h, 257));
}

class CMapDlg : public CDialog {
public:
    CMapDlg() : CDialog(102) {}
    void OnSearch() { log.push_back("search"); }
    void OnRadio(UINT id) { log.push_back("radio" + std::to_string(id)); }
    void OnListDblClk(NMHDR* hdr, LRESULT* result) {
        log.push_back("dblclk" + std::to_string(hdr->idFrom));
        *result = 5;
    }
    void OnSelChange() { log.push_back("selchange"); }
    Log log;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMapDlg, CDialog)
ON_BN_CLICKED(1002, &CMapDlg::OnSearch)
ON_CONTROL_RANGE(BN_CLICKED, 1301, 1303, &CMapDlg::OnRadio)
ON_NOTIFY(NM_DBLCLK, 1330, &CMapDlg::OnListDblClk)
ON_CBN_SELCHANGE(1007, &CMapDlg::OnSelChange)
END_MESSAGE_MAP()

TEST_F(MessageRoutingTest, MessageMapRowsRouteCommandsAndNotifications) {
    CMapDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    EXPECT_TRUE(driver.Click(dlg, 1002));
    EXPECT_TRUE(driver.Click(dlg, 1302));
    EXPECT_TRUE(driver.Click(dlg, 1304));  // outside the range: no row
    NMHDR hdr;
    hdr.code = NM_DBLCLK;
    EXPECT_EQ(mfc::NotifyParent(dlg.GetDlgItem(1330)->m_hWnd, hdr), 5);
    EXPECT_EQ(hdr.idFrom, 1330u);
    hdr.code = NM_RCLICK;
    EXPECT_EQ(mfc::NotifyParent(dlg.GetDlgItem(1330)->m_hWnd, hdr), 0);
    EXPECT_EQ(dlg.log, (Log{"search", "radio1302", "dblclk1330"}));
}

}  // namespace
