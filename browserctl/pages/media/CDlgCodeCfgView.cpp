#include "browserctl/pages/media/CDlgCodeCfgView.h"

#include <algorithm>

#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/media/OsdViewGeometry.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "platform/mfc/CommonDialogs.h"
#include "browserctl/pages/engine/PageItems.h"

namespace gv = media::osdview;

namespace {

constexpr size_t kFront = 0;  // title block: u32 front colour, u32 back colour,
constexpr size_t kBack = 4;   // i32 left, top, right, bottom
constexpr size_t kLeft = 8;
constexpr size_t kTop = 12;
constexpr size_t kRight = 16;
constexpr size_t kBottom = 20;
constexpr COLORREF kGridLine = 0x00FF00;
constexpr COLORREF kGridCell = 0xFF00FF;
constexpr COLORREF kMaskFill = 0x00FFFF;
constexpr COLORREF kHandle = 0x0000FF;
constexpr int kHandleSize = 5;
constexpr int kRepaintGrow = 10;

// The key of the window title by mode.
const char* TitleKey(int mode) {
    switch (mode) {
        case CDlgCodeCfgView::kTimeTitle:
            return "str_SHIJIANBIAOTI";
        case CDlgCodeCfgView::kChannelTitle:
            return "str_TONGDAOBIAOTI";
        case CDlgCodeCfgView::kMotionGrid:
            return "treeVidDct";
        default:
            return "codeReginShel";
    }
}


size_t RegionAt(int i) {
    return media::mr::kRegions + static_cast<size_t>(i) * media::mr::kRegionSize;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCodeCfgView, CDialog)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CDlgCodeCfgView::kCapture, &CDlgCodeCfgView::OnCapture)
ON_BN_CLICKED(CDlgCodeCfgView::kClear, &CDlgCodeCfgView::OnClear)
ON_BN_CLICKED(CDlgCodeCfgView::kDelete, &CDlgCodeCfgView::OnDelete)
ON_BN_CLICKED(CDlgCodeCfgView::kMaskEnable, &CDlgCodeCfgView::OnMaskEnable)
ON_CBN_SELCHANGE(CDlgCodeCfgView::kMaskIndex, &CDlgCodeCfgView::OnMaskIndex)
ON_BN_CLICKED(CDlgCodeCfgView::kFrontColour, &CDlgCodeCfgView::OnFrontColour)
ON_BN_CLICKED(CDlgCodeCfgView::kBackColour, &CDlgCodeCfgView::OnBackColour)
END_MESSAGE_MAP()

CDlgCodeCfgView::CDlgCodeCfgView(CWnd* parent) : CDialog(IDD, parent) {}

CDlgCodeCfgView::~CDlgCodeCfgView() = default;

uint32_t CDlgCodeCfgView::TitleColour(size_t at) const {
    return media::ConstSpan(m_title.data(), m_title.size()).U32(at);
}

void CDlgCodeCfgView::SetTitleColour(size_t at, uint32_t colour) {
    media::Span{m_title.data(), m_title.size()}.SetU32(at, colour);
}

