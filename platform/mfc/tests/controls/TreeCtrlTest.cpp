#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "platform/mfc/tests/ControlsTestSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CImageList_p.h"
#include "platform/mfc/CTreeCtrl.h"

namespace {

using mfc::CControlsDriver;

// Records the tree's notifications; draws the current item in red as the
// configuration page's device tree does.
class TreeDlg : public CDialog {
public:
    TreeDlg() : CDialog(300) {}
    CTreeCtrl m_tree;
    std::vector<std::string> events;
    HTREEITEM current = nullptr;
    HTREEITEM refuse = nullptr;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_tree.SubclassDlgItem(1023, this);
        return TRUE;
    }
    void OnSelChanging(NMHDR* hdr, LRESULT* result) {
        *result = reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem == refuse && refuse ? 1 : 0;
    }
    void OnSelChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        events.push_back("sel " + std::string(m_tree.GetItemText(nm->itemNew.hItem).GetString()) +
                         " data " + std::to_string(nm->itemNew.lParam) + " from " +
                         std::string(nm->itemOld.hItem
                                         ? m_tree.GetItemText(nm->itemOld.hItem).GetString()
                                         : "-") +
                         (nm->action == TVC_BYMOUSE ? " mouse" : ""));
    }
    void OnClick(NMHDR*, LRESULT*) {
        HTREEITEM sel = m_tree.GetSelectedItem();
        events.push_back("click sel=" +
                         std::string(sel ? m_tree.GetItemText(sel).GetString() : "-"));
    }
    void OnDblClk(NMHDR*, LRESULT*) { events.push_back("dblclk"); }
    void OnCustomDraw(NMHDR* hdr, LRESULT* result) {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        *result = CDRF_DODEFAULT;
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                   reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == current) {
            cd->clrText = RGB(255, 0, 0);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TreeDlg, CDialog)
ON_NOTIFY(TVN_SELCHANGING, 1023, &TreeDlg::OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, 1023, &TreeDlg::OnSelChanged)
ON_NOTIFY(NM_CLICK, 1023, &TreeDlg::OnClick)
ON_NOTIFY(NM_DBLCLK, 1023, &TreeDlg::OnDblClk)
ON_NOTIFY(NM_CUSTOMDRAW, 1023, &TreeDlg::OnCustomDraw)
END_MESSAGE_MAP()

class TreeCtrlTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 300));
        CTreeCtrl& t = dlg.m_tree;
        a = t.InsertItem("192.168.1.10");
        b = t.InsertItem("192.168.1.11");
        c = t.InsertItem("192.168.1.12");
        ch = t.InsertItem("通道1", b);
        t.SetItemData(a, 10);
        t.SetItemData(b, 11);
        t.SetItemData(c, 12);
        driver.PumpUntilIdle();
    }
    TreeDlg dlg;
    HTREEITEM a = nullptr, b = nullptr, c = nullptr, ch = nullptr;
};

