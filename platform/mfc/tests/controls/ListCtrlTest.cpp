#include <QImage>

#include <atomic>
#include <cstdio>

#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/tests/ControlsTestSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using mfc::CControlsDriver;

struct Change {
    int row;
    UINT oldState;
    UINT newState;
};

// A dialog that records the list's notifications and, like the device list
// of the main dialog, checks every selected row when a selected row is checked.
class ListDlg : public CDialog {
public:
    ListDlg() : CDialog(300) {}
    CListCtrl m_list;
    std::vector<Change> changes;
    std::vector<std::string> events;
    bool propagateChecks = false;
    bool colourCells = false;
    int prepaints = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(1000, this);
        return TRUE;
    }
    void OnItemChanged(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
        UINT oldImg = STATEIMAGEINDEX(nm->uOldState), newImg = STATEIMAGEINDEX(nm->uNewState);
        if (propagateChecks && oldImg == 1 && newImg == 2 &&
            (m_list.GetItemState(nm->iItem, LVIS_SELECTED) & LVIS_SELECTED)) {
            POSITION pos = m_list.GetFirstSelectedItemPosition();
            while (pos) {
                m_list.SetCheck(m_list.GetNextSelectedItem(pos), TRUE);
            }
        }
        *result = 0;
    }
    void Record(const char* what, NMHDR* hdr) {
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(hdr);
        events.push_back(std::string(what) + " " + std::to_string(nm->iItem) + "," +
                         std::to_string(nm->iSubItem));
    }
    void OnClick(NMHDR* hdr, LRESULT*) { Record("click", hdr); }
    void OnDblClk(NMHDR* hdr, LRESULT*) { Record("dblclk", hdr); }
    void OnRClick(NMHDR* hdr, LRESULT*) { Record("rclick", hdr); }
    void OnColumnClick(NMHDR* hdr, LRESULT*) {
        events.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem));
    }
    // Column 0 grey, then red / green by row parity, as the check window colours its grid.
    void OnCustomDraw(NMHDR* hdr, LRESULT* result) {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        *result = CDRF_DODEFAULT;
        if (!colourCells) {
            return;
        }
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            ++prepaints;
            *result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            *result = CDRF_NOTIFYSUBITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            int row = static_cast<int>(cd->nmcd.dwItemSpec);
            cd->clrTextBk = cd->iSubItem == 0 ? RGB(210, 210, 210)
                                              : (row % 2 ? RGB(0, 200, 0) : RGB(230, 0, 0));
            cd->clrText = RGB(0, 0, 255);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, 1000, &ListDlg::OnItemChanged)
ON_NOTIFY(NM_CLICK, 1000, &ListDlg::OnClick)
ON_NOTIFY(NM_DBLCLK, 1000, &ListDlg::OnDblClk)
ON_NOTIFY(NM_RCLICK, 1000, &ListDlg::OnRClick)
ON_NOTIFY(LVN_COLUMNCLICK, 1000, &ListDlg::OnColumnClick)
ON_NOTIFY(NM_CUSTOMDRAW, 1000, &ListDlg::OnCustomDraw)
END_MESSAGE_MAP()

class ListCtrlTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 300));
        CListCtrl& l = dlg.m_list;
        l.SetExtendedStyle(l.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES |
                           LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        const char* heads[] = {"序号", "设备名称", "IP地址", "端口号"};
        const int widths[] = {54, 100, 120, 0};
        for (int c = 0; c < 4; ++c) {
            l.InsertColumn(c, heads[c], c == 0 ? LVCFMT_LEFT : LVCFMT_CENTER, widths[c]);
        }
        const char* ips[] = {"192.168.1.5", "10.0.0.5", "172.16.0.1"};
        for (int r = 0; r < 3; ++r) {
            l.InsertItem(r, std::to_string(r + 1).c_str());
            l.SetItemText(r, 1, "IPC");
            l.SetItemText(r, 2, ips[r]);
            l.SetItemText(r, 3, "9008");
            l.SetItemData(r, static_cast<DWORD_PTR>(100 + r));
        }
        driver.PumpUntilIdle();
        dlg.changes.clear();
    }
    ListDlg dlg;
};

