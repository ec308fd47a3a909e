#include "platform/mfc/CDC_p.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ControlSupport_p.h"
#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

namespace {

COLORREF ToColorRef(QRgb p) {
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
// A pen or brush selected by handle replaces the selected object; returns
// the handle of what was selected before.
template <typename T>
HGDIOBJ SelectHandle(T*& selected, HGDIOBJ& stock, HGDIOBJ object) {
    HGDIOBJ old = selected ? selected->m_hObject : stock;
    selected = nullptr;
    stock = object;
    return old;
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

const char* const kLayerName = "mfc_client_layer";

// What CClientDC draws on a window: a layer over the window's picture. The
// invert layer holds what R2_NOT drew (white where inverted); it is laid
// over the picture with the difference mode, so a pixel drawn twice is
// restored, as GDI's inverting draws are.
class ClientLayer : public QWidget {
public:
    explicit ClientLayer(QWidget* parent) : QWidget(parent) {
        setObjectName(kLayerName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        Allocate(parent->size());
        show();
    }

    std::shared_ptr<QImage> normal;
    std::shared_ptr<QImage> invert;

    void Clear() {
        normal->fill(Qt::transparent);
        invert->fill(Qt::transparent);
        update();
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            Allocate(parentWidget()->size());
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, *normal);
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.drawImage(0, 0, *invert);
    }

private:
    void Allocate(QSize size) {
        size = size.expandedTo(QSize(1, 1));
        for (auto* img : {&normal, &invert}) {
            auto fresh = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
            fresh->fill(Qt::transparent);
            if (*img) {
                QPainter p(fresh.get());
                p.drawImage(0, 0, **img);
            }
            // A DC still drawing keeps the old image alive; later DCs take this one.
            *img = fresh;
        }
    }
};

ClientLayer* FindLayer(HWND hwnd, bool create) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget) {
        return nullptr;
    }
    auto* layer = rec->widget->findChild<ClientLayer*>(kLayerName, Qt::FindDirectChildrenOnly);
    if (!layer && create) {
        layer = new ClientLayer(rec->widget);
    }
    if (layer) {
        layer->raise();
    }
    return layer;
}

}  // namespace

void ClearClientLayer(HWND hwnd) {
    if (ClientLayer* layer = FindLayer(hwnd, false)) {
        layer->Clear();
    }
}

}  // namespace mfc

using mfc::ToColorRef;
using mfc::ToQColor;
using mfc::ToQRect;

// ---- CDC ---------------------------------------------------------------------------

CDC::CDC() : m_surface(std::make_unique<mfc::DcSurface>()) {
    m_hDC = reinterpret_cast<HDC>(this);
}

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    DeleteDC();
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    *m_surface = mfc::DcSurface();
    m_bitmap = nullptr;
    return TRUE;
}