TEST_F(TreeCtrlTest, WalksTextsAndData) {
    CTreeCtrl& t = dlg.m_tree;
    EXPECT_EQ(t.GetClassName(), "SysTreeView32");
    EXPECT_EQ(t.GetCount(), 4u);
    std::vector<std::string> top;
    for (HTREEITEM h = t.GetRootItem(); h; h = t.GetNextSiblingItem(h)) {
        top.push_back(t.GetItemText(h).GetString());
    }
    EXPECT_EQ(top, (std::vector<std::string>{"192.168.1.10", "192.168.1.11", "192.168.1.12"}));
    EXPECT_EQ(t.GetChildItem(b), ch);
    EXPECT_EQ(t.GetParentItem(ch), b);
    EXPECT_EQ(t.GetParentItem(a), nullptr);
    EXPECT_EQ(t.GetPrevSiblingItem(b), a);
    EXPECT_TRUE(t.ItemHasChildren(b));
    EXPECT_EQ(t.GetItemData(c), 12u);
    EXPECT_EQ(t.GetItemText(ch), "通道1");
    EXPECT_TRUE(t.Expand(b, TVE_EXPAND));
    EXPECT_TRUE(t.GetItemState(b, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Insertion positions: first and sorted.
    HTREEITEM first = t.InsertItem("0.first", TVI_ROOT, TVI_FIRST);
    EXPECT_EQ(t.GetRootItem(), first);
    HTREEITEM after = t.InsertItem("after a", TVI_ROOT, a);
    EXPECT_EQ(t.GetNextSiblingItem(a), after);
    // Deleting an item takes its children; stale handles are refused.
    EXPECT_TRUE(t.DeleteItem(b));
    EXPECT_EQ(t.GetItemText(ch), "");
    EXPECT_FALSE(t.SetItemText(ch, "x"));
    EXPECT_EQ(t.GetNextSiblingItem(after), c);
    EXPECT_TRUE(t.DeleteAllItems());
    EXPECT_EQ(t.GetCount(), 0u);
    EXPECT_EQ(t.GetRootItem(), nullptr);
    EXPECT_EQ(t.InsertItem("orphan", a), nullptr);  // a is gone
}

TEST_F(TreeCtrlTest, SelectionNotifiesByProgramAndUser) {
    CTreeCtrl& t = dlg.m_tree;
    EXPECT_EQ(t.GetSelectedItem(), nullptr);
    EXPECT_TRUE(t.SelectItem(a));
    EXPECT_EQ(t.GetSelectedItem(), a);
    ASSERT_EQ(dlg.events.size(), 1u);
    EXPECT_EQ(dlg.events[0], "sel 192.168.1.10 data 10 from -");
    dlg.events.clear();
    // The user's click: NM_CLICK comes while the old item is still selected.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(t, c));
    EXPECT_EQ(t.GetSelectedItem(), c);
    EXPECT_EQ(dlg.events,
              (std::vector<std::string>{"click sel=192.168.1.10",
                                        "sel 192.168.1.12 data 12 from 192.168.1.10 mouse"}));
    dlg.events.clear();
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(t, c, false, true));
    EXPECT_EQ(dlg.events.back(), "dblclk");
    // A refused change keeps the selection.
    dlg.refuse = a;
    EXPECT_FALSE(t.SelectItem(a));
    EXPECT_EQ(t.GetSelectedItem(), c);
    dlg.events.clear();
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(t, a));
    EXPECT_EQ(t.GetSelectedItem(), c);
    EXPECT_EQ(dlg.events.size(), 1u);  // the click only
}

TEST_F(TreeCtrlTest, HitTestAndItemRects) {
    CTreeCtrl& t = dlg.m_tree;
    CRect r;
    ASSERT_TRUE(t.GetItemRect(c, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(t.HitTest(CPoint(r.left + 3, r.CenterPoint().y), &flags), c);
    EXPECT_TRUE(flags & TVHT_ONITEM);
    EXPECT_EQ(t.HitTest(CPoint(r.left + 3, 5000), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    HTREEITEM stale = c;
    t.DeleteItem(c);
    EXPECT_FALSE(t.GetItemRect(stale, &r, TRUE));
}

TEST_F(TreeCtrlTest, CustomDrawPaintsTheCurrentItemRed) {
    ctltest::TempDir tmp;
    dlg.current = b;
    dlg.m_tree.Invalidate();
    driver.PumpUntilIdle();
    QImage shot = ctltest::Grab(dlg, tmp.path());
    ASSERT_FALSE(shot.isNull());
    auto redPixels = [&](HTREEITEM item) {
        RECT r;
        EXPECT_TRUE(CControlsDriver::TreeItemRect(dlg.m_tree, item, r));
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                QRgb p = shot.pixel(x, y);
                if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90) {
                    ++n;
                }
            }
        }
        return n;
    };
    EXPECT_GT(redPixels(b), 10);
    EXPECT_EQ(redPixels(a), 0);
}

TEST_F(TreeCtrlTest, ImageListsOfTwoSizes) {
    ctltest::TempDir tmp;
    // A strip of two 16x16 images (blue, green) with magenta as the mask colour.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    QPainter p(&strip);
    p.fillRect(2, 2, 12, 12, QColor(0, 0, 255));
    p.fillRect(18, 2, 12, 12, QColor(0, 160, 0));
    p.end();
    std::string file = tmp.path() + "/strip.bmp";
    ASSERT_TRUE(strip.save(QString::fromStdString(file), "BMP"));
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromFile(file));
    CImageList small;
    ASSERT_TRUE(small.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    EXPECT_EQ(small.Add(&bmp, RGB(255, 0, 255)), 0);
    EXPECT_EQ(small.GetImageCount(), 2);
    ASSERT_NE(mfc::ImageListImages::Of(small, 1), nullptr);
    EXPECT_EQ(qAlpha(mfc::ImageListImages::Of(small, 1)->pixel(0, 0)),
              0);  // the mask colour is transparent
    EXPECT_EQ(mfc::ImageListImages::Of(small, 1)->pixel(8, 8), qRgb(0, 160, 0));
    CImageList big;
    ASSERT_TRUE(big.Create(32, 32, ILC_COLOR32, 1, 1));
    EXPECT_EQ(big.Add(&bmp, CLR_NONE), 0);  // one 32-wide image, stretched to 32x32
    int cx = 0, cy = 0;
    big.GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(mfc::ImageListImages::Of(big, 0)->height(), 32);
    EXPECT_EQ(big.Add(reinterpret_cast<HICON>(static_cast<std::uintptr_t>(4242))),
              -1);  // no such icon
    // The tree shows the images: a blue square beside item a.
    dlg.m_tree.SetImageList(&small, TVSIL_NORMAL);
    dlg.m_tree.SetItemImage(a, 0, 1);
    driver.PumpUntilIdle();
    QImage shot = ctltest::Grab(dlg, tmp.path());
    RECT r;
    ASSERT_TRUE(CControlsDriver::TreeItemRect(dlg.m_tree, a, r));
    int blue = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 255)) {
                ++blue;
            }
        }
    }
    EXPECT_GT(blue, 50);
    dlg.m_tree.SetImageList(nullptr, TVSIL_NORMAL);
}

}  // namespace

