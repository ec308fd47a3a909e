#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/mfc/tests/ControlsTestSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/CVideoSurface_p.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

using mfc::CVideoSurface;
using mfc::VideoFrame;
using mfc::VideoSnapshot;

// A solid YUV 4:2:0 picture of w x h.
struct YuvPicture {
    YuvPicture(int w, int h, std::uint8_t y, std::uint8_t u, std::uint8_t v)
        : Y(static_cast<std::size_t>(w * h), y),
          U(static_cast<std::size_t>((w / 2) * (h / 2)), u),
          V(U.size(), v) {
        frame.format = VideoFrame::YUV420P;
        frame.width = w;
        frame.height = h;
        frame.planes[0] = Y.data();
        frame.planes[1] = U.data();
        frame.planes[2] = V.data();
        frame.strides[0] = w;
        frame.strides[1] = frame.strides[2] = w / 2;
    }
    std::vector<std::uint8_t> Y, U, V;
    VideoFrame frame;
};

bool Uniform(const QImage& img, QRect area, QRgb* colour) {
    if (img.isNull()) {
        return false;
    }
    QRgb c = img.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (img.pixel(x, y) != c) {
                return false;
            }
        }
    }
    if (colour) {
        *colour = c;
    }
    return true;
}

class VideoSurfaceTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 300));
        pane = ::GetDlgItem(dlg.m_hWnd, 1050);
        ASSERT_TRUE(CVideoSurface::Attach(pane));
        driver.PumpUntilIdle();
    }
    CDialog dlg{300};
    HWND pane = nullptr;
};

TEST_F(VideoSurfaceTest, ConvertsAndScalesPictures) {
    CRect client;
    ::GetClientRect(pane, &client);
    // Limited-range grey 16 is black, 235 white; the chroma of pure red.
    YuvPicture white(64, 48, 235, 128, 128), red(64, 48, 81, 90, 240);
    ASSERT_TRUE(CVideoSurface::Present(pane, white.frame));
    QImage s = VideoSnapshot(pane);
    EXPECT_EQ(s.size(), QSize(client.Width(), client.Height()));
    EXPECT_EQ(s.pixel(3, 3), qRgb(255, 255, 255));
    // The program's form: a bitmap of the same picture.
    CBitmap bitmap;
    bitmap.Attach(CVideoSurface::Snapshot(pane));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(client.Width(), client.Height()));
    ASSERT_TRUE(CVideoSurface::Present(pane, red.frame));
    QRgb p = VideoSnapshot(pane).pixel(5, 5);
    EXPECT_GT(qRed(p), 230);
    EXPECT_LT(qGreen(p), 30);
    EXPECT_LT(qBlue(p), 30);
    // RGB32 rows of B, G, R, X.
    std::vector<std::uint8_t> bgrx(8 * 4 * 4, 0);
    for (std::size_t i = 0; i < bgrx.size(); i += 4) {
        bgrx[i] = 255;  // blue
    }
    VideoFrame rgb;
    rgb.format = VideoFrame::RGB32;
    rgb.width = 8;
    rgb.height = 4;
    rgb.planes[0] = bgrx.data();
    rgb.strides[0] = 32;
    ASSERT_TRUE(CVideoSurface::Present(pane, rgb));
    EXPECT_EQ(VideoSnapshot(pane).pixel(0, 0), qRgb(0, 0, 255));
    // Bad frames are refused: sizes, strides, planes.
    VideoFrame bad = white.frame;
    bad.strides[0] = 10;
    EXPECT_FALSE(CVideoSurface::Present(pane, bad));
    bad = white.frame;
    bad.planes[2] = nullptr;
    EXPECT_FALSE(CVideoSurface::Present(pane, bad));
    bad = white.frame;
    bad.width = 100000;
    EXPECT_FALSE(CVideoSurface::Present(pane, bad));
    EXPECT_FALSE(CVideoSurface::Present(dlg.m_hWnd, white.frame));  // no surface
    // The picture is on screen with the owner's drawing over it.
    CVideoSurface::Present(pane, white.frame);
    CVideoSurface::SetDrawHook(
        pane, [](CDC& dc, const RECT&) { dc.FillSolidRect(CRect(2, 2, 10, 10), RGB(255, 0, 0)); });
    driver.PumpUntilIdle();
    ctltest::TempDir tmp;
    QImage shot = ctltest::Grab(dlg, tmp.path());
    CRect r;
    ::GetWindowRect(pane, &r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(shot.pixel(r.left + 5, r.top + 5), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(r.left + 30, r.top + 30), qRgb(255, 255, 255));
    CVideoSurface::Clear(pane);
    EXPECT_TRUE(VideoSnapshot(pane).isNull());
}

