#pragma once

// The area editor (dialog 3018): up to three quadrilateral detection areas
// drawn over a snapshot of a channel on a 704 x 576 canvas. The caller hands
// the areas in canvas pixels (m_area), runs the dialog modally and on IDOK
// takes m_area back. Left clicks store the corners of the current area (the
// first click of a run clears the areas that came in); the outline drawn
// with the clicks closes on a double-click and only shows what was drawn. A
// right button release abandons the outline being drawn. The drawn outlines
// cannot be selected or moved. UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/analysis/DetectArea.h"
#include "browserctl/pages/analysis/SARegions.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/Mfc.h"

namespace Gdiplus {
class Bitmap;
}

class KQ410_API CDLGFuzeView : public CDialog {
public:
    static constexpr UINT IDD = 3018;
    enum ControlId { kCanvas = 3020, kCapture = 3019 };
    static constexpr int kCanvasWidth = 710;  // the window; the surface is 704 x 576
    static constexpr int kCanvasHeight = 582;
    static constexpr int kSurfaceWidth = 704;
    static constexpr int kSurfaceHeight = 576;
    static constexpr int kMaxSegments = 10;
    static constexpr COLORREF kAreaColour = 0x00FF00;
    static constexpr UINT_PTR kRedrawTimer = 1;

    explicit CDLGFuzeView(CWnd* parent = nullptr);
    ~CDLGFuzeView() override;

    // Set by the caller.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    int m_channel = 0;
    pages::analysis::SDK_DETECT_AREA m_area{};

    // What the editor holds (tests).
    const pages::analysis::TrackingDetectInfo_EX& Tracking() const { return m_tracking; }
    bool Drawing() const { return m_drawing; }
    int Corner() const { return m_corner; }
    int Finished() const { return m_finished; }
    bool HasPicture() const { return !m_picture.IsNull(); }
    // The canvas window's rectangle in the dialog's client coordinates.
    CRect CanvasRect() const;

    BOOL OnInitDialog() override;
    // Ends with the block; once clicks replaced the areas handed in, only the
    // finished areas that got all four corners count (moved to the front, in
    // order).
    void OnOK() override;

protected:
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint p);
    void OnLButtonUp(UINT flags, CPoint p);
    void OnLButtonDblClk(UINT flags, CPoint p);
    void OnMouseMove(UINT flags, CPoint p);
    void OnRButtonDown(UINT flags, CPoint p);
    void OnRButtonUp(UINT flags, CPoint p);
    void OnCaptureButton();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CaptureBackground();
    void Redraw();
    void DrawFrame();
    void DrawStoredAreas(CDC& dc, CPoint origin) const;
    // The point in canvas client coordinates when it lies inside the canvas.
    bool InCanvas(CPoint dialogPoint, CPoint& canvasPoint) const;
    void ReleaseCursor();

    pages::analysis::TrackingDetectInfo_EX m_tracking;
    pages::analysis::CrossLineInfo_EX m_crossLine;
    pages::analysis::CrossNetInfo_EX m_crossNet;
    pages::analysis::ConverseDetectInfo_EX m_converse;
    pages::analysis::WanderDetectInfo_EX m_wander;
    pages::analysis::StaticDetectInfo_EX m_static;
    pages::analysis::LostDetectInfo_EX m_lost;
    pages::analysis::SAGraphics_EX m_surface{kSurfaceWidth, kSurfaceHeight};
    std::unique_ptr<Gdiplus::Bitmap> m_frame;  // the surface's pixels
    CImage m_picture;
    std::unique_ptr<pages::analysis::SAPolygon_EX> m_outline;  // under construction
    pages::analysis::SALine m_band;                            // the rubber band
    bool m_drawing = false;
    bool m_leftDown = false;
    bool m_rightDown = false;
    int m_corner = 0;    // corner index within the current area, 0..4
    int m_finished = 0;  // areas finished since the dialog opened
    int m_cornersOf[pages::analysis::kUsedAreas] = {};  // corners stored in this run
    bool m_replaced = false;  // the first click cleared the areas handed in
    ULONG_PTR m_gdiplus = 0;
};