namespace {

// A tree with check boxes made by the program; a click on a box is NM_CLICK
// on its state icon, and the check has changed once the click is handled.
class CheckTreeDlg : public CDialog {
public:
    CheckTreeDlg() : CDialog(300) {}
    CTreeCtrl m_tree;
    std::vector<std::string> events;

    void OnClick(NMHDR*, LRESULT*) {
        CPoint p(static_cast<short>(LOWORD(::GetMessagePos())),
                 static_cast<short>(HIWORD(::GetMessagePos())));
        m_tree.ScreenToClient(&p);
        UINT flags = 0;
        HTREEITEM hit = m_tree.HitTest(p, &flags);
        events.push_back(std::string("click ") + (hit ? m_tree.GetItemText(hit).GetString() : "-") +
                         ((flags & TVHT_ONITEMSTATEICON) ? " box" : "") +
                         (hit && m_tree.GetCheck(hit) ? " checked" : ""));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CheckTreeDlg, CDialog)
ON_NOTIFY(NM_CLICK, 1024, &CheckTreeDlg::OnClick)
END_MESSAGE_MAP()

using CheckTreeTest = ctltest::ControlsTest;

TEST_F(CheckTreeTest, BoxesShowAndReport) {
    CheckTreeDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 300));
    CTreeCtrl& t = dlg.m_tree;
    ASSERT_TRUE(t.Create(WS_VISIBLE | WS_BORDER | TVS_CHECKBOXES | TVS_HASLINES,
                         CRect(10, 10, 200, 150), &dlg, 1024));
    HTREEITEM area = t.InsertItem("区域1");
    HTREEITEM cam = t.InsertItem("通道1", area);
    t.Expand(area, TVE_EXPAND);
    EXPECT_FALSE(t.GetCheck(cam));
    ASSERT_TRUE(t.SetCheck(cam, TRUE));
    EXPECT_TRUE(t.GetCheck(cam));
    EXPECT_EQ(t.GetItemState(cam, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    driver.PumpUntilIdle();
    // The user clicks the boxes: the click names the state icon, then the check flips.
    ASSERT_TRUE(CControlsDriver::ToggleTreeCheck(t, area));
    driver.PumpUntilIdle();
    EXPECT_TRUE(t.GetCheck(area));
    ASSERT_TRUE(CControlsDriver::ToggleTreeCheck(t, cam));
    driver.PumpUntilIdle();
    EXPECT_FALSE(t.GetCheck(cam));
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"click 区域1 box", "click 通道1 box checked"}));
    // Without the style there are no boxes to click.
    EXPECT_FALSE(CControlsDriver::ToggleTreeCheck(*dlg.GetDlgItem(1023), nullptr));
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(dlg, uitest::ScreenshotFile("mfc_tree_checkboxes.png")));
    dlg.DestroyWindow();
}

}  // namespace