TEST_F(ListCtrlTest, ColumnsItemsAndData) {
    CListCtrl& l = dlg.m_list;
    EXPECT_EQ(l.GetClassName(), "SysListView32");
    EXPECT_EQ(l.GetColumnCount(), 4);
    EXPECT_EQ(l.GetItemCount(), 3);
    EXPECT_EQ(l.GetColumnWidth(0), 54);
    EXPECT_EQ(l.GetColumnWidth(3), 0);  // hidden column keeps its text
    EXPECT_EQ(l.GetItemText(1, 3), "9008");
    EXPECT_EQ(l.GetItemText(1, 2), "10.0.0.5");
    EXPECT_EQ(l.GetItemText(7, 2), "");
    EXPECT_EQ(l.GetItemText(1, 9), "");
    EXPECT_EQ(l.GetItemData(2), 102u);
    LVCOLUMN col;
    char head[32];
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = head;
    col.cchTextMax = sizeof(head);
    ASSERT_TRUE(l.GetColumn(2, &col));
    EXPECT_STREQ(head, "IP地址");
    EXPECT_EQ(col.fmt, LVCFMT_CENTER);
    // A short buffer takes whole characters only.
    char small[6];
    EXPECT_EQ(l.GetItemText(0, 1, small, sizeof(small)), 3);
    // Insert in the middle, delete, insert past the end (appends).
    EXPECT_EQ(l.InsertItem(1, "new"), 1);
    EXPECT_EQ(l.GetItemText(2, 2), "10.0.0.5");
    EXPECT_EQ(l.GetItemData(2), 101u);
    EXPECT_TRUE(l.DeleteItem(1));
    EXPECT_FALSE(l.DeleteItem(5));
    EXPECT_EQ(l.InsertItem(99, "last"), 3);
    EXPECT_TRUE(l.DeleteAllItems());
    EXPECT_EQ(l.GetItemCount(), 0);
    EXPECT_EQ(l.GetFirstSelectedItemPosition(), nullptr);
}

TEST_F(ListCtrlTest, CheckBoxChangesCarryStateImagesOneAndTwo) {
    CListCtrl& l = dlg.m_list;
    EXPECT_FALSE(l.GetCheck(0));
    EXPECT_EQ(STATEIMAGEINDEX(l.GetItemState(0, LVIS_STATEIMAGEMASK)), 1u);
    // The program's change.
    l.SetCheck(1, TRUE);
    ASSERT_EQ(dlg.changes.size(), 1u);
    EXPECT_EQ(dlg.changes[0].row, 1);
    EXPECT_EQ(STATEIMAGEINDEX(dlg.changes[0].oldState), 1u);
    EXPECT_EQ(STATEIMAGEINDEX(dlg.changes[0].newState), 2u);
    // Setting the same state again sends nothing.
    l.SetCheck(1, TRUE);
    EXPECT_EQ(dlg.changes.size(), 1u);
    // The user's click on a check box: 1 -> 2, and back 2 -> 1.
    dlg.changes.clear();
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(l, 2));
    EXPECT_TRUE(l.GetCheck(2));
    std::vector<Change> checks;
    for (const auto& c : dlg.changes) {
        if ((c.oldState ^ c.newState) & LVIS_STATEIMAGEMASK) {
            checks.push_back(c);
        }
    }
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].row, 2);
    EXPECT_EQ(STATEIMAGEINDEX(checks[0].oldState), 1u);
    EXPECT_EQ(STATEIMAGEINDEX(checks[0].newState), 2u);
    dlg.changes.clear();
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(l, 2));
    EXPECT_FALSE(l.GetCheck(2));
    ASSERT_FALSE(dlg.changes.empty());
    EXPECT_EQ(STATEIMAGEINDEX(dlg.changes.back().oldState), 2u);
    EXPECT_EQ(STATEIMAGEINDEX(dlg.changes.back().newState), 1u);
    // The handler's own changes re-enter: checking a selected row checks every selected row.
    dlg.propagateChecks = true;
    l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    l.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    l.SetCheck(0, FALSE);
    l.SetCheck(1, FALSE);
    l.SetCheck(0, TRUE);
    EXPECT_TRUE(l.GetCheck(0));
    EXPECT_FALSE(l.GetCheck(1));
    EXPECT_TRUE(l.GetCheck(2));
}