BOOL CDlgCodeCfgView::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
        SetWindowText(m_control->GetLangString(TitleKey(m_mode)));
    }
    m_rows = std::max(0, std::min(m_rows, gv::kMaxGrid));
    m_columns = std::max(0, std::min(m_columns, gv::kMaxGrid));
    CRect client;
    GetClientRect(&client);
    m_area = gv::DrawingArea(client);
    m_maxTitle = gv::MaxTitlePosition(m_area);
    if (CWnd* preview = GetDlgItem(kPreview)) {
        preview->MoveWindow(&m_area);
        preview->ShowWindow(SW_HIDE);
    }
    const bool title = m_mode == kTimeTitle || m_mode == kChannelTitle;
    pages::ShowItem(*this, kTitleLabel, title);
    pages::ShowItem(*this, kFrontColour, title);
    pages::ShowItem(*this, kBackColour, title);
    pages::ShowItem(*this, kClear, m_mode == kMasks);
    pages::ShowItem(*this, kDelete, m_mode == kMasks);
    pages::ShowItem(*this, kMaskLabel, false);
    pages::ShowItem(*this, kMaskIndex, false);
    pages::ShowItem(*this, kMaskEnable, false);
    if (title) {
        if (TitleColour(kFront) == TitleColour(kBack)) {
            SetTitleColour(kFront, 0xFFFFFFu - TitleColour(kBack));
        }
        m_labelBrush.CreateSolidBrush(TitleColour(kBack));
        CString text;
        GetWindowText(text);
        if (CWnd* label = GetDlgItem(kTitleLabel)) {
            label->SetWindowText(text);
        }
        PlaceTitleLabel();
    }
    if (CComboBox* index = static_cast<CComboBox*>(GetDlgItem(kMaskIndex))) {
        for (int i = 1; i <= kMaskRects; ++i) {
            index->AddString(std::to_string(i).c_str());
        }
        index->SetCurSel(0);
    }
    if (m_mode == kMasks) {
        LoadMaskRects();
    }
    return TRUE;
}

void CDlgCodeCfgView::PlaceTitleLabel() {
    const media::ConstSpan t(m_title.data(), m_title.size());
    const CPoint at = gv::TitleLabelPosition(m_area, static_cast<int>(t.U32(kLeft)),
                                             static_cast<int>(t.U32(kTop)));
    CWnd* label = GetDlgItem(kTitleLabel);
    if (!label) {
        return;
    }
    // Cut at the area's right and bottom edges.
    const int width = std::max(0, std::min(gv::kLabelWidth, m_area.right - at.x));
    const int height = std::max(0, std::min(gv::kLabelHeight, m_area.bottom - at.y));
    label->MoveWindow(at.x, at.y, width, height);
}

void CDlgCodeCfgView::LoadMaskRects() {
    const media::ConstSpan mask(m_mask.data(), m_mask.size());
    for (int i = 0; i < kMaskRects; ++i) {
        const size_t at = RegionAt(i);
        auto& r = m_rects[static_cast<size_t>(i)];
        m_enabled[static_cast<size_t>(i)] = mask.U8(at + media::mr::kShow) != 0;
        r.left = gv::ToPixelX(m_area, static_cast<int>(mask.U32(at)));
        r.top = gv::ToPixelY(m_area, static_cast<int>(mask.U32(at + 4)));
        r.right = gv::ToPixelX(m_area, static_cast<int>(mask.U32(at + 8)));
        r.bottom = gv::ToPixelY(m_area, static_cast<int>(mask.U32(at + 12)));
    }
    ShowSelection();
}