namespace mfc {

void DcAccess::BindPainter(CDC& dc, QPainter* painter) {
    *dc.m_surface = DcSurface();
    dc.m_surface->painter = painter;
}

void DcAccess::BindSurface(CDC& dc, std::shared_ptr<QImage> surface,
                           std::shared_ptr<QImage> invertLayer) {
    DcSurface& s = *dc.m_surface;
    s.invertPainter.reset();
    s.ownPainter.reset();
    s.surface = std::move(surface);
    s.invertLayer = std::move(invertLayer);
    s.painter = nullptr;
    if (s.surface && !s.surface->isNull()) {
        s.ownPainter = std::make_unique<QPainter>(s.surface.get());
        s.painter = s.ownPainter.get();
    }
}

void DcAccess::BindLayer(CDC& dc, HWND hwnd) {
    ClientLayer* layer = FindLayer(hwnd, true);
    DcSurface& s = *dc.m_surface;
    s.layerWindow = hwnd;
    if (!layer) {
        BindSurface(dc, nullptr, nullptr);
        s.layerWindow = hwnd;
        return;
    }
    if (s.surface != layer->normal || s.invertLayer != layer->invert) {
        BindSurface(dc, layer->normal, layer->invert);
        s.layerWindow = hwnd;
    }
}

QPainter* DcAccess::Painter(CDC& dc) {
    if (HWND hwnd = dc.m_surface->layerWindow) {
        // A long-lived window DC follows its window's layer, whose next
        // paint shows what is drawn now.
        BindLayer(dc, hwnd);
        if (ClientLayer* layer = FindLayer(hwnd, false)) {
            layer->update();
        }
    }
    return dc.m_surface->painter;
}

const QImage* DcAccess::Surface(const CDC& dc) {
    return dc.m_surface->surface.get();
}

QColor DcAccess::PenColor(const CDC& dc) {
    auto d = FindGdiHandle(dc.m_pen ? dc.m_pen->m_hObject : dc.m_stockPen);
    return d ? ToQColor(d->color) : QColor(Qt::black);
}

bool DcAccess::HollowBrush(const CDC& dc) {
    auto d = FindGdiHandle(dc.m_brush ? dc.m_brush->m_hObject : dc.m_stockBrush);
    return d && d->style == static_cast<int>(BS_NULL);
}

QColor DcAccess::BrushColor(const CDC& dc) {
    auto d = FindGdiHandle(dc.m_brush ? dc.m_brush->m_hObject : dc.m_stockBrush);
    return d ? ToQColor(d->color) : QColor(Qt::white);
}

QPainter* DcAccess::Begin(CDC& dc, bool withPen, bool withBrush) {
    QPainter* p = Painter(dc);
    DcSurface& s = *dc.m_surface;
    bool inverting = dc.m_rop2 == R2_NOT && s.invertLayer;
    if (inverting) {
        // Drawn white on a scratch picture first; End toggles those pixels
        // of the invert layer, so a second identical draw restores them.
        s.scratch =
            std::make_unique<QImage>(s.invertLayer->size(), QImage::Format_ARGB32_Premultiplied);
        s.scratch->fill(Qt::transparent);
        s.invertPainter = std::make_unique<QPainter>(s.scratch.get());
        p = s.invertPainter.get();
    }
    if (!p) {
        return nullptr;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // Pen: style, width and colour of the selected pen (black 1-pixel by default).
    std::shared_ptr<GdiData> pen = FindGdiHandle(dc.m_pen ? dc.m_pen->m_hObject : dc.m_stockPen);
    int style = pen ? pen->style : PS_SOLID;
    if (!withPen || style == PS_NULL) {
        p->setPen(Qt::NoPen);
    } else {
        QPen qp(PenColor(dc));
        int width = pen ? pen->width : 1;
        qp.setWidth(width <= 1 ? 0 : width);
        qp.setStyle(style == PS_DASH      ? Qt::DashLine
                    : style == PS_DOT     ? Qt::DotLine
                    : style == PS_DASHDOT ? Qt::DashDotLine
                                          : Qt::SolidLine);
        qp.setJoinStyle(Qt::MiterJoin);
        qp.setCapStyle(Qt::FlatCap);
        if (inverting) {
            qp.setColor(Qt::white);
        }
        p->setPen(qp);
    }
    if (!withBrush || HollowBrush(dc)) {
        p->setBrush(Qt::NoBrush);
    } else {
        p->setBrush(inverting ? QColor(Qt::white) : BrushColor(dc));
    }
    if (dc.m_font) {
        p->setFont(QtFont(*dc.m_font, p->font()));
    }
    switch (dc.m_rop2) {
        case R2_NOT:
            if (!s.invertLayer) {
                p->setCompositionMode(QPainter::RasterOp_NotDestination);
            }
            break;
        case R2_XORPEN:
            p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            break;
        case R2_NOTXORPEN:
            p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            break;
        default:
            break;
    }
    return p;
}

void DcAccess::End(CDC& dc, QPainter* painter) {
    if (!painter) {
        return;
    }
    painter->restore();
    DcSurface& s = *dc.m_surface;
    if (painter == s.invertPainter.get() && s.scratch && s.invertLayer) {
        s.invertPainter.reset();
        int w = std::min(s.scratch->width(), s.invertLayer->width());
        int h = std::min(s.scratch->height(), s.invertLayer->height());
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(s.scratch->constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(s.invertLayer->scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(src[x]) > 127) {
                    dst[x] = dst[x] ? 0u : 0xFFFFFFFFu;
                }
            }
        }
        s.scratch.reset();
    }
}

void DrawImage(CDC& dc, const QImage& image, const RECT& dest) {
    QPainter* p = DcAccess::Painter(dc);
    if (!p || image.isNull()) {
        return;
    }
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, dc.GetStretchBltMode() == HALFTONE);
    p->drawImage(ToQRect(dest), image);
    p->restore();
}

}  // namespace mfc

