#include "platform/mfc/CButtonST.h"

#include <QImage>
#include <QPainter>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CString.h"

BEGIN_MESSAGE_MAP(CButtonST, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// The pixels of bitmap with those of transparent cleared (CLR_NONE: none).
std::shared_ptr<QImage> Transparent(HBITMAP bitmap, COLORREF transparent) {
    auto src = mfc::BitmapImage(bitmap);
    if (!src) {
        return nullptr;
    }
    auto img = std::make_shared<QImage>(src->convertToFormat(QImage::Format_ARGB32));
    if (transparent != CLR_NONE) {
        QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
        for (int y = 0; y < img->height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int x = 0; x < img->width(); ++x) {
                if ((row[x] | 0xFF000000u) == key) {
                    row[x] = 0;
                }
            }
        }
    }
    *img = img->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}

// The disabled look of a picture: grey and faint.
QImage Greyed(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int g = qGray(row[x]);
            int grey = 128 + g / 2;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) / 2);
        }
    }
    return out;
}

HBITMAP LoadBitmapResource(int id) {
    CBitmap b;
    if (id <= 0 || !b.LoadBitmap(static_cast<UINT>(id))) {
        return nullptr;
    }
    return static_cast<HBITMAP>(b.Detach());
}

HBITMAP IconBitmap(HICON icon) {
    QImage img = mfc::IconImage(icon, 32);
    return img.isNull() ? nullptr : mfc::NewBitmapHandle(std::make_shared<QImage>(img));
}

}  // namespace

CButtonST::CButtonST() {
    SetDefaultColors(FALSE);
}

CButtonST::~CButtonST() = default;

void CButtonST::PreSubclassWindow() {
    // A check box keeps its check as the kit's own (the button is owner
    // drawn from now on and checks nothing itself).
    UINT type = GetButtonStyle() & BS_TYPEMASK;
    m_checkBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    if (m_checkBox) {
        m_check = CButton::GetCheck();
    }
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    m_tooltip.Create(this);
    CButton::PreSubclassWindow();
}

void CButtonST::Repaint(BOOL repaint) {
    if (repaint && m_hWnd) {
        Invalidate();
    }
}

DWORD CButtonST::LoadImage(Image& into, HBITMAP from, COLORREF transparent) {
    into.bitmap.DeleteObject();
    if (!from) {
        return BTNST_OK;
    }
    auto img = Transparent(from, transparent);
    if (!img) {
        return BTNST_INVALIDRESOURCE;
    }
    into.bitmap.Attach(mfc::NewBitmapHandle(std::move(img)));
    return BTNST_OK;
}

DWORD CButtonST::SetBitmaps(int bitmapIn, COLORREF transparentIn, int bitmapOut,
                            COLORREF transparentOut) {
    CBitmap in, out;
    in.Attach(LoadBitmapResource(bitmapIn));
    out.Attach(LoadBitmapResource(bitmapOut));
    if (!in.GetSafeHandle() || (bitmapOut != 0 && !out.GetSafeHandle())) {
        return BTNST_INVALIDRESOURCE;
    }
    return SetBitmaps(in, transparentIn, out, transparentOut);
}

DWORD CButtonST::SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut,
                            COLORREF transparentOut) {
    if (!bitmapIn) {
        return BTNST_BADPARAM;
    }
    DWORD r = LoadImage(m_in, bitmapIn, transparentIn);
    if (r == BTNST_OK) {
        r = LoadImage(m_out, bitmapOut, transparentOut);
    }
    Repaint(TRUE);
    return r;
}

DWORD CButtonST::SetStateBitmaps(int bitmapPressed, int bitmapDisabled, COLORREF transparent) {
    CBitmap pressed, disabled;
    pressed.Attach(LoadBitmapResource(bitmapPressed));
    disabled.Attach(LoadBitmapResource(bitmapDisabled));
    if ((bitmapPressed != 0 && !pressed.GetSafeHandle()) ||
        (bitmapDisabled != 0 && !disabled.GetSafeHandle())) {
        return BTNST_INVALIDRESOURCE;
    }
    DWORD r = LoadImage(m_pressed, pressed, transparent);
    if (r == BTNST_OK) {
        r = LoadImage(m_disabled, disabled, transparent);
    }
    Repaint(TRUE);
    return r;
}