// The hidden index combo and enable check follow the selection (or region 1).
void CDlgCodeCfgView::ShowSelection() {
    const int shown = m_selected < 0 ? 0 : m_selected;
    if (CComboBox* index = static_cast<CComboBox*>(GetDlgItem(kMaskIndex))) {
        index->SetCurSel(shown);
    }
    CheckDlgButton(kMaskEnable,
                   m_enabled[static_cast<size_t>(shown)] ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCodeCfgView::OnPaint() {
    CPaintDC dc(this);
    if (m_picture.IsNull()) {
        dc.FillSolidRect(&m_area, kNoPicture);
    } else {
        dc.SetStretchBltMode(HALFTONE);
        m_picture.Draw(dc.GetSafeHdc(), m_area);
    }
    if (m_mode == kMotionGrid) {
        CPen pen(PS_SOLID, 2, kGridLine);
        CPen* old = dc.SelectObject(&pen);
        const CSize cell = gv::CellSize(m_area, m_rows, m_columns);
        if (cell.cx <= 0 || cell.cy <= 0) {
            // No cells: only the outer lines.
            const POINT outline[] = {{m_area.left + 1, m_area.top + 1},
                                     {m_area.right - 1, m_area.top + 1},
                                     {m_area.right - 1, m_area.bottom - 1},
                                     {m_area.left + 1, m_area.bottom - 1},
                                     {m_area.left + 1, m_area.top + 1}};
            dc.Polyline(outline, 5);
        } else {
            const int x0 = m_area.left + 1;
            const int y0 = m_area.top + 1;
            for (int r = 0; r < m_rows; ++r) {
                for (int c = 0; c < m_columns; ++c) {
                    if (m_grid[static_cast<size_t>(r * 32 + c)] != 0) {
                        const CRect set(x0 + c * cell.cx + 2, y0 + r * cell.cy + 2,
                                        x0 + (c + 1) * cell.cx - 1, y0 + (r + 1) * cell.cy - 1);
                        dc.FillSolidRect(&set, kGridCell);
                    }
                }
            }
            for (int r = 0; r <= m_rows; ++r) {
                dc.MoveTo(x0, y0 + r * cell.cy);
                dc.LineTo(x0 + m_columns * cell.cx, y0 + r * cell.cy);
            }
            for (int c = 0; c <= m_columns; ++c) {
                dc.MoveTo(x0 + c * cell.cx, y0);
                dc.LineTo(x0 + c * cell.cx, y0 + m_rows * cell.cy);
            }
        }
        dc.SelectObject(old);
    } else if (m_mode == kMasks) {
        for (int i = 0; i < kMaskRects; ++i) {
            if (!m_enabled[static_cast<size_t>(i)]) {
                continue;
            }
            const CRect& r = m_rects[static_cast<size_t>(i)];
            dc.FillSolidRect(&r, kMaskFill);
            if (i == m_selected) {
                const POINT corners[] = {{r.left - kHandleSize, r.top - kHandleSize},
                                         {r.right, r.top - kHandleSize},
                                         {r.left - kHandleSize, r.bottom},
                                         {r.right, r.bottom}};
                for (const POINT& c : corners) {
                    dc.FillSolidRect(c.x, c.y, kHandleSize, kHandleSize, kHandle);
                }
            }
        }
    }
}

HBRUSH CDlgCodeCfgView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd && wnd->GetDlgCtrlID() == kTitleLabel && m_labelBrush.GetSafeHandle()) {
        dc->SetTextColor(TitleColour(kFront));
        dc->SetBkColor(TitleColour(kBack));
        return m_labelBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgCodeCfgView::OnLButtonDown(UINT /*flags*/, CPoint p) {
    if (m_mode == kTimeTitle || m_mode == kChannelTitle) {
        CWnd* label = GetDlgItem(kTitleLabel);
        if (!label) {
            return;
        }
        CRect r;
        label->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.PtInRect(p)) {
            m_dragging = true;
            m_dragFrom = CPoint(p.x - r.left, p.y - r.top);
            SetCapture();
        }
    } else if (m_mode == kMotionGrid) {
        m_dragMarks.fill(0);
        m_dragCell = gv::CellAt(m_area, m_rows, m_columns, p);
        if (m_dragCell.x < 0) {
            return;
        }
        m_dragging = true;
        SetCapture();
        ToggleDragCells(m_dragCell);
    } else if (m_mode == kMasks) {
        for (int i = 0; i < kMaskRects; ++i) {
            const int hit = m_enabled[static_cast<size_t>(i)]
                                ? gv::HitTest(m_rects[static_cast<size_t>(i)], p)
                                : gv::kNoHit;
            if (hit != gv::kNoHit) {
                m_selected = i;
                m_hit = hit;
                m_dragging = true;
                m_dragFrom = p;
                ShowSelection();
                SetCapture();
                InvalidateRect(&m_area, FALSE);
                return;
            }
        }
        m_selected = -1;
        m_hit = -1;
        for (int i = 0; i < kMaskRects; ++i) {
            CRect& r = m_rects[static_cast<size_t>(i)];
            const bool inside = r.left >= m_area.left && r.top >= m_area.top &&
                                r.right <= m_area.right && r.bottom <= m_area.bottom;
            if (m_enabled[static_cast<size_t>(i)] && (r.IsRectEmpty() || !inside)) {
                m_enabled[static_cast<size_t>(i)] = false;
            }
        }
        if (m_area.PtInRect(p)) {
            for (int i = 0; i < kMaskRects; ++i) {
                if (!m_enabled[static_cast<size_t>(i)]) {
                    m_enabled[static_cast<size_t>(i)] = true;
                    m_rects[static_cast<size_t>(i)] = CRect(p.x, p.y, p.x, p.y);
                    m_selected = i;
                    m_hit = gv::kBottomRight;
                    m_dragging = true;
                    m_dragFrom = p;
                    SetCapture();
                    break;
                }
            }
        }
        ShowSelection();
        InvalidateRect(&m_area, FALSE);
    }
}

void CDlgCodeCfgView::ToggleDragCells(CPoint current) {
    if (m_dragCell.x < 0 || current.x < 0) {
        return;
    }
    const int c0 = std::min(m_dragCell.x, current.x);
    const int c1 = std::max(m_dragCell.x, current.x);
    const int r0 = std::min(m_dragCell.y, current.y);
    const int r1 = std::max(m_dragCell.y, current.y);
    bool changed = false;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const auto at = static_cast<size_t>(r * 32 + c);
            if (m_dragMarks[at] == 0) {
                m_dragMarks[at] = 1;
                m_grid[at] = m_grid[at] != 0 ? 0 : 1;
                changed = true;
            }
        }
    }
    if (changed) {
        InvalidateRect(&m_area, FALSE);
    }
}