using mfc::DcAccess;

CPen* CDC::SelectObject(CPen* pen) {
    return std::exchange(m_pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return std::exchange(m_brush, brush);
}

CFont* CDC::SelectObject(CFont* font) {
    return std::exchange(m_font, font);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* old = std::exchange(m_bitmap, bitmap);
    DcAccess::BindSurface(*this, bitmap ? mfc::BitmapImage(bitmap->m_hObject) : nullptr, nullptr);
    return old;
}

HGDIOBJ CDC::SelectStockObject(int index) {
    return SelectObject(GetStockObject(index));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    auto d = mfc::FindGdiHandle(object);
    if (!d) {
        return nullptr;
    }
    if (d->kind == mfc::GdiData::Pen) {
        return mfc::SelectHandle(m_pen, m_stockPen, object);
    }
    if (d->kind == mfc::GdiData::Brush) {
        return mfc::SelectHandle(m_brush, m_stockBrush, object);
    }
    DcAccess::BindSurface(*this, d->image, nullptr);
    return nullptr;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color);
}

int CDC::SetBkMode(int mode) {
    return std::exchange(m_bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

int CDC::SetROP2(int mode) {
    return std::exchange(m_rop2, mode);
}

int CDC::SetStretchBltMode(int mode) {
    return std::exchange(m_stretchMode, mode);
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_pos, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    CPoint from = m_pos;
    m_pos = CPoint(x, y);
    if (m_rop2 == R2_NOP) {
        return TRUE;
    }
    QPainter* p = DcAccess::Begin(*this, true, false);
    if (!p) {
        return FALSE;
    }
    // Qt's flat-capped one-pixel lines leave the end point out, as GDI does.
    if (from != CPoint(x, y)) {
        p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    }
    DcAccess::End(*this, p);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    if (r < l) {
        std::swap(l, r);
    }
    if (b < t) {
        std::swap(t, b);
    }
    if (r - l < 1 || b - t < 1 || m_rop2 == R2_NOP) {
        return TRUE;
    }
    QPainter* p = DcAccess::DcAccess::Begin(*this, *this);
    if (!p) {
        return FALSE;
    }
    if (p->pen().style() == Qt::NoPen) {
        // Without a pen GDI fills one pixel less on the right and bottom.
        if (p->brush().style() != Qt::NoBrush) {
            p->fillRect(QRect(l, t, r - l - 1, b - t - 1), p->brush());
        }
    } else {
        p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }
    DcAccess::End(*this, p);
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    QPainter* p = DcAccess::DcAccess::Begin(*this, *this);
    if (!p) {
        return FALSE;
    }
    p->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    DcAccess::End(*this, p);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2) {
        return FALSE;
    }
    QPainter* p = DcAccess::DcAccess::Begin(*this, *this);
    if (!p) {
        return FALSE;
    }
    QPolygon poly;
    for (int i = 0; i < count; ++i) {
        poly << QPoint(points[i].x, points[i].y);
    }
    p->drawPolygon(poly);
    DcAccess::End(*this, p);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2) {
        return FALSE;
    }
    CPoint saved = m_pos;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        LineTo(points[i].x, points[i].y);
    }
    m_pos = saved;
    return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush) {
        return;
    }
    auto d = mfc::FindGdiHandle(brush->m_hObject);
    if (!d || d->style == static_cast<int>(BS_NULL)) {
        return;
    }
    FillSolidRect(rect, d->color);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    QPainter* p = rect ? DcAccess::Painter(*this) : nullptr;
    if (!p) {
        return;
    }
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(ToQRect(*rect), ToQColor(color));
    p->restore();
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush) {
        return;
    }
    auto d = mfc::FindGdiHandle(brush->m_hObject);
    if (!d || d->style == static_cast<int>(BS_NULL)) {
        return;
    }
    LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    if (r <= l || b <= t) {
        return;
    }
    RECT strips[4] = {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t, l + 1, b}, {r - 1, t, r, b}};
    for (const RECT& s : strips) {
        FillSolidRect(&s, d->color);
    }
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect) {
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   topLeft, bottomRight);
    }
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::InvertRect(LPCRECT rect) {
    if (!rect) {
        return;
    }
    int saved = SetROP2(R2_NOT);
    QPainter* p = DcAccess::Begin(*this, false, false);
    if (p) {
        p->fillRect(ToQRect(*rect), m_surface->invertLayer ? QColor(Qt::white) : QColor(Qt::black));
        DcAccess::End(*this, p);
    }
    SetROP2(saved);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!rect) {
        return;
    }
    int saved = SetROP2(R2_NOT);
    QPainter* p = DcAccess::Begin(*this, false, false);
    if (p) {
        QColor c = m_surface->invertLayer ? QColor(Qt::white) : QColor(Qt::black);
        // Every second pixel of the frame, inverted: drawing it twice removes it.
        for (LONG x = rect->left; x < rect->right; ++x) {
            for (LONG y : {rect->top, rect->bottom - 1}) {
                if (((x + y) & 1) == 0) {
                    p->fillRect(QRect(x, y, 1, 1), c);
                }
            }
        }
        for (LONG y = rect->top + 1; y < rect->bottom - 1; ++y) {
            for (LONG x : {rect->left, rect->right - 1}) {
                if (((x + y) & 1) == 0) {
                    p->fillRect(QRect(x, y, 1, 1), c);
                }
            }
        }
        DcAccess::End(*this, p);
    }
    SetROP2(saved);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    if (!DcAccess::Painter(*this)) {
        return CLR_INVALID;
    }
    RECT r{x, y, x + 1, y + 1};
    FillSolidRect(&r, color);
    return color;
}