TEST_F(ListCtrlTest, SelectionByProgramAndUser) {
    CListCtrl& l = dlg.m_list;
    l.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(dlg.changes.size(), 1u);
    EXPECT_EQ(dlg.changes[0].newState & (LVIS_SELECTED | LVIS_FOCUSED),
              LVIS_SELECTED | LVIS_FOCUSED);
    l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(l.GetSelectedCount(), 2u);
    std::vector<int> selected;
    for (POSITION pos = l.GetFirstSelectedItemPosition(); pos;) {
        selected.push_back(l.GetNextSelectedItem(pos));
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(l.GetNextItem(-1, LVNI_FOCUSED), 2);
    // A user's click on row 1 selects it alone: the others lose their state first.
    dlg.changes.clear();
    dlg.events.clear();
    ASSERT_TRUE(CControlsDriver::ClickListItem(l, 1, 2));
    EXPECT_EQ(l.GetSelectedCount(), 1u);
    EXPECT_EQ(l.GetNextItem(-1, LVNI_SELECTED), 1);
    ASSERT_GE(dlg.changes.size(), 3u);
    EXPECT_EQ(dlg.changes.back().row, 1);
    EXPECT_TRUE(dlg.changes.back().newState & LVIS_SELECTED);
    for (std::size_t i = 0; i + 1 < dlg.changes.size(); ++i) {
        EXPECT_NE(dlg.changes[i].row, 1) << i;
    }
    ASSERT_EQ(dlg.events.size(), 1u);
    EXPECT_EQ(dlg.events[0], "click 1,2");
    // Clearing every row's selection at once.
    l.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(l.GetSelectedCount(), 0u);
}

TEST_F(ListCtrlTest, MouseNotificationsCarryTheRow) {
    CListCtrl& l = dlg.m_list;
    ASSERT_TRUE(CControlsDriver::ClickListItem(l, 2, 1, /*right=*/true));
    ASSERT_TRUE(CControlsDriver::ClickListItem(l, 0, 0, false, /*twice=*/true));
    ASSERT_TRUE(CControlsDriver::ClickListColumn(l, 2));
    EXPECT_EQ(dlg.events,
              (std::vector<std::string>{"rclick 2,1", "click 0,0", "dblclk 0,0", "column 2"}));
    // The right click selected its row, as on Windows; the double-click then row 0.
    EXPECT_EQ(l.GetNextItem(-1, LVNI_SELECTED), 0);
    // Hit test in client pixels.
    CRect r;
    ASSERT_TRUE(l.GetSubItemRect(1, 2, LVIR_BOUNDS, r));
    LVHITTESTINFO info;
    info.pt = r.CenterPoint();
    EXPECT_EQ(l.SubItemHitTest(&info), 1);
    EXPECT_EQ(info.iSubItem, 2);
    EXPECT_EQ(l.HitTest(CPoint(5, 2000)), -1);
}

// Sort by the address column as the device list does: the item data follows its row.
int CALLBACK_ByAddress(LPARAM a, LPARAM b, LPARAM list) {
    auto* l = reinterpret_cast<CListCtrl*>(list);
    auto key = [&](int row) {
        unsigned p[4] = {0, 0, 0, 0};
        std::sscanf(l->GetItemText(row, 2).GetString(), "%u.%u.%u.%u", &p[0], &p[1], &p[2], &p[3]);
        return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    unsigned x = key(static_cast<int>(a)), y = key(static_cast<int>(b));
    return x < y ? -1 : x > y ? 1 : 0;
}
int ByDataDescending(LPARAM a, LPARAM b, LPARAM) {
    return static_cast<int>(b - a);
}

TEST_F(ListCtrlTest, SortingMovesRowsWithTheirStates) {
    CListCtrl& l = dlg.m_list;
    l.SetCheck(0, TRUE);                              // 192.168.1.5
    l.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // 10.0.0.5
    ASSERT_TRUE(l.SortItemsEx(&CALLBACK_ByAddress, reinterpret_cast<DWORD_PTR>(&l)));
    EXPECT_EQ(l.GetItemText(0, 2), "10.0.0.5");
    EXPECT_EQ(l.GetItemText(1, 2), "172.16.0.1");
    EXPECT_EQ(l.GetItemText(2, 2), "192.168.1.5");
    EXPECT_EQ(l.GetItemData(0), 101u);
    EXPECT_TRUE(l.GetCheck(2));
    EXPECT_EQ(l.GetNextItem(-1, LVNI_SELECTED), 0);
    ASSERT_TRUE(l.SortItems(&ByDataDescending, 0));
    EXPECT_EQ(l.GetItemData(0), 102u);
    EXPECT_EQ(l.GetItemText(1, 2), "10.0.0.5");
    EXPECT_EQ(l.GetItemText(2, 2), "192.168.1.5");
}

TEST_F(ListCtrlTest, HeaderDragOrderAndRedraw) {
    CListCtrl& l = dlg.m_list;
    l.SetExtendedStyle(l.GetExtendedStyle() | LVS_EX_HEADERDRAGDROP);
    int order[4] = {2, 0, 1, 3};
    ASSERT_TRUE(l.SetColumnOrderArray(4, order));
    int back[4] = {0, 0, 0, 0};
    ASSERT_TRUE(l.GetColumnOrderArray(back, 4));
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>(order, order + 4));
    int bad[4] = {0, 1, 9, 3};
    EXPECT_FALSE(l.SetColumnOrderArray(4, bad));
    // The column data stays by column index whatever the order shown.
    EXPECT_EQ(l.GetItemText(0, 2), "192.168.1.5");
    // Filling with redrawing off, as the check window does.
    l.SetRedraw(FALSE);
    for (int i = 0; i < 50; ++i) {
        l.InsertItem(l.GetItemCount(), "x");
    }
    l.SetRedraw(TRUE);
    EXPECT_EQ(l.GetItemCount(), 53);
}

TEST_F(ListCtrlTest, WorkerThreadChangesCellsThroughSentMessages) {
    CListCtrl& l = dlg.m_list;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            l.SetItemText(i % 3, 1, ("检测中" + std::to_string(i)).c_str());
        }
        l.SetCheck(1, TRUE);
        done = true;
    });
    EXPECT_TRUE(driver.PumpUntil([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(l.GetItemText(1, 1), "检测中19");
    EXPECT_TRUE(l.GetCheck(1));
}

TEST_F(ListCtrlTest, CustomDrawColoursEachCell) {
    ctltest::TempDir tmp;
    dlg.colourCells = true;
    dlg.m_list.Invalidate();
    driver.PumpUntilIdle();
    QImage shot = ctltest::Grab(dlg, tmp.path());
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(dlg.prepaints, 0);
    struct Cell {
        int row, col;
        QRgb colour;
    } cells[] = {{0, 0, qRgb(210, 210, 210)},
                 {0, 1, qRgb(230, 0, 0)},
                 {1, 2, qRgb(0, 200, 0)},
                 {2, 1, qRgb(230, 0, 0)}};
    for (const Cell& c : cells) {
        RECT r;
        ASSERT_TRUE(CControlsDriver::ListCellRect(dlg.m_list, c.row, c.col, r));
        // A point inside the cell away from the text and the grid line.
        QPoint p(r.right - 4, r.top + 3);
        EXPECT_EQ(shot.pixel(p), c.colour) << c.row << "," << c.col;
    }
    // The text of a cell is drawn in the text colour (blue pixels in the cell).
    RECT r;
    ASSERT_TRUE(CControlsDriver::ListCellRect(dlg.m_list, 0, 2, r));
    int blue = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            QRgb p = shot.pixel(x, y);
            if (qBlue(p) > 150 && qRed(p) < 120 && qGreen(p) < 120) {
                ++blue;
            }
        }
    }
    EXPECT_GT(blue, 5);
}

}  // namespace