TEST_F(VideoSurfaceTest, WorkerPresentsAt25FramesPerSecondWithoutTearing) {
    YuvPicture pictures[2] = {{704, 576, 235, 128, 128}, {704, 576, 16, 128, 128}};
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread worker([&] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 50 && !stop; ++i) {  // two seconds of pictures
            if (CVideoSurface::Present(pane, pictures[i % 2].frame)) {
                ++sent;
            }
            next += std::chrono::milliseconds(40);
            std::this_thread::sleep_until(next);
        }
    });
    ctltest::TempDir tmp;
    CRect r;
    ::GetWindowRect(pane, &r);
    dlg.ScreenToClient(&r);
    QRect area(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2);
    int grabs = 0, torn = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (sent < 50 && std::chrono::steady_clock::now() < deadline) {
        driver.PumpUntil([] { return false; }, 30);
        QImage shot = ctltest::Grab(dlg, tmp.path());
        ++grabs;
        QRgb c = 0;
        if (!Uniform(shot, area, &c) || (c != qRgb(255, 255, 255) && c != qRgb(0, 0, 0))) {
            ++torn;
        }
    }
    stop = true;
    worker.join();
    driver.PumpUntilIdle();
    EXPECT_EQ(sent.load(), 50);
    // Each grab writes and reads a picture file: a loaded machine (TSan, every test at
    // once) manages only a few in the two seconds, each still a sample of the pane.
    EXPECT_GT(grabs, 4);
    EXPECT_EQ(torn, 0);
    mfc::VideoSurfaceStats st = CVideoSurface::Stats(pane);
    EXPECT_EQ(st.presented, 50u);
    EXPECT_GT(st.painted, 10u);
}

TEST_F(VideoSurfaceTest, PresentsAfterTheWindowIsGoneAreRefused) {
    YuvPicture pic(32, 32, 100, 128, 128);
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0}, refused{0};
    std::thread worker([&] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            if (CVideoSurface::Present(pane, pic.frame)) {
                ++accepted;
            } else {
                ++refused;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    driver.PumpUntil([&] { return accepted > 5; }, 3000);
    dlg.DestroyWindow();
    driver.PumpUntil([&] { return refused > 5; }, 3000);
    stop = true;
    worker.join();
    driver.PumpUntilIdle();
    EXPECT_GT(refused.load(), 5);
    EXPECT_FALSE(CVideoSurface::IsSurface(pane));
}

TEST_F(VideoSurfaceTest, FullScreenAndBack) {
    QWidget* w = mfc::ClientWidget(pane);
    QRect before = w->geometry();
    QWidget* parent = w->parentWidget();
    ASSERT_TRUE(CVideoSurface::EnterFullScreen(pane));
    EXPECT_FALSE(CVideoSurface::EnterFullScreen(pane));
    driver.PumpUntilIdle();
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->geometry(), QGuiApplication::primaryScreen()->geometry());
    YuvPicture pic(64, 48, 235, 128, 128);
    ASSERT_TRUE(CVideoSurface::Present(pane, pic.frame));
    EXPECT_EQ(VideoSnapshot(pane).size(), w->size());  // scaled to the screen
    ASSERT_TRUE(CVideoSurface::LeaveFullScreen(pane));
    driver.PumpUntilIdle();
    EXPECT_FALSE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), parent);
    EXPECT_EQ(w->geometry(), before);
    EXPECT_EQ(::GetParent(pane), dlg.m_hWnd);
    EXPECT_FALSE(CVideoSurface::LeaveFullScreen(pane));
}

}  // namespace

