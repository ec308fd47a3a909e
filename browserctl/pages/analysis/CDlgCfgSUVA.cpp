#include "browserctl/pages/analysis/CDlgCfgSUVA.h"

#include <algorithm>
#include <cstdlib>

#include "browserctl/panel/CLineTracker.h"
#include "browserctl/panel/CXRectTacker.h"
#include "browserctl/pages/media/SnapshotCapture.h"

namespace pages::analysis {

SuvaEntry SDK_SUVA_REGIONS::Entry(int index) const {
    const uint8_t* p = bytes.data() + kSuvaEntriesOffset + index * kSuvaEntrySize;
    return SuvaEntry{p[0], p[1], p[2], p[3], p[4]};
}

void SDK_SUVA_REGIONS::SetEntry(int index, const SuvaEntry& entry) {
    uint8_t* p = bytes.data() + kSuvaEntriesOffset + index * kSuvaEntrySize;
    p[0] = entry.kind;
    p[1] = entry.x1;
    p[2] = entry.y1;
    p[3] = entry.x2;
    p[4] = entry.y2;
}

namespace {

constexpr int kMargin = 8;
constexpr int kColumnGap = 12;

// A canvas pixel of grid value v (units of 4 pixels), inside [origin, origin + extent].
int ToCanvas(int v, int origin, int extent, int grid) {
    const auto pixel = static_cast<int>(static_cast<float>(origin) +
                                        4.0F * static_cast<float>(v) * static_cast<float>(extent) /
                                            static_cast<float>(grid));
    return std::clamp(pixel, origin, origin + extent);
}

// The grid value of a canvas pixel, inside the grid.
uint8_t ToGrid(int pixel, int origin, int extent, int grid) {
    const auto v =
        static_cast<int>(static_cast<float>(pixel - origin) *
                         (static_cast<float>(grid) / static_cast<float>(extent)) * 0.25F);
    return static_cast<uint8_t>(std::clamp(v, 0, grid / 4));
}

}  // namespace

std::vector<SuvaShape> SuvaShapesOf(SDK_SUVA_REGIONS& regions, const RECT& canvas) {
    std::vector<SuvaShape> shapes;
    const int w = canvas.right - canvas.left;
    const int h = canvas.bottom - canvas.top;
    if (w <= 0 || h <= 0) {
        return shapes;
    }
    for (int i = 0; i < kSuvaEntryCount; ++i) {
        const SuvaEntry e = regions.Entry(i);
        if (e.kind == kSuvaEmpty) {
            break;
        }
        const int x1 = ToCanvas(e.x1, canvas.left, w, kSuvaGridWidth);
        const int x2 = ToCanvas(e.x2, canvas.left, w, kSuvaGridWidth);
        const int y1 = ToCanvas(e.y1, canvas.top, h, kSuvaGridHeight);
        const int y2 = ToCanvas(e.y2, canvas.top, h, kSuvaGridHeight);
        const bool rect = e.kind == kSuvaTRect || e.kind == kSuvaBRect;
        const bool line = e.kind == kSuvaTLine || e.kind == kSuvaBLine;
        if (!rect && !line) {
            continue;
        }
        if ((rect && (x2 - x1 < 1 || y2 - y1 <= 0)) || (line && x1 == x2 && y1 == y2)) {
            regions.SetEntry(i, SuvaEntry{});
            continue;
        }
        shapes.push_back(SuvaShape{e.kind, RECT{x1, y1, x2, y2}});
    }
    return shapes;
}

void StoreSuvaShapes(SDK_SUVA_REGIONS& regions, const std::vector<SuvaShape>& shapes,
                     const RECT& canvas) {
    std::fill_n(regions.bytes.begin() + kSuvaEntriesOffset, kSuvaEntryCount * kSuvaEntrySize, 0);
    const int w = std::max(1, static_cast<int>(canvas.right - canvas.left));
    const int h = std::max(1, static_cast<int>(canvas.bottom - canvas.top));
    const int count = std::min(static_cast<int>(shapes.size()), kSuvaEntryCount);
    for (int i = 0; i < count; ++i) {
        const RECT& r = shapes[static_cast<size_t>(i)].rect;
        SuvaEntry e;
        e.kind = static_cast<uint8_t>(shapes[static_cast<size_t>(i)].kind);
        e.x1 = ToGrid(r.left, canvas.left, w, kSuvaGridWidth);
        e.x2 = ToGrid(r.right, canvas.left, w, kSuvaGridWidth);
        e.y1 = ToGrid(r.top, canvas.top, h, kSuvaGridHeight);
        e.y2 = ToGrid(r.bottom, canvas.top, h, kSuvaGridHeight);
        regions.SetEntry(i, e);
    }
    for (int i = count; i < kSuvaEntryCount; ++i) {
        regions.SetEntry(i, SuvaEntry{0, 255, 255, 255, 255});
    }
}

COLORREF SuvaKindColour(int kind) {
    return (kind == kSuvaTRect || kind == kSuvaTLine) ? CDlgCfgSUVA::kRed : CDlgCfgSUVA::kBlue;
}

}  // namespace pages::analysis