DWORD CButtonST::SetIcon(int iconIn, int iconOut) {
    HICON in = ::LoadIcon(nullptr, static_cast<UINT>(iconIn));
    HICON out = iconOut ? ::LoadIcon(nullptr, static_cast<UINT>(iconOut)) : nullptr;
    return SetIcon(in, out);
}

DWORD CButtonST::SetIcon(HICON iconIn, HICON iconOut) {
    CBitmap in, out;
    in.Attach(IconBitmap(iconIn));
    out.Attach(iconOut ? IconBitmap(iconOut) : nullptr);
    if (!in.GetSafeHandle() || (iconOut && !out.GetSafeHandle())) {
        return BTNST_INVALIDRESOURCE;
    }
    return SetBitmaps(in, CLR_NONE, out, CLR_NONE);
}

DWORD CButtonST::SetColor(BYTE index, COLORREF color, BOOL repaint) {
    if (index >= BTNST_MAX_COLORS) {
        return BTNST_INVALIDINDEX;
    }
    m_colors[index] = color;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::GetColor(BYTE index, COLORREF* color) const {
    if (index >= BTNST_MAX_COLORS || !color) {
        return BTNST_INVALIDINDEX;
    }
    *color = m_colors[index];
    return BTNST_OK;
}

DWORD CButtonST::SetDefaultColors(BOOL repaint) {
    for (BYTE i : {BTNST_COLOR_BK_IN, BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_FOCUS}) {
        m_colors[i] = ::GetSysColor(COLOR_BTNFACE);
    }
    for (BYTE i : {BTNST_COLOR_FG_IN, BTNST_COLOR_FG_OUT, BTNST_COLOR_FG_FOCUS}) {
        m_colors[i] = ::GetSysColor(COLOR_BTNTEXT);
    }
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::SetFlat(BOOL flat, BOOL repaint) {
    m_flat = flat;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::DrawBorder(BOOL enable, BOOL repaint) {
    m_border = enable;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::DrawTransparent(BOOL repaint) {
    m_transparent = TRUE;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::DrawFlatFocus(BOOL drawFlatFocus, BOOL repaint) {
    m_flatFocus = drawFlatFocus;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::SetAlign(BYTE align, BOOL repaint) {
    if (align > ST_ALIGN_OVERLAP) {
        return BTNST_INVALIDALIGN;
    }
    m_align = align;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::SetPressedStyle(BYTE style, BOOL repaint) {
    if (style > BTNST_PRESSED_TOPBOTTOM) {
        return BTNST_BADPARAM;
    }
    m_pressedStyle = style;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CButtonST::SetBtnCursor(int cursorId, BOOL) {
    m_cursor = cursorId ? ::LoadCursor(nullptr, MAKEINTRESOURCE(cursorId)) : nullptr;
    return BTNST_OK;
}

DWORD CButtonST::SetCheck(int check, BOOL repaint) {
    if (m_checkBox) {
        m_check = check == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
        Repaint(repaint);
    }
    return BTNST_OK;
}

int CButtonST::GetCheck() const {
    return m_checkBox ? m_check : BST_UNCHECKED;
}

void CButtonST::SetTooltipText(LPCTSTR text, BOOL activate) {
    if (!m_hWnd || !text) {
        return;
    }
    m_tooltip.AddTool(this, text);
    m_tooltip.Activate(activate);
}

void CButtonST::SetTooltipText(int textId, BOOL activate) {
    CString text;
    text.LoadString(static_cast<UINT>(textId));
    if (!text.IsEmpty()) {
        SetTooltipText(text.GetString(), activate);
    }
}

void CButtonST::ActivateTooltip(BOOL enable) {
    m_tooltip.Activate(enable);
}

CString CButtonST::GetTooltipText() const {
    return m_tooltip.GetToolText(const_cast<CButtonST*>(this));
}

BOOL CButtonST::IsPressed() const {
    return (GetState() & BST_PUSHED) != 0;
}

// ---- Mouse --------------------------------------------------------------------------

void CButtonST::OnMouseMove(UINT flags, CPoint point) {
    if (!m_mouseOver) {
        m_mouseOver = TRUE;
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        Invalidate();
    }
    CButton::OnMouseMove(flags, point);
}

void CButtonST::OnMouseLeave() {
    m_mouseOver = FALSE;
    Invalidate();
    CButton::OnMouseLeave();
}

void CButtonST::OnLButtonUp(UINT flags, CPoint point) {
    // A check-box button toggles when the press ends on it (before the
    // parent hears of the click).
    CRect client;
    GetClientRect(&client);
    if (m_checkBox && IsPressed() && client.PtInRect(point)) {
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    }
    CButton::OnLButtonUp(flags, point);
}

void CButtonST::OnKillFocus(CWnd* next) {
    Invalidate();
    CButton::OnKillFocus(next);
}

BOOL CButtonST::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_cursor) {
        ::SetCursor(m_cursor);
        return TRUE;
    }
    return CButton::OnSetCursor(wnd, hitTest, message);
}

// ---- Drawing --------------------------------------------------------------------------

const CButtonST::Image* CButtonST::ImageFor(bool disabled, bool pressed, bool over) const {
    const Image* normal = m_out.valid() ? &m_out : &m_in;
    if (disabled) {
        return m_disabled.valid() ? &m_disabled : normal;
    }
    if (pressed && m_pressed.valid()) {
        return &m_pressed;
    }
    return (pressed || over) && m_in.valid() ? &m_in : normal;
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc) {
        return;
    }
    CRect r(dis->rcItem);
    bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    bool pressed = (dis->itemState & ODS_SELECTED) != 0 || (m_checkBox && m_check == BST_CHECKED);
    bool focus = (dis->itemState & ODS_FOCUS) != 0;
    bool over = m_mouseOver && !disabled;

    // Background: the colour of the state (none when transparent).
    BYTE bk = over ? BTNST_COLOR_BK_IN : focus ? BTNST_COLOR_BK_FOCUS : BTNST_COLOR_BK_OUT;
    if (!m_transparent) {
        dc->FillSolidRect(&r, m_colors[bk]);
    }
    // Frame: 3-D unless flat; a flat button with a border shows a thin
    // frame while the mouse is over it or it is pressed.
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (!m_flat) {
        dc->Draw3dRect(&r, pressed ? dark : light,
                       pressed ? light : ::GetSysColor(COLOR_3DDKSHADOW));
    } else if (m_border && (over || pressed)) {
        dc->Draw3dRect(&r, pressed ? dark : light, pressed ? light : dark);
    }

    // Image and text moved while pressed: a pixel right and down, or two down.
    CRect area = r;
    if (pressed) {
        if (m_pressedStyle == BTNST_PRESSED_TOPBOTTOM) {
            area.OffsetRect(0, 2);
        } else {
            area.OffsetRect(1, 1);
        }
    }
    CString text;
    GetWindowText(text);
    const Image* image = ImageFor(disabled, pressed, over);
    auto picture = image ? mfc::BitmapImage(image->bitmap.GetSafeHandle()) : nullptr;
    CRect textArea = area;
    if (picture && !picture->isNull()) {
        int w = picture->width(), h = picture->height();
        int x = area.left + (area.Width() - w) / 2, y = area.top + (area.Height() - h) / 2;
        if (!text.IsEmpty() && m_align == ST_ALIGN_HORIZ) {
            x = area.left + 3;
            textArea.left = x + w + 2;
        } else if (!text.IsEmpty() && m_align == ST_ALIGN_HORIZ_RIGHT) {
            x = area.right - w - 3;
            textArea.right = x - 2;
        } else if (!text.IsEmpty() && m_align == ST_ALIGN_VERT) {
            y = area.top + 3;
            textArea.top = y + h;
        }
        QImage shown = disabled && !m_disabled.valid() ? Greyed(*picture) : *picture;
        mfc::DrawImage(*dc, shown, RECT{x, y, x + w, y + h});
    }
    if (!text.IsEmpty()) {
        BYTE fg = over ? BTNST_COLOR_FG_IN : focus ? BTNST_COLOR_FG_FOCUS : BTNST_COLOR_FG_OUT;
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_colors[fg]);
        dc->DrawText(text, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (focus && (!m_flat || m_flatFocus)) {
        CRect f = r;
        f.DeflateRect(3, 3);
        dc->DrawFocusRect(&f);
    }
}