COLORREF CDC::GetPixel(int x, int y) const {
    const QImage* surface = m_surface->surface.get();
    if (!surface || !surface->valid(x, y)) {
        return CLR_INVALID;
    }
    return ToColorRef(surface->pixel(x, y));
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
    if (!text) {
        return FALSE;
    }
    QPainter* p = DcAccess::Begin(*this, false, false);
    if (!p) {
        return FALSE;
    }
    QString s = count < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, count);
    QFontMetrics fm(p->font());
    QRect box(x, y, fm.horizontalAdvance(s), fm.height());
    if (m_bkMode == OPAQUE) {
        p->fillRect(box, ToQColor(m_bkColor));
    }
    p->setPen(ToQColor(m_textColor));
    p->drawText(QPoint(x, y + fm.ascent()), s);
    DcAccess::End(*this, p);
    return TRUE;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect) {
        return 0;
    }
    QString s = count < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, count);
    if (!(format & DT_NOPREFIX)) {
        s = QString::fromStdString(mfc::StripMnemonic(s.toStdString()));
    }
    int flags = 0;
    flags |= (format & DT_CENTER)  ? Qt::AlignHCenter
             : (format & DT_RIGHT) ? Qt::AlignRight
                                   : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= (format & DT_VCENTER)  ? Qt::AlignVCenter
                 : (format & DT_BOTTOM) ? Qt::AlignBottom
                                        : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) {
        flags |= Qt::TextWordWrap;
    }
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
    }
    QRect r = ToQRect(*rect);
    bool ownPainter = false;
    QPainter* p = DcAccess::Begin(*this, false, false);
    QImage scratch;
    std::unique_ptr<QPainter> measure;
    if (!p) {
        // Measuring works without a surface.
        scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        measure = std::make_unique<QPainter>(&scratch);
        p = measure.get();
        ownPainter = true;
    }
    QRect bound = QFontMetrics(p->font()).boundingRect(r, flags, s);
    if (format & DT_CALCRECT) {
        rect->right = rect->left + bound.width();
        rect->bottom = rect->top + bound.height();
    } else if (!ownPainter) {
        if (m_bkMode == OPAQUE) {
            p->fillRect(bound, ToQColor(m_bkColor));
        }
        p->setPen(ToQColor(m_textColor));
        p->drawText(r, flags, s);
    }
    if (!ownPainter) {
        DcAccess::End(*this, p);
    }
    return bound.height();
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    if (!text) {
        return CSize();
    }
    QString s = count < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, count);
    QPainter* painter = m_surface->painter;
    QFont f = painter ? painter->font() : QFont();
    if (m_font && m_font->PixelHeight() > 0) {
        f.setPixelSize(m_font->PixelHeight());
    }
    QFontMetrics fm(f);
    return CSize(fm.horizontalAdvance(s), fm.height());
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    if (rop == DSTINVERT) {
        RECT r{x, y, x + w, y + h};
        InvertRect(&r);
        return TRUE;
    }
    if (rop == PATCOPY) {
        if (!DcAccess::HollowBrush(*this)) {
            RECT r{x, y, x + w, y + h};
            QColor c = DcAccess::BrushColor(*this);
            FillSolidRect(&r, RGB(c.red(), c.green(), c.blue()));
        }
        return TRUE;
    }
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
    QPainter* p = DcAccess::Painter(*this);
    const QImage* from = src ? DcAccess::Surface(*src) : nullptr;
    if (!p || !from || from == DcAccess::Surface(*this)) {
        return FALSE;
    }
    p->save();
    p->setCompositionMode(rop == SRCINVERT ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, m_stretchMode == HALFTONE);
    p->drawImage(QRect(x, y, w, h), *from, QRect(sx, sy, sw, sh));
    p->restore();
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    QImage img = mfc::IconImage(icon, 32);
    QPainter* p = DcAccess::Painter(*this);
    if (img.isNull() || !p) {
        return FALSE;
    }
    p->drawImage(x, y, img);
    return TRUE;
}