namespace {

// The sample dialog as an operator sees it: a checked device list with
// coloured result cells, a device tree with the current device in red, and a
// video pane with a selection frame drawn over the picture.
class SampleDlg : public CDialog {
public:
    SampleDlg() : CDialog(300) {}
    CListCtrl m_list;
    CTreeCtrl m_tree;
    HTREEITEM current = nullptr;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(1000, this);
        m_tree.SubclassDlgItem(1023, this);
        return TRUE;
    }
    void OnListDraw(NMHDR* hdr, LRESULT* result) {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        *result = cd->nmcd.dwDrawStage == CDDS_PREPAINT       ? CDRF_NOTIFYITEMDRAW
                  : cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYSUBITEMDRAW
                                                              : CDRF_DODEFAULT;
        if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 3) {
            cd->clrTextBk = cd->nmcd.dwItemSpec % 2 ? RGB(255, 80, 80) : RGB(120, 220, 120);
        }
    }
    void OnTreeDraw(NMHDR* hdr, LRESULT* result) {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        *result = cd->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
            reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == current) {
            cd->clrText = RGB(255, 0, 0);
        }
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SampleDlg, CDialog)
ON_NOTIFY(NM_CUSTOMDRAW, 1000, &SampleDlg::OnListDraw)
ON_NOTIFY(NM_CUSTOMDRAW, 1023, &SampleDlg::OnTreeDraw)
END_MESSAGE_MAP()

class SampleScreenshotTest : public ctltest::ControlsTest {};

TEST_F(SampleScreenshotTest, CheckedListTreeAndVideoPane) {
    SampleDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 300));
    CListCtrl& l = dlg.m_list;
    l.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const char* heads[] = {"序号", "设备名称", "IP地址", "结果"};
    const int widths[] = {54, 90, 110, 80};
    for (int c = 0; c < 4; ++c) {
        l.InsertColumn(c, heads[c], c ? LVCFMT_CENTER : LVCFMT_LEFT, widths[c]);
    }
    for (int r = 0; r < 5; ++r) {
        l.InsertItem(r, std::to_string(r + 1).c_str());
        l.SetItemText(r, 1, "IPC");
        l.SetItemText(r, 2, ("192.168.1." + std::to_string(100 + r)).c_str());
        l.SetItemText(r, 3, r % 2 ? "异常" : "正常");
        l.SetCheck(r, r != 2);
    }
    CTreeCtrl& t = dlg.m_tree;
    HTREEITEM first = t.InsertItem("192.168.1.100");
    dlg.current = t.InsertItem("192.168.1.101");
    t.InsertItem("通道1", first);
    t.InsertItem("通道2", first);
    t.Expand(first, TVE_EXPAND);
    HWND pane = ::GetDlgItem(dlg.m_hWnd, 1050);
    ASSERT_TRUE(CVideoSurface::Attach(pane));
    // A picture with a gradient, as a decoder would hand it over.
    YuvPicture pic(352, 288, 128, 128, 128);
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 352; ++x) {
            pic.Y[static_cast<std::size_t>(y * 352 + x)] =
                static_cast<std::uint8_t>(16 + (x * 219) / 352);
        }
    }
    for (auto& u : pic.U) {
        u = 160;
    }
    ASSERT_TRUE(CVideoSurface::Present(pane, pic.frame));
    CVideoSurface::SetDrawHook(pane, [](CDC& dc, const RECT& rc) {
        CBrush frame(RGB(0x70, 0xAE, 0xE7));  // the selection frame colour 0xE7AE70
        dc.FrameRect(&rc, &frame);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 0));
        dc.TextOut(6, 4, "通道1 192.168.1.100");
    });
    driver.PumpUntilIdle();
    const std::string file = uitest::ScreenshotFile("mfc_controls_sample.png");
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(dlg, file));
    QImage shot(QString::fromStdString(file));
    ASSERT_FALSE(shot.isNull());
    // Spot checks: the result colours, the red tree item, the frame over the video.
    RECT cell;
    ASSERT_TRUE(mfc::CControlsDriver::ListCellRect(l, 1, 3, cell));
    EXPECT_EQ(shot.pixel(cell.right - 4, cell.top + 3), qRgb(255, 80, 80));
    CRect pr;
    ::GetWindowRect(pane, &pr);
    dlg.ScreenToClient(&pr);
    EXPECT_EQ(shot.pixel(pr.left + 20, pr.top), qRgb(0x70, 0xAE, 0xE7));
    EXPECT_LT(qRed(shot.pixel(pr.left + 5, pr.top + pr.Height() / 2)),
              qRed(shot.pixel(pr.right - 5, pr.top + pr.Height() / 2)));
}

}  // namespace
