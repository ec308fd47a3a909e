#pragma once

// The Qt side of the device contexts (private to the layer): the painter and
// picture a DC draws on, and the access the layer's controls and GDI+ need.
// Same threads as the DC.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

#include "platform/mfc/CDC.h"

namespace mfc {

struct DcSurface {
    QPainter* painter = nullptr;  // the painter the DC draws with (its own or borrowed)
    std::unique_ptr<QPainter> ownPainter;
    std::shared_ptr<QImage> surface;      // memory DC or client layer
    std::shared_ptr<QImage> invertLayer;  // client layer: what R2_NOT draws
    std::unique_ptr<QPainter> invertPainter;
    std::unique_ptr<QImage> scratch;  // what one inverting draw covers
    HWND layerWindow = nullptr;       // a window DC: bound to this window's client layer
};

// What the layer does with a DC beyond the GDI calls.
struct MFC_API DcAccess {
    // Binds a borrowed painter (paint DCs, custom draw).
    static void BindPainter(CDC& dc, QPainter* painter);
    // Draws on surface (and its inverting layer) with a painter of the DC's own.
    static void BindSurface(CDC& dc, std::shared_ptr<QImage> surface,
                            std::shared_ptr<QImage> invertLayer);
    // Binds the DC to hwnd's client layer, and binds it again when the
    // layer's picture was replaced (the window was resized).
    static void BindLayer(CDC& dc, HWND hwnd);
    // The painter the DC draws with now (null without a surface).
    static QPainter* Painter(CDC& dc);
    // The picture of a memory DC or client layer (null otherwise).
    static const QImage* Surface(const CDC& dc);
    // The painter for one drawing call, set up with the pen, brush, font and
    // raster operation; End restores it. Null without a surface.
    static QPainter* Begin(CDC& dc, bool withPen = true, bool withBrush = true);
    static void End(CDC& dc, QPainter* painter);
    static QColor PenColor(const CDC& dc);
    static bool HollowBrush(const CDC& dc);
    static QColor BrushColor(const CDC& dc);
};

// A DC over a painter that the layer holds (custom draw, draw hooks, owner
// draw); valid while that painter paints.
class MFC_API CPainterDC : public CDC {
public:
    explicit CPainterDC(QPainter* painter) { DcAccess::BindPainter(*this, painter); }
};

// Draws image stretched to dest on dc (halftone when the DC's stretch mode says so).
MFC_API void DrawImage(CDC& dc, const QImage& image, const RECT& dest);
// The picture of an icon handle (a resource id from LoadIcon, or a cursor) at
// size x size; a null image when unknown.
MFC_API QImage IconImage(HICON icon, int size);
// The picture a control shows: the bitmap's, else the icon's at 32 x 32
// (a null image for neither).
MFC_API QImage HandleImage(HBITMAP bitmap, HICON icon);

}  // namespace mfc
