#pragma once

// Device contexts: CDC (also memory DCs with a selected bitmap), CPaintDC
// (the painter of the window's WM_PAINT), CClientDC (the window's client
// layer, drawn over its picture until the window is invalidated), the DCs of
// GetDC / ReleaseDC, and ATL's CImage. Coordinates are pixels; rectangles
// exclude their right and bottom edges as in GDI. A DC is used by one thread:
// window DCs on the UI thread, memory DCs on any thread. The drawing side
// (Qt) is the layer's own (CDC_p.h).

#include <memory>
#include <string>

#include "platform/mfc/CFont.h"
#include "platform/mfc/CGdiObject.h"

class CWnd;

namespace mfc {
struct DcSurface;
struct DcAccess;
}  // namespace mfc

// Background modes and raster operations.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
constexpr int R2_NOTXORPEN = 10;
// BitBlt raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// DrawText formats.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

class MFC_API CDC {
public:
    // A DC without a surface; CreateCompatibleDC and SelectObject(CBitmap*)
    // give it one.
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The CDC behind a handle (handles are the CDC objects themselves).
    static CDC* FromHandle(HDC hdc) { return reinterpret_cast<CDC*>(hdc); }
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT
    HDC m_hDC = nullptr;

    // A memory DC (bitmaps are selected into it). Always TRUE.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // ---- Objects ----
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // Selects the bitmap as the surface of a memory DC.
    CBitmap* SelectObject(CBitmap* bitmap);
    // Stock pens and brushes (NULL_BRUSH, BLACK_PEN, ...); returns the previous as a handle.
    HGDIOBJ SelectStockObject(int index);
    HGDIOBJ SelectObject(HGDIOBJ object);

    // ---- Attributes ----
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_stretchMode; }

    // ---- Lines and shapes (current pen outlines, current brush fills) ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // A line from the current position to (x, y), the end point excluded.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(LPCRECT rect) {
        return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Polygon(const POINT* points, int count);
    BOOL Polyline(const POINT* points, int count);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A one-pixel frame inside rect with the brush's colour.
    void FrameRect(LPCRECT rect, CBrush* brush);
    // A one-pixel 3-D frame inside rect: top and left in topLeft, bottom and
    // right in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void InvertRect(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    COLORREF SetPixel(int x, int y, COLORREF color);
    // The colour at (x, y) of a memory DC or client layer; CLR_INVALID outside.
    COLORREF GetPixel(int x, int y) const;

    // ---- Text ----
    BOOL TextOut(int x, int y, LPCTSTR text, int count = -1);
    // Returns the text height; DT_CALCRECT only measures into rect.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(LPCTSTR text, LPRECT rect, UINT format) {
        return DrawText(text, -1, rect, format);
    }
    CSize GetTextExtent(LPCTSTR text, int count = -1) const;

    // ---- Pictures ----
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                    DWORD rop);
    // Draws the icon of a resource id (LoadIcon) at its own size (32x32 by default).
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

protected:
    friend struct mfc::DcAccess;
    // The drawing surface: painter, picture and inverting layer (CDC_p.h).
    std::unique_ptr<mfc::DcSurface> m_surface;
    CBitmap* m_bitmap = nullptr;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    CFont* m_font = nullptr;
    HGDIOBJ m_stockPen = nullptr;
    HGDIOBJ m_stockBrush = nullptr;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_stretchMode = COLORONCOLOR;
    CPoint m_pos;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// The DC of a window's WM_PAINT (OnPaint): draws with the painter of the
// paint event. Outside a paint it draws on the client layer like CClientDC.
class MFC_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd = nullptr;
    bool m_layer = false;
};

// A DC on a window outside its paint: draws on the window's client layer,
// shown over the window's picture until the layer is cleared (Invalidate).
// R2_NOT draws invert what lies below and a second identical draw restores it.
class MFC_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd = nullptr;
};
using CWindowDC = CClientDC;

// The DC of a window for drawing outside its paint (the window's client
// layer, as CClientDC), valid until ReleaseDC or the window's end. UI thread.
MFC_API HDC GetDC(HWND hwnd);
MFC_API int ReleaseDC(HWND hwnd, HDC dc);

namespace mfc {
// Clears the client layer of hwnd (what CClientDC drew) and repaints.
MFC_API void ClearClientLayer(HWND hwnd);
}  // namespace mfc

// ATL's picture class: a bitmap loaded from BMP, JPEG or PNG, drawn stretched.
class MFC_API CImage {
public:
    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // S_OK (0) when loaded, E_FAIL otherwise.
    long Load(LPCTSTR path);
    // The same from the bytes of a picture file held in memory (what ATL
    // reads from a stream).
    long LoadFromMemory(const void* data, size_t size);
    void Destroy();
    bool IsNull() const;
    int GetWidth() const;
    int GetHeight() const;
    // Draws the whole picture stretched to dest (or at its size at x, y).
    BOOL Draw(HDC hdc, const RECT& dest) const;
    BOOL Draw(HDC hdc, int x, int y) const;
    BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, DWORD rop = SRCCOPY) const;
    COLORREF GetPixel(int x, int y) const;
    operator HBITMAP() const;  // NOLINT

private:
    CBitmap m_bitmap;
};