// ---- Window DCs ---------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    m_ps.hdc = m_hDC;
    mfc::WindowRecord* rec = mfc::FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return;
    }
    m_ps.rcPaint = RECT{0, 0, rec->widget->width(), rec->widget->height()};
    if (rec->painter) {
        DcAccess::BindPainter(*this, rec->painter);
    } else {
        m_layer = true;
        DcAccess::BindLayer(*this, m_hWnd);
    }
}

CPaintDC::~CPaintDC() {
    DeleteDC();
    if (m_layer) {
        if (auto* layer = mfc::FindLayer(m_hWnd, false)) {
            layer->update();
        }
    }
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    DcAccess::BindLayer(*this, m_hWnd);
}

CClientDC::~CClientDC() {
    DeleteDC();
    if (auto* layer = mfc::FindLayer(m_hWnd, false)) {
        layer->update();
    }
}

// ---- GetDC / ReleaseDC ------------------------------------------------------------

namespace {
// The DCs handed out by GetDC until their ReleaseDC (UI thread).
std::map<HDC, std::unique_ptr<CDC>>& WindowDcs() {
    static std::map<HDC, std::unique_ptr<CDC>> dcs;
    return dcs;
}
}  // namespace

HDC GetDC(HWND hwnd) {
    if (!mfc::FindRecord(hwnd)) {
        return nullptr;
    }
    auto dc = std::make_unique<CDC>();
    DcAccess::BindLayer(*dc, hwnd);
    HDC h = dc->GetSafeHdc();
    WindowDcs()[h] = std::move(dc);
    return h;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    auto it = WindowDcs().find(hdc);
    if (it == WindowDcs().end()) {
        return 0;
    }
    if (auto* layer = mfc::FindLayer(hwnd, false)) {
        layer->update();
    }
    WindowDcs().erase(it);
    return 1;
}