using namespace pages::analysis;

BEGIN_MESSAGE_MAP(CDlgCfgSUVA, CDlgCfgBase)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CDlgCfgSUVA::kClear, &CDlgCfgSUVA::OnClear)
ON_BN_CLICKED(CDlgCfgSUVA::kDelete, &CDlgCfgSUVA::OnDelete)
ON_BN_CLICKED(CDlgCfgSUVA::kCapture, &CDlgCfgSUVA::CaptureSnapshot)
ON_BN_CLICKED(IDOK, &CDlgCfgSUVA::OnOkButton)
ON_BN_CLICKED(IDCANCEL, &CDlgCfgSUVA::OnCancelButton)
END_MESSAGE_MAP()

CDlgCfgSUVA::CDlgCfgSUVA(CWnd* parent) : CDlgCfgBase(IDD, parent) {
    m_redBrush.CreateSolidBrush(kRed);
    m_blueBrush.CreateSolidBrush(kBlue);
}

CDlgCfgSUVA::~CDlgCfgSUVA() = default;

void CDlgCfgSUVA::InitPage() {
    CheckRadioButton(kSelect, kSelect, kSelect);
    ModifyStyle(0, WS_CLIPCHILDREN);
    LayOut();
    CaptureSnapshot();
}

// The canvas gets the grid's own size; the buttons stand in a column at its right.
void CDlgCfgSUVA::LayOut() {
    CWnd* canvas = GetDlgItem(kCanvas);
    if (!canvas) {
        return;
    }
    CRect old;
    canvas->GetWindowRect(&old);
    ScreenToClient(&old);
    canvas->MoveWindow(kMargin, kMargin, kSuvaGridWidth, kSuvaGridHeight);
    const int shift = kMargin + kSuvaGridWidth + kColumnGap - old.right;
    CRect client;
    GetClientRect(&client);
    int right = client.right;
    int bottom = kMargin + kSuvaGridHeight + kMargin;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (child == canvas || child->GetDlgCtrlID() == kProgressBarId) {
            continue;
        }
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        r.OffsetRect(shift, 0);
        child->MoveWindow(r.left, r.top, r.Width(), r.Height());
        right = std::max(right, static_cast<int>(r.right) + kMargin);
        bottom = std::max(bottom, static_cast<int>(r.bottom) + kMargin);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + right,
                 window.Height() - client.Height() + bottom, SWP_NOMOVE | SWP_NOZORDER);
}