void CDlgCodeCfgView::OnMouseMove(UINT /*flags*/, CPoint p) {
    if (!m_dragging) {
        return;
    }
    if (m_mode == kTimeTitle || m_mode == kChannelTitle) {
        const int x = std::max(m_area.left, std::min(p.x - m_dragFrom.x, m_maxTitle.x));
        const int y = std::max(m_area.top, std::min(p.y - m_dragFrom.y, m_maxTitle.y));
        if (CWnd* label = GetDlgItem(kTitleLabel)) {
            const int width = std::max(0, std::min(gv::kLabelWidth, m_area.right - x));
            const int height = std::max(0, std::min(gv::kLabelHeight, m_area.bottom - y));
            label->MoveWindow(x, y, width, height);
        }
        const CPoint device = gv::TitleDevicePosition(m_area, x, y);
        const media::Span t{m_title.data(), m_title.size()};
        t.SetU32(kLeft, static_cast<uint32_t>(device.x));
        t.SetU32(kTop, static_cast<uint32_t>(device.y));
        t.SetU32(kRight, 0);
        t.SetU32(kBottom, 0);
        Invalidate(FALSE);
    } else if (m_mode == kMotionGrid) {
        ToggleDragCells(gv::CellAt(m_area, m_rows, m_columns, p));
    } else if (m_mode == kMasks && m_selected >= 0) {
        CRect& r = m_rects[static_cast<size_t>(m_selected)];
        const CRect before = r;
        r = gv::DragRect(r, m_hit, p.x - m_dragFrom.x, p.y - m_dragFrom.y, m_area);
        m_dragFrom = p;
        RepaintAround(before, r);
    }
}

void CDlgCodeCfgView::RepaintAround(const CRect& a, const CRect& b) {
    CRect grown = a;
    grown.InflateRect(kRepaintGrow, kRepaintGrow);
    InvalidateRect(&grown, FALSE);
    grown = b;
    grown.InflateRect(kRepaintGrow, kRepaintGrow);
    InvalidateRect(&grown, FALSE);
}

void CDlgCodeCfgView::OnLButtonUp(UINT /*flags*/, CPoint /*p*/) {
    if (m_dragging) {
        m_dragging = false;
        if (GetCapture() == this) {
            ::ReleaseCapture();
        }
    }
}