CRect CDlgCfgSUVA::CanvasRect() const {
    CRect r;
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        canvas->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

void CDlgCfgSUVA::CaptureSnapshot() {
    CWnd* canvas = GetDlgItem(kCanvas);
    if (!m_control || !canvas) {
        return;
    }
    // A failed capture keeps the picture shown.
    if (media::CaptureSnapshot(*m_control, m_login, m_channel, canvas->GetSafeHwnd(), m_snapshot)) {
        const CRect r = CanvasRect();
        InvalidateRect(&r, TRUE);
    }
}

int CDlgCfgSUVA::ShowConfig() {
    ShowRegions();
    return 1;
}

int CDlgCfgSUVA::ReadControls() {
    ReadRegions();
    return 1;
}

void CDlgCfgSUVA::ShowRegions() {
    m_trackers.RemoveAll();
    for (const SuvaShape& shape : SuvaShapesOf(m_regions, CanvasRect())) {
        CObjectTracker* tracker = nullptr;
        if (shape.kind == kSuvaTRect || shape.kind == kSuvaBRect) {
            tracker = new CXRectTacker();
        } else {
            tracker = new CLineTracker();
        }
        tracker->SetRect(shape.rect.left, shape.rect.top, shape.rect.right, shape.rect.bottom);
        AddShape(tracker, shape.kind);
    }
    // Shown regions start unselected.
    for (int i = 0; i < m_trackers.GetCount(); ++i) {
        m_trackers.GetAt(i)->SetSelected(0);
    }
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

void CDlgCfgSUVA::AddShape(CObjectTracker* tracker, int kind) {
    tracker->m_kind = kind;
    tracker->m_colour = SuvaKindColour(kind);
    m_trackers.Add(tracker);
}

void CDlgCfgSUVA::ReadRegions() {
    std::vector<SuvaShape> shapes;
    for (int i = 0; i < m_trackers.GetCount(); ++i) {
        CObjectTracker* t = m_trackers.GetAt(i);
        shapes.push_back(SuvaShape{t->m_kind, t->GetRect()});
    }
    StoreSuvaShapes(m_regions, shapes, CanvasRect());
}

int CDlgCfgSUVA::CheckedKind() const {
    if (IsDlgButtonChecked(kTLine)) {
        return kSuvaTLine;
    }
    if (IsDlgButtonChecked(kBLine)) {
        return kSuvaBLine;
    }
    if (IsDlgButtonChecked(kTRect)) {
        return kSuvaTRect;
    }
    if (IsDlgButtonChecked(kBRect)) {
        return kSuvaBRect;
    }
    return kSuvaEmpty;
}

void CDlgCfgSUVA::OnLButtonDown(UINT flags, CPoint point) {
    const CRect c = CanvasRect();
    if (!c.PtInRect(point)) {
        return;
    }
    CRect screen = c;
    ClientToScreen(&screen);
    if (m_trackers.OnLButtonDown(this, &screen, flags, point.x, point.y)) {
        Invalidate();
        return;
    }
    const int kind = CheckedKind();
    if (m_trackers.GetCount() >= kMaxShapes || kind == kSuvaEmpty) {
        Invalidate();
        return;
    }
    ::ClipCursor(&screen);
    RECT band{0, 0, 0, 0};
    BOOL tracked = FALSE;
    if (kind == kSuvaTRect || kind == kSuvaBRect) {
        CXRectTacker rubber;
        tracked = rubber.TrackRubberBand(this, point, TRUE);
        CRect r = rubber.m_rect;
        r.NormalizeRect();
        band = r;
    } else {
        CLineTracker rubber;
        tracked = rubber.TrackRubberBand(this, point.x, point.y);
        band = rubber.m_line;
    }
    ::ClipCursor(nullptr);
    if (!tracked || (std::abs(band.right - band.left) <= kMinShapePixels &&
                     std::abs(band.bottom - band.top) <= kMinShapePixels)) {
        Invalidate();
        return;
    }
    CObjectTracker* shape = nullptr;
    if (kind == kSuvaTRect || kind == kSuvaBRect) {
        shape = new CXRectTacker();
    } else {
        shape = new CLineTracker();
    }
    shape->SetRect(band.left, band.top, band.right, band.bottom);
    AddShape(shape, kind);
    Invalidate();
}

BOOL CDlgCfgSUVA::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_trackers.SetCursor(this, hitTest)) {
        return TRUE;
    }
    return CDlgCfgBase::OnSetCursor(wnd, hitTest, message);
}

void CDlgCfgSUVA::OnPaint() {
    CPaintDC dc(this);
    m_trackers.Draw(&dc);
}

BOOL CDlgCfgSUVA::OnEraseBkgnd(CDC* dc) {
    const BOOL erased = CDlgCfgBase::OnEraseBkgnd(dc);
    const CRect c = CanvasRect();
    const int l = c.left;
    const int t = c.top;
    const int r = c.right;
    const int b = c.bottom;
    const CRect bars[] = {{l - 2, t - 2, r + 2, t + 1},
                          {l - 2, t, l + 1, b + 1},
                          {r - 1, t, r + 2, b + 1},
                          {l - 2, b - 1, r + 2, b + 2}};
    for (const CRect& bar : bars) {
        dc->FillSolidRect(&bar, kFrameGrey);
    }
    if (m_snapshot.IsNull()) {
        dc->FillSolidRect(&c, kFrameGrey);
    } else {
        dc->SetStretchBltMode(HALFTONE);
        m_snapshot.Draw(dc->GetSafeHdc(), c);
    }
    return erased;
}

HBRUSH CDlgCfgSUVA::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd != nullptr) {
        const int id = wnd->GetDlgCtrlID();
        if (id == kRedSwatch1 || id == kRedSwatch2) {
            return m_redBrush;
        }
        if (id == kBlueSwatch1 || id == kBlueSwatch2) {
            return m_blueBrush;
        }
    }
    return CDlgCfgBase::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgCfgSUVA::OnClear() {
    m_trackers.RemoveAll();
    Invalidate();
}

void CDlgCfgSUVA::OnDelete() {
    m_trackers.RemoveSelected();
    Invalidate();
}

void CDlgCfgSUVA::OnOkButton() {
    ReadControls();
    EndDialog(IDOK);
}

void CDlgCfgSUVA::OnCancelButton() {
    EndDialog(IDCANCEL);
}