void CDlgCodeCfgView::OnDelete() {
    if (m_selected < 0) {
        return;
    }
    m_enabled[static_cast<size_t>(m_selected)] = false;
    m_rects[static_cast<size_t>(m_selected)] = CRect(0, 0, 0, 0);
    m_selected = -1;
    ShowSelection();
    InvalidateRect(&m_area, FALSE);
}

void CDlgCodeCfgView::OnClear() {
    m_enabled.fill(false);
    m_selected = -1;
    ShowSelection();
    InvalidateRect(&m_area, FALSE);
}

void CDlgCodeCfgView::OnMaskIndex() {
    ShowSelection();
}

void CDlgCodeCfgView::OnMaskEnable() {
    CComboBox* index = static_cast<CComboBox*>(GetDlgItem(kMaskIndex));
    const int i = index ? std::max(0, std::min(index->GetCurSel(), kMaskRects - 1)) : 0;
    const bool on = IsDlgButtonChecked(kMaskEnable) == BST_CHECKED;
    media::Span{m_mask.data(), m_mask.size()}.SetU8(RegionAt(i) + media::mr::kShow, on ? 1 : 0);
    if (!on && m_enabled[static_cast<size_t>(i)]) {
        m_selected = i;
        OnDelete();
    }
}

BOOL CDlgCodeCfgView::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && m_mode == kMasks) {
        OnDelete();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDlgCodeCfgView::ChooseColour(size_t at, size_t other) {
    CColorDialog chooser(TitleColour(at), CC_FULLOPEN | CC_RGBINIT, this);
    if (chooser.DoModal() != IDOK) {
        return;
    }
    uint32_t chosen = chooser.GetColor() & 0xFFFFFFu;
    if (chosen == TitleColour(other)) {
        chosen = 0xFFFFFFu - chosen;
    }
    SetTitleColour(at, chosen);
    m_labelBrush.DeleteObject();
    m_labelBrush.CreateSolidBrush(TitleColour(kBack));
    if (CWnd* label = GetDlgItem(kTitleLabel)) {
        label->Invalidate();
    }
}

void CDlgCodeCfgView::OnFrontColour() {
    ChooseColour(kFront, kBack);
}

void CDlgCodeCfgView::OnBackColour() {
    ChooseColour(kBack, kFront);
}

void CDlgCodeCfgView::OnCapture() {
    if (!m_control) {
        return;
    }
    CWnd* preview = GetDlgItem(kPreview);
    if (media::CaptureSnapshot(*m_control, m_login, m_channel, preview ? preview->m_hWnd : nullptr,
                               m_picture)) {
        InvalidateRect(&m_area, FALSE);
    }
}

void CDlgCodeCfgView::OnOK() {
    if (m_mode == kMasks) {
        const media::Span mask{m_mask.data(), m_mask.size()};
        for (int i = 0; i < kMaskRects; ++i) {
            const size_t at = RegionAt(i);
            if (!m_enabled[static_cast<size_t>(i)]) {
                mask.SetU8(at + media::mr::kShow, 0);
                continue;
            }
            const CRect& r = m_rects[static_cast<size_t>(i)];
            mask.SetU8(at + media::mr::kShow, 1);
            mask.SetU32(at, static_cast<uint32_t>(gv::ToDeviceX(m_area, r.left)));
            mask.SetU32(at + 4, static_cast<uint32_t>(gv::ToDeviceY(m_area, r.top)));
            mask.SetU32(at + 8, static_cast<uint32_t>(gv::ToDeviceX(m_area, r.right)));
            mask.SetU32(at + 12, static_cast<uint32_t>(gv::ToDeviceY(m_area, r.bottom)));
        }
    }
    CDialog::OnOK();
}

void CDlgCodeCfgView::OnDestroy() {
    if (GetCapture() == this) {
        ::ReleaseCapture();
    }
    CDialog::OnDestroy();
}
